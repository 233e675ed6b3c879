/*
 * Registers the probe and lists its fields and methods by name, so that scene files can attach a
 * UiProbe and controls can reach "Level" or "volume" through the strings in their bindings.
 */
#include "UiFixture.hpp"

namespace uitest {

void UiProbe::describe(sl::TypeBuilder<UiProbe>& t) {
  t.field("volume", &UiProbe::volume)
      .field("notches", &UiProbe::notches)
      .method("Ping", &UiProbe::Ping)
      .method("Say", &UiProbe::Say)
      .method("Level", &UiProbe::Level)
      .method("AccelerateStart", &UiProbe::AccelerateStart)
      .method("AccelerateStop", &UiProbe::AccelerateStop)
      .method("BrakeStart", &UiProbe::BrakeStart)
      .method("BrakeStop", &UiProbe::BrakeStop)
      .method("VolumeChanged", &UiProbe::VolumeChanged);
}

SL_REGISTER(UiProbe);

}  // namespace uitest
