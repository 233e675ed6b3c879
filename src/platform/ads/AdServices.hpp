#pragma once
// The ad networks the game talks to, as an engine service. The game's set-up installs
// them before the first scene; an engine without them answers with NoAds (nothing ever
// ready, every banner empty), so scenes that carry the ads facade work in any test.
namespace sl {

class Engine;
class BannerNetwork;
class VideoNetwork;

struct AdServices {
  BannerNetwork* banner = nullptr;
  VideoNetwork* video = nullptr;
};

/// Makes the networks of `services` the engine's (the record and its networks must outlive
/// the engine's scenes; nullptr takes them out again).
void installAdServices(Engine& engine, AdServices* services);
/// The installed banner network, or the shared NoAds one.
BannerNetwork& bannerNetwork(const Engine& engine);
/// The installed video network, or the shared NoAds one.
VideoNetwork& videoNetwork(const Engine& engine);

}  // namespace sl
