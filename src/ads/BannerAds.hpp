#pragma once
// Sits on panels shown between rides (the level-complete panel's second page, the fail
// panel): each time its object is shown it brings the bottom banner back and asks the ads
// facade for a full-screen ad. Nothing happens while there is no facade.
#include "platform/core/Behaviour.hpp"

class BannerAds : public sl::Behaviour {
 public:
  void onEnable() override;
  static void describe(sl::TypeBuilder<BannerAds>& t);
};
