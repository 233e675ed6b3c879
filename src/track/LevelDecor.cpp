// The level's scenery: trees, bushes, rocks and logs in the forest; clouds, pillars and
// floating islands in the sky. Drawn only: nothing here has a collider.
#include <cmath>

#include "track/LevelBuild.hpp"
#include "track/LevelMake.hpp"

namespace level {
namespace {

using namespace make;

// The origin is the foot of the tree. Offsets are multiplied by s along with the sizes, so the
// crown stays on the trunk at any scale.
void tree(sl::Object& o, float s) {
  cylinder(o, 0.22f * s, 2.6f * s, "y", {"#6e4a2c", "noise", 0.5f}, {0, 1.3f * s, 0}, 10);
  sphere(o, 1.5f * s, {"#3f9b43", "noise", 0.4f}, {0, 3.3f * s, 0});
  sphere(o, 1.1f * s, {"#4fb04f", "noise", 0.4f}, {0.6f * s, 4.1f * s, 0.3f * s});
}

void pine(sl::Object& o, float s) {
  cylinder(o, 0.2f * s, 1.6f * s, "y", {"#6e4a2c", "noise", 0.5f}, {0, 0.8f * s, 0}, 8);
  sl::Object& low = child(o, "Low", {0, 1.0f * s, 0});
  // Profile points are relative to the child. At scale 1 this layer peaks at 1.0 + 2.6 = 3.6,
  // above the next layer's base at 2.6, so no gap shows between them.
  slab(low, {{-1.6f * s, 0}, {0, 2.6f * s}, {1.6f * s, 0}}, -0.01f, 2.2f * s, {"#2f7d3a", "noise", 0.5f}, false);
  sl::Object& high = child(o, "High", {0, 2.6f * s, 0});
  slab(high, {{-1.1f * s, 0}, {0, 2.2f * s}, {1.1f * s, 0}}, -0.01f, 1.6f * s, {"#37903f", "noise", 0.5f}, false);
}

void cloud(sl::Object& o, float s) {
  Look white{"#ffffff", "", 1, "unlit"};
  Look shade{"#e3ecf7", "", 1, "unlit"};
  sphere(o, 2.6f * s, white, {0, 0, 0}, 10);
  sphere(o, 2.0f * s, white, {2.6f * s, -0.4f * s, 0.4f * s}, 10);
  sphere(o, 1.8f * s, shade, {-2.5f * s, -0.6f * s, -0.3f * s}, 10);
  sphere(o, 1.5f * s, shade, {4.6f * s, -0.9f * s, 0}, 10);
  // Flattens the whole cloud, offsets included: a ball placed at y -0.9 ends up at -0.495.
  o.setLocalScale({1, 0.55f, 0.8f});
}

void island(sl::Object& o, float s) {
  sl::Object& rock = child(o, "Rock", {0, -1.2f * s, 0});
  sphere(rock, 2.4f * s, {"#8b7d6b", "strata", 0.2f}, {0, 0, 0}, 10);
  // The rock is a child of its own so that this squash does not reach the grass top or the tree.
  rock.setLocalScale({1.4f, 0.8f, 1});
  cylinder(o, 3.1f * s, 0.5f * s, "y", {"#6fbf4a", "grass", 0.3f}, {0, -0.1f * s, 0}, 14);
  tree(child(o, "Tree", {0.8f * s, 0, 0}), 0.55f * s);
}

}  // namespace

void buildDecor(sl::Object& root, const LevelData& d) {
  sl::Object& all = child(root, "Decor", {0, 0, 0});
  for (const Decor& e : d.decor) {
    float g = d.groundAt(e.x);
    float y = e.y;
    // A given y always wins. Otherwise clouds go 12 m under the lowest ground point (-15 when that
    // is -3), and other types stand on the ground at their x, or at the lowest point over a gap.
    if (!std::isfinite(y)) {
      if (e.type == "cloud") y = d.lowest() - 12;
      else y = std::isfinite(g) ? g : d.lowest();
    }
    sl::Object& o = child(all, e.type, {e.x, y, e.z});
    float s = e.scale;
    if (e.type == "tree") tree(o, s);
    else if (e.type == "pine") pine(o, s);
    else if (e.type == "bush") {
      sphere(o, 0.9f * s, {"#4caf50", "noise", 0.4f}, {0, 0.3f * s, 0});
      o.setLocalScale({1.3f, 0.75f, 1});
    } else if (e.type == "rock") {
      sphere(o, 0.8f * s, {"#8d8f94", "noise", 0.5f}, {0, 0.2f * s, 0}, 10);
      o.setLocalScale({1.4f, 0.7f, 1});
    } else if (e.type == "log") {
      cylinder(o, 0.3f * s, 2.4f * s, "x", {"#7a5230", "noise", 0.5f}, {0, 0.3f * s, 0}, 12);
    } else if (e.type == "cloud") cloud(o, s);
    else if (e.type == "pillar") {
      // A column from y down into the clouds.
      cylinder(o, 1.0f * s, 60, "y", {"#9aa1ab", "strata", 0.1f}, {0, -30.2f, 0}, 14);
      // Scale widens shaft and cap but leaves the 60 m length and the 0.5 m cap thickness alone,
      // so y alone sets the height of the top.
      cylinder(o, 1.4f * s, 0.5f, "y", {"#b5bcc6", "strata", 0.2f}, {0, -0.45f, 0}, 14);
    } else if (e.type == "island") island(o, s);
    else if (e.type == "flag") {
      cylinder(o, 0.05f * s, 2.5f * s, "y", {"#e8e8e8"}, {0, 1.25f * s, 0}, 8);
      // The x offset is just over half the cloth's width, which puts its edge at the pole instead
      // of centring it there.
      box(o, {0.8f * s, 0.5f * s, 0.03f}, {"#ffb020"}, {0.42f * s, 2.2f * s, 0});
    }
  }
}

}  // namespace level
