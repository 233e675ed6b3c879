/*
 * Picks the ad services once the settings are read: either the option or the settings can turn ads
 * off, and otherwise the offline network is installed with its settings and the run's seed.
 */
#include "ads/AdsSetUp.hpp"

#include "platform/ads/AdServices.hpp"
#include "platform/ads/AdSettings.hpp"
#include "platform/ads/NoAds.hpp"
#include "platform/ads/OfflineAds.hpp"
#include "platform/app/CommandLine.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace ads {

void install(sl::Engine& engine, const sl::Options& opt) {
  const sl::AdSettings settings = sl::readAdSettings(engine.assets());
  if (opt.noAds || settings.none()) {
    // The facade still runs; it finds nothing ever ready and every banner empty.
    static sl::NoAds none;
    // The engine is given a pointer, so both objects are static and outlive this call. One NoAds
    // object fills both service slots.
    static sl::AdServices services{&none, &none};
    sl::installAdServices(engine, &services);
    sl::log::info("ads: none (", opt.noAds ? "--no-ads" : "\"ads\": \"none\" in settings.json", ")");
    return;
  }
  sl::OfflineAds::install(engine, settings.offline, opt.seed);
  sl::log::info("ads: the offline house-ad network (fill rate ", settings.offline.fillRate, ", a full-screen ad at most every ",
                settings.offline.frequencyCapSeconds, " s)");
}

}  // namespace ads
