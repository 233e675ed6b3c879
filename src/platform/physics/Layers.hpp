#pragma once
// The 32 physics layers and the layer-collision matrix. Both are global and outlive worlds:
// a scene that makes the rag-doll ignore the bike keeps that for every later scene.
#include <cstdint>
#include <string>
#include <string_view>

namespace sl::phys::layers {

constexpr int kCount = 32;

// The game's layers (the same indices and names as sl::layers in platform/core/Layers.hpp);
// the other slots are free for the game to name.
constexpr int kDefault = 0;
constexpr int kTransparentFx = 1;
constexpr int kIgnoreRaycast = 2;
constexpr int kWater = 4;
constexpr int kUi = 5;
constexpr int kMotorcycle = 8;
constexpr int kRagdoll = 9;

/// Bit mask of one layer (0 for an out-of-range index).
constexpr uint32_t bit(int layer) { return layer >= 0 && layer < kCount ? (1u << layer) : 0u; }
constexpr uint32_t kAll = 0xffffffffu;
/// What a ray sees unless told otherwise: every layer but "Ignore Raycast".
constexpr uint32_t kDefaultRaycastMask = kAll & ~bit(kIgnoreRaycast);

/// The layer's name ("" for an unnamed or out-of-range layer).
const std::string& name(int layer);
/// Names a layer (ignored for an out-of-range index).
void setName(int layer, std::string_view name);
/// Index of the layer with this name, or -1.
int find(std::string_view name);

/// Makes layers a and b ignore (true) or collide with (false) each other; symmetric.
/// Worlds pick the change up at their next step, also for pairs already overlapping.
void ignoreCollision(int a, int b, bool ignore = true);
/// True if layers a and b are set to ignore each other.
bool collisionIgnored(int a, int b);
/// Mask of the layers that collide with `layer`.
uint32_t collisionMask(int layer);
/// Every pair collides again and the built-in names come back (tests call it between cases).
void reset();
/// Every pair collides again; the names stay. A scene's world calls it as it ends, so the next
/// scene starts from the same matrix as a fresh program and rides replay the same in any order.
void resetCollisions();
/// Increases on every change of the matrix; worlds compare it before stepping.
uint64_t revision();

}  // namespace sl::phys::layers
