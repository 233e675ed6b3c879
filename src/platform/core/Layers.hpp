#pragma once
// Named layers for objects (physics filtering, ray masks). The table is fixed for the game.
#include <string>
#include <string_view>

namespace sl::layers {

constexpr int Default = 0;
constexpr int IgnoreRaycast = 2;
constexpr int UI = 5;
constexpr int Motorcycle = 8;
constexpr int Ragdoll = 9;
constexpr int Count = 32;

/// The index of a layer name, or -1 if the game has no such layer.
int index(std::string_view name);
/// The name of a layer index ("" for an unnamed one).
std::string name(int index);

}  // namespace sl::layers
