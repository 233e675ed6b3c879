/*
 * Keeps the layer names and the collision matrix for the whole program in one table, built on
 * first use. Each layer has a 32-bit mask of the layers it collides with. ignoreCollision() writes
 * both halves of a pair, so collisionIgnored() needs to read just one. Matrix changes raise a
 * revision number that worlds can compare; renaming a layer does not.
 */
#include "platform/physics/Layers.hpp"

#include <array>

#include "platform/core/Layers.hpp"

namespace sl::phys::layers {
namespace {

// Scene files name layers through the core table; physics must mean the same layers.
static_assert(kCount == ::sl::layers::Count);
static_assert(kDefault == ::sl::layers::Default && kIgnoreRaycast == ::sl::layers::IgnoreRaycast);
static_assert(kUi == ::sl::layers::UI && kMotorcycle == ::sl::layers::Motorcycle && kRagdoll == ::sl::layers::Ragdoll);

struct Table {
  std::array<std::string, kCount> names;
  std::array<uint32_t, kCount> masks;
  uint64_t revision = 1;

  Table() { restore(); }

  // Raises the revision even if no mask changed. The constructor runs it too, so the first
  // revision seen is 2.
  void restore() {
    for (int i = 0; i < kCount; ++i) names[size_t(i)] = ::sl::layers::name(i);
    masks.fill(kAll);
    ++revision;
  }
};

// A function-local static, so a world built during static initialisation still finds it.
Table& table() {
  static Table t;
  return t;
}

bool inRange(int layer) { return layer >= 0 && layer < kCount; }

}  // namespace

const std::string& name(int layer) {
  static const std::string none;
  return inRange(layer) ? table().names[layer] : none;
}

void setName(int layer, std::string_view n) {
  if (inRange(layer)) table().names[layer] = std::string(n);
}

int find(std::string_view n) {
  // Unnamed slots hold empty strings, which an empty search would match.
  if (n.empty()) return -1;
  for (int i = 0; i < kCount; ++i)
    if (table().names[i] == n) return i;
  return -1;
}

void ignoreCollision(int a, int b, bool ignore) {
  if (!inRange(a) || !inRange(b)) return;
  Table& t = table();
  // The old masks show whether anything really changed, so repeating a setting leaves the revision
  // alone. Ignoring 8 and 9 clears bit 9 in mask 8 and bit 8 in mask 9.
  const uint32_t beforeA = t.masks[a], beforeB = t.masks[b];
  if (ignore) {
    t.masks[a] &= ~bit(b);
    t.masks[b] &= ~bit(a);
  } else {
    t.masks[a] |= bit(b);
    t.masks[b] |= bit(a);
  }
  if (t.masks[a] != beforeA || t.masks[b] != beforeB) ++t.revision;
}

bool collisionIgnored(int a, int b) {
  if (!inRange(a) || !inRange(b)) return false;
  return (table().masks[a] & bit(b)) == 0;
}

uint32_t collisionMask(int layer) { return inRange(layer) ? table().masks[layer] : kAll; }

void reset() { table().restore(); }

void resetCollisions() {
  Table& t = table();
  bool changed = false;
  for (uint32_t& m : t.masks) changed |= m != kAll, m = kAll;
  if (changed) ++t.revision;
}

uint64_t revision() { return table().revision; }

}  // namespace sl::phys::layers
