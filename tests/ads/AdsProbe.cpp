/*
 * Registers AdsProbe and its three methods by name, so that scene JSON can use them.
 */
#include "ads/AdsFixture.hpp"

namespace adstest {

void AdsProbe::describe(sl::TypeBuilder<AdsProbe>& t) {
  t.method("Ping", &AdsProbe::Ping).method("HoldStart", &AdsProbe::HoldStart).method("HoldStop", &AdsProbe::HoldStop);
}

SL_REGISTER(AdsProbe);

}  // namespace adstest
