#include "ads/AdsSetUp.hpp"

namespace ads {
void install(sl::Engine&, const sl::Options&) {}
}  // namespace ads
