/*
 * Fixed text names for ad sizes, places and show results. The switches have no default case, so a
 * compiler can warn about an unhandled enumerator; "?" answers for a value outside the enum.
 */
#include "platform/ads/AdTypes.hpp"

namespace sl {

std::string sizeName(const AdSize& s) {
  // A smart banner carries 0 for both sides and would otherwise read "0x0".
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
