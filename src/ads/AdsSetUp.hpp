#pragma once
// Chooses and installs the ad networks behind the ads facade (settings and --no-ads).
namespace sl {
class Engine;
struct Options;
}  // namespace sl

namespace ads {
void install(sl::Engine& engine, const sl::Options& opt);
}  // namespace ads
