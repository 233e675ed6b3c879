/*
 * Converts layer numbers to names and back through one fixed table, in which an empty entry marks
 * a number without a name.
 */
#include "platform/core/Layers.hpp"

#include <array>

namespace sl::layers {
namespace {
// Slots 16 to 31 are not listed and so stay empty.
constexpr std::array<std::string_view, Count> kNames = {
    "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
    "Motorcycle", "Ragdoll", "Track", "Props", "", "", "", "",
};
}

int index(std::string_view n) {
  for (int i = 0; i < Count; ++i)
    if (!kNames[i].empty() && kNames[i] == n) return i;
  return -1;
}

std::string name(int i) { return i >= 0 && i < Count ? std::string(kNames[i]) : std::string(); }

}  // namespace sl::layers
