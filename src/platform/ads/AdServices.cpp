#include "platform/ads/AdServices.hpp"

#include "platform/ads/AdTypes.hpp"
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

std::string sizeName(const AdSize& s) {
  if (s.kind == AdSize::Kind::Smart) return "smart";
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

const char* placeName(AdPlace p) {
  switch (p) {
    case AdPlace::Top: return "top";
    case AdPlace::Bottom: return "bottom";
    case AdPlace::TopLeft: return "top-left";
    case AdPlace::TopRight: return "top-right";
    case AdPlace::BottomLeft: return "bottom-left";
    case AdPlace::BottomRight: return "bottom-right";
    case AdPlace::Center: return "center";
  }
  return "?";
}

const char* resultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "failed";
    case ShowResult::Skipped: return "skipped";
    case ShowResult::Finished: return "finished";
  }
  return "?";
}

}  // namespace sl
