// Prints how the bike feels, measured headless on the test track:
//   feel_time_to_10ms_s, feel_top_speed_ms, feel_backflip_deg, feel_tabletop_max_tilt_deg, ...
#include <cstdio>

#include "riding/RideFeel.hpp"

// Runs four measurements in turn over one shared assets object and prints each result as name,
// value, unit. No figure is compared with a limit, so a changed feel still returns 0 and shows
// only in the printed numbers.
int main() {
  feel::ScratchAssets assets;
  auto a = feel::acceleration(assets);
  std::printf("feel_time_to_10ms_s %.2f s\n", a.timeTo10);
  std::printf("feel_top_speed_ms %.2f m/s\n", a.topSpeed);
  std::printf("feel_wheel_limit_speed_ms %.2f m/s\n", a.wheelLimitSpeed);
  auto f = feel::backFlip(assets);
  std::printf("feel_ramp_takeoff_speed_ms %.2f m/s\n", f.takeoffSpeed);
  std::printf("feel_backflip_deg %.1f deg\n", f.rotation);
  std::printf("feel_backflip_airtime_s %.2f s\n", f.airtime);
  // Yes-or-no results print as 1 or 0 with "bool" in the unit's place, keeping the three-column
  // shape.
  std::printf("feel_backflip_landed %d bool\n", f.landedOnWheels ? 1 : 0);
  std::printf("feel_backflip_bursts %d count\n", f.flips);
  // The exception to one value per line: three times share one name and unit, so a parser must
  // expect five fields here.
  std::printf("feel_backflip_key_times %.3f %.3f %.3f s\n", f.leanAt, f.checkAt, f.handsOffAt);
  auto t = feel::tableTop(assets);
  std::printf("feel_tabletop_max_tilt_deg %.1f deg\n", t.maxTilt);
  std::printf("feel_tabletop_upright %d bool\n", t.upright ? 1 : 0);
  auto n = feel::noseLanding(assets);
  std::printf("feel_nose_landing_lowest_pitch_deg %.1f deg\n", n.lowestPitch);
  std::printf("feel_nose_landing_over %d bool\n", n.wentOver ? 1 : 0);
  return 0;
}
