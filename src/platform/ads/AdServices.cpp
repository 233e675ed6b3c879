/*
 * Finds the engine's ad networks without ever handing back null. Banner and video fall back
 * separately to one shared NoAds object, so a record with only one network filled in still works
 * for both.
 */
#include "platform/ads/AdServices.hpp"

#include "platform/ads/NoAds.hpp"
#include "platform/core/Engine.hpp"

namespace sl {
namespace {
NoAds& noAds() {
  static NoAds none;
  return none;
}
AdServices& slot(const Engine& engine) {
  static AdServices empty;
  auto* s = engine.service<AdServices>();
  return s ? *s : empty;
}
}  // namespace

void installAdServices(Engine& engine, AdServices* services) { engine.setService<AdServices>(services); }

BannerNetwork& bannerNetwork(const Engine& engine) {
  auto* b = slot(engine).banner;
  return b ? *b : static_cast<BannerNetwork&>(noAds());
}

VideoNetwork& videoNetwork(const Engine& engine) {
  auto* v = slot(engine).video;
  return v ? *v : static_cast<VideoNetwork&>(noAds());
}

}  // namespace sl
