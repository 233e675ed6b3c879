/*
 * On each enable it looks the facade up afresh, then requests both ads.
 */
#include "ads/BannerAds.hpp"

#include "ads/ADManager.hpp"
#include "platform/core/Fields.hpp"

void BannerAds::onEnable() {
  ADManager* ads = ADManager::Instance();
  if (!ads) return;
  ads->ShowBannerSmart();
  ads->GamePlay();
}

void BannerAds::describe(sl::TypeBuilder<BannerAds>&) {}

SL_REGISTER(BannerAds);
