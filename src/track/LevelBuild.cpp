/*
 * Builds a level's objects under one parent from its data. buildLevel lays the ground first, hands
 * each piece to the builder for its type, and ends with the markers and the decor. Heights not
 * given in the data are read from the ground line, so pieces follow the terrain. The tags set here
 * are what the body trigger acts on, and it also relies on the order and depth of some children.
 * Barrels and fires get only their trigger volume; the place of the prop itself goes back to the
 * caller.
 */
#include "track/LevelBuild.hpp"

#include <algorithm>
#include <cmath>

#include "platform/anim/Animation.hpp"
#include "platform/core/Scene.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "track/LevelCheck.hpp"
#include "track/LevelMake.hpp"

namespace level {
namespace {

using namespace make;

constexpr float kDepth = kTrackDepth;

// A height that is not finite is taken as no ground at x, as over a gap, and the caller's fallback
// is used.
float groundOr(const LevelData& d, float x, float fallback) {
  float g = d.groundAt(x);
  return std::isfinite(g) ? g : fallback;
}

// The height at which a fall becomes a fail. With the lowest ground at -2 and no killDepth given,
// a sky level gets -18 and any other theme -6.
float killTop(const LevelData& d) {
  float depth = std::isfinite(d.killDepth) ? d.killDepth : (d.theme == "sky" ? 16.f : 4.f);
  return d.lowest() - depth;
}

// An animation that starts disabled: the body trigger enables it.
sl::Animation& dormant(sl::Object& o, std::vector<sl::AnimationKey> keys, const char* ease = "smooth") {
  auto* a = o.add<sl::Animation>();
  a->keys = std::move(keys);
  a->ease = ease;
  a->setEnabled(false);
  return *a;
}

// Keys hold the full local placement, not an offset. Callers repeat the object's own position in
// the first key, so enabling the animation causes no jump.
sl::AnimationKey key(float t, glm::vec3 pos, glm::vec3 rot) {
  sl::AnimationKey k;
  k.time = t;
  k.position = pos;
  k.rotation = rot;
  return k;
}

// Leaves the object to its animation: neither gravity nor a collision moves it.
void kinematic(sl::Object& o) {
  auto* rb = o.add<sl::Rigidbody>();
  rb->isKinematic = true;
  rb->useGravity = false;
}

// Earth surfaces carry a skin tagged "Ground" 3 cm above the solid: a trigger, so it pushes
// nothing and the body trigger ignores it, but the bike's ground probe meets it first and
// sprays dirt. The solid below stays untagged: the rider's body touching it is a fail.
void groundSkin(sl::Object& o, const std::vector<glm::vec2>& top, const std::string& surface) {
  if (surface == "wood" || surface == "metal") return;  // planks and steel throw no dirt
  std::vector<glm::vec3> tris;
  const float h = 0.03f, z = kDepth / 2;
  for (size_t i = 1; i < top.size(); ++i) {
    glm::vec2 a = top[i - 1], b = top[i];
    // Skips upright faces, such as the sheer drop behind a ramp, where both points share one x.
    if (b.x - a.x < 1e-3f) continue;
    glm::vec3 a0(a.x, a.y + h, -z), a1(a.x, a.y + h, z), b0(b.x, b.y + h, -z), b1(b.x, b.y + h, z);
    tris.insert(tris.end(), {a0, a1, b1, a0, b1, b0});
  }
  if (tris.empty()) return;
  sl::Object& skin = child(o, "Skin", {0, 0, 0}, "Ground");
  auto* c = skin.add<sl::MeshCollider>();
  c->triangles = std::move(tris);
  c->isTrigger = true;
}

// Each segment needs at least one point, since the first one seeds the search for the lowest
// height.
void buildGround(sl::Object& root, const LevelData& d) {
  float kill = killTop(d);
  for (size_t i = 0; i < d.ground.size(); ++i) {
    const Segment& s = d.ground[i];
    float lo = s.points.front().y;
    for (auto& q : s.points) lo = std::min(lo, q.y);
    // A bottom given in the data wins. Otherwise a sky segment goes 4 m below its lowest point,
    // and other ground at least 3 m below the kill height, so its underside lies inside the fall
    // volume: flat ground at 0 with a kill height of -4 goes down to -7.
    float bottom = std::isfinite(s.bottom) ? s.bottom : d.theme == "sky" ? lo - 4.0f : std::min(lo - 3.f, kill - 3.f);
    sl::Object& o = child(root, "Ground" + std::to_string(i), {0, 0, 0});
    slab(o, s.points, bottom, kDepth, surfaceLook(s.surface), true);
    groundSkin(o, s.points, s.surface);
    if (s.surface == "stone") {
      // Rock with a skin of turf, like the floating islands: one thin drawn piece per edge.
      sl::Object& cap = child(o, "Turf", {0, 0.015f, 0});
      for (size_t j = 1; j < s.points.size(); ++j) {
        glm::vec2 a = s.points[j - 1], b = s.points[j];
        if (b.x - a.x < 1e-3f) continue;
        sl::Object& e = child(cap, "Edge", {0, 0, 0});
        // Passing false makes the turf drawn only; the stone slab alone carries the bike.
        slab(e, {a, b}, std::min(a.y, b.y) - 0.35f, kDepth + 0.1f, surfaceLook("grass"), false);
      }
    }
    if (d.theme == "forest") {
      // A grass verge behind the ridden strip, a little lower, drawn only.
      sl::Object& v = child(o, "Verge", {0, -0.04f, -kDepth / 2 - 1.5f});
      slab(v, s.points, bottom, 3.0f, surfaceLook("grass"), false);
    }
  }
  // Under the track: an untagged volume that ends a fall (a fail), over a floor that stops the bike.
  float x0 = d.firstX() - 80, x1 = d.lastX() + 80;
  // The volume is 6 m high with its top at the kill height, and the top of the solid floor is 3.5
  // m lower. With a kill height of -4, a falling body enters the volume at -4 and meets the floor
  // at -7.5, so the fail comes first. Both reach 80 m past either end of the track.
  sl::Object& k = child(root, "Abyss", {(x0 + x1) / 2, kill - 3, 0});
  boxVolume(k, {x1 - x0, 6, 12}, {0, 0, 0}, true);
  sl::Object& f = child(root, "AbyssFloor", {(x0 + x1) / 2, kill - 3.5f, 0});
  boxVolume(f, {x1 - x0, 1, 12}, {0, -0.5f, 0}, false);
  // The drawn soil ends 1.5 m above the solid floor, so a fallen bike sinks into it.
  if (d.theme == "forest") box(f, {x1 - x0, 1, 14}, {"#4a3423", "dirt", 0.2f}, {0, 1.0f, 0});
}

// Ramp, kicker, table-top, step and hill: a slab standing on the ground at x.
void buildProfilePiece(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  // The points below are relative to the piece's start and to the ground height there.
  float g = groundOr(d, p.x, 0);
  std::vector<glm::vec2> top;
  const float L = p.length, H = p.height;
  if (p.type == "hill") {
    for (int i = 0; i <= 16; ++i) {
      float u = L * float(i) / 16;
      // One full cosine wave: 0 at both ends, H in the middle, and level at all three, so the
      // wheels meet no edge. A 2 m hill is 1 m high a quarter of the way along.
      top.push_back({u, H * 0.5f * (1 - std::cos(2 * float(M_PI) * u / L))});
    }
  } else if (p.type == "step") {
    top = {{0, 0}, {L, H}};
  } else {
    // Curves up over the first part, then runs straight to the lip, so both wheels leave at one angle.
    float c = std::min(0.6f * L, L - 0.3f);
    // The slope of the straight part. The curve climbs s * c / 2 and the straight s * (L - c),
    // which together must make H. With L = 4 and H = 1.4, c is 2.4 and s is 0.5: 0.6 m on the
    // curve and 0.8 m on the straight. L has to be more than 0.3, because c is a divisor below.
    float s = H / (L - c / 2);
    for (int i = 0; i <= 8; ++i) {
      float u = c * float(i) / 8;
      top.push_back({u, s * u * u / (2 * c)});
    }
    top.push_back({L, H});
  }
  // A hill is already back at ground level. The other types may add a flat top, which ends at e.
  if (p.type != "hill") {
    float e = top.back().x + p.top;
    if (p.top > 0) top.push_back({e, H});
    if (p.down <= 0) {
      top.push_back({e, 0});
    } else {
      // Starts at 1 because the point at e with height H is already in the list. Half a cosine
      // wave leads down to 0: with H = 2, the middle of the descent is at 1.
      for (int i = 1; i <= 10; ++i) {
        float f = float(i) / 10;
        top.push_back({e + p.down * f, H * 0.5f * (1 + std::cos(float(M_PI) * f))});
      }
    }
  }
  sl::Object& o = child(root, p.type + std::to_string(index), {p.x, g, 0});
  // The base goes 0.8 m below the ground height at the start, so a slight dip under the piece
  // leaves no gap.
  slab(o, top, -0.8f, kDepth, surfaceLook(p.surface), true);
  groundSkin(o, top, p.surface);
}

// The origin is the end with the smaller x, at the height of the deck's upper face; the deck's
// thickness hangs below it.
void buildBridge(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  float y = std::isfinite(p.y) ? p.y : groundOr(d, p.x, 0);
  sl::Object& b = child(root, "Bridge" + std::to_string(index), {p.x, y, 0});
  if (p.falls) {
    // The bridge holds still until its animation is enabled. It then sags 0.15 m during the delay
    // and drops to 45 m below its place in the next 1.8 s, so a delay of 0.5 ends the fall at 2.3
    // s.
    kinematic(b);
    // Leaving the release volume sets the bridge falling behind the rider.
    dormant(b, {key(0, {p.x, y, 0}, {0, 0, 0}), key(p.delay, {p.x, y - 0.15f, 0}, {0, 0, -2}),
                key(p.delay + 1.8f, {p.x, y - 45, 0}, {0, 0, -30})},
            "linear");
  }
  sl::Object& deck = child(b, "Deck", {0, 0, 0});
  boxVolume(deck, {p.length, 0.35f, 4}, {p.length / 2, -0.175f, 0}, false);
  box(deck, {p.length, 0.35f, 4}, {"#a06a3a", "stripes", 0.6f}, {p.length / 2, -0.175f, 0});
  for (float z : {-2.0f, 2.0f}) {
    sl::Object& rail = child(b, "Rail", {0, 0, z});
    box(rail, {p.length, 0.08f, 0.08f}, {"#6b4526"}, {p.length / 2, 0.9f, 0});
    // Posts stand at least 1.5 m apart: a 6 m bridge gets 5 of them and a 12 m bridge 7, spaced 2
    // m. The extra 0.01 keeps rounding from losing the last one.
    for (float u = 0; u <= p.length + 0.01f; u += std::max(1.5f, p.length / 6))
      box(rail, {0.1f, 0.9f, 0.1f}, {"#6b4526"}, {u, 0.45f, 0});
  }
  // Must be a direct child of the bridge, as the body trigger looks for the animation on the
  // parent of the volume being left.
  if (p.falls) {
    sl::Object& r = child(b, "Release", {0, 0, 0}, "DownAnim");
    boxVolume(r, {p.length, 4.5f, 4}, {p.length / 2, 2.25f, 0}, true);
  }
}

void buildSeesaw(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  float g = groundOr(d, p.x, 0);
  float half = p.length / 2;
  // How high the pivot must be for the low end to reach the ground: a 6 m plank at 30 degrees
  // needs 3 * 0.5 = 1.5 m. The 0.02 added below keeps that end just clear of it.
  float rise = half * std::sin(p.angle * float(M_PI) / 180);
  sl::Object& s = child(root, "SeeSaw" + std::to_string(index), {p.x, g + rise + 0.02f, 0}, "anim");
  boxVolume(s, {1.5f, 4, 4}, {0, 1.8f, 0}, true);
  // The first child animates: tipping from front-up to front-down once the rider reaches the pivot.
  sl::Object& plank = child(s, "Plank", {0, 0, 0});
  // The resting tilt equals the first key, so the plank does not jump when its animation is
  // enabled.
  plank.setLocalEulerAngles({0, 0, p.angle});
  kinematic(plank);
  dormant(plank, {key(0, {0, 0, 0}, {0, 0, p.angle}), key(0.7f, {0, 0, 0}, {0, 0, -p.angle})});
  boxVolume(plank, {p.length, 0.3f, 3.4f}, {0, -0.15f, 0}, false);
  box(plank, {p.length, 0.3f, 3.4f}, {"#b8834b", "stripes", 0.5f}, {0, -0.15f, 0});
  // Created after the plank, which has to remain the first child.
  sl::Object& f = child(s, "Fulcrum", {0, 0, 0});
  slab(f, {{-1.2f, -rise - 0.02f}, {0, -0.3f}, {1.2f, -rise - 0.02f}}, -rise - 0.03f, 2.2f, {"#5d636b", "strata", 0.3f},
       false);
}

void buildDrawbridge(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  // The ground is read 1 cm before the hinge, because the gap to be bridged may begin right at x.
  float hx = p.x, hy = groundOr(d, p.x - 0.01f, 0);
  // The trigger stands `lead` metres before the hinge: a hinge at 50 with a lead of 8 puts it at
  // 42 and the deck at local x = 8. Over a gap it takes the hinge's height.
  float tx = p.x - p.lead, ty = groundOr(d, tx, hy);
  sl::Object& t = child(root, "Drawbridge" + std::to_string(index), {tx, ty, 0}, "carrystunt");
  boxVolume(t, {1.5f, 4, 4}, {0, 1.8f, 0}, true);
  sl::Object& deck = child(t, "Deck", {hx - tx, hy - ty, 0});
  deck.setLocalEulerAngles({0, 0, p.angle});
  kinematic(deck);
  // Only the angle changes. The deck extends from its origin, so it swings down about the hinge
  // and lies level after 1.2 s.
  dormant(deck, {key(0, {hx - tx, hy - ty, 0}, {0, 0, p.angle}), key(1.2f, {hx - tx, hy - ty, 0}, {0, 0, 0})});
  boxVolume(deck, {p.length, 0.35f, 4}, {p.length / 2, -0.175f, 0}, false);
  box(deck, {p.length, 0.35f, 4}, {"#8f5d33", "stripes", 0.6f}, {p.length / 2, -0.175f, 0});
  for (float z : {-2.3f, 2.3f}) {
    sl::Object& post = child(t, "Post", {hx - tx, hy - ty, z});
    // The post spans -0.5 to 2.7 m, so its foot is sunk into the ground.
    cylinder(post, 0.15f, 3.2f, "y", {"#5a3a20"}, {0, 1.6f - 0.5f, 0});
  }
}

// Makes the volume that reveals a prop and records in props where the prop belongs.
void buildTriggerProp(sl::Object& root, const LevelData& d, const Piece& p, int index, std::vector<PropPlace>& props) {
  float g = groundOr(d, p.x, 0);
  // The number links trigger and prop: "anim2" shows "barrel2". The body trigger knows 1 to 4
  // only.
  std::string tag = p.type == "fire" ? "fire" : "anim" + std::to_string(p.n);
  sl::Object& o = child(root, (p.type == "fire" ? "FireTrigger" : "BarrelTrigger") + std::to_string(index), {p.x, g, 0}, tag);
  boxVolume(o, {1.5f, 5, 5}, {0, 2.2f, 0}, true);
  // Without a place in the data, the prop goes 10 m past the trigger, 0.6 m above the ground there
  // and off to the side at z = -3.5.
  glm::vec3 at = p.at ? *p.at : glm::vec3(p.x + 10, groundOr(d, p.x + 10, g) + 0.6f, -3.5f);
  props.push_back({p.type == "fire" ? "fire" : "barrel" + std::to_string(p.n), at, p.path});
}

void buildCrates(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  float g = groundOr(d, p.x, 0);
  float s = p.size;
  sl::Object& o = child(root, "Crates" + std::to_string(index), {p.x, g, 0}, "destroy");
  // One trigger covers the whole stack, so a touch removes all its crates together and nothing
  // pushes the bike back. Three crates of 1 m give a volume 3 m high, centred at 1.5.
  boxVolume(o, {s, s * float(p.count), 3}, {0, s * float(p.count) / 2, 0}, true);
  for (int i = 0; i < p.count; ++i) {
    // Layers shift to alternate sides, and the two rows shift against each other, so the stack
    // looks uneven.
    float off = (i % 2) ? 0.08f : -0.05f;
    box(o, {s, s, s}, {"#c08a4a", "stripes", 1.2f}, {off, s * (float(i) + 0.5f), 0.6f});
    box(o, {s, s, s}, {"#b37d40", "stripes", 1.2f}, {-off, s * (float(i) + 0.5f), -0.6f});
  }
}

void buildHurdle(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  float g = groundOr(d, p.x, 0);
  // The origin is at the bar, not on the ground. A bar at 1 m has a trigger from 0.55 to 1.45 m.
  sl::Object& h = child(root, "Hurdle" + std::to_string(index), {p.x, g + p.height, 0}, "trans");
  boxVolume(h, {0.4f, 0.9f, 4.4f}, {0, 0, 0}, true);
  box(h, {0.12f, 0.22f, 4.6f}, {"#ff5b3a", "stripes", 2.f});
  for (float z : {-2.35f, 2.35f}) {
    sl::Object& pole = child(h, "Pole", {0, 0, z});
    // Runs from the ground up to 0.2 m above the bar, whatever the height.
    cylinder(pole, 0.06f, p.height + 0.2f, "y", {"#f4f1ea"}, {0, -p.height / 2 + 0.1f, 0}, 10);
  }
}

void buildLog(sl::Object& root, const LevelData& d, const Piece& p, int index) {
  float g = groundOr(d, p.x, 0);
  // The centre is 0.6 radii above the ground, so the log is partly buried: a radius of 0.5 leaves
  // 0.8 m to ride over. It is solid and untagged, so the rider's body touching it is a fail.
  sl::Object& o = child(root, "Log" + std::to_string(index), {p.x, g + p.radius * 0.6f, 0});
  auto* c = o.add<sl::CylinderCollider>();
  c->radius = p.radius;
  c->height = kDepth;
  c->direction = "z";
  c->friction = 1.0f;
  cylinder(o, p.radius, kDepth, "z", {"#7a5230", "noise", 0.5f});
}

sl::Object& flagOn(sl::Object& parent, const char* name, const char* color, bool active) {
  sl::Object& f = child(parent, name, {0, 0, -2.8f});
  cylinder(f, 0.07f, 3.6f, "y", {"#e8e8e8"}, {0, 1.8f, 0}, 10);
  box(f, {1.2f, 0.75f, 0.04f}, {color}, {0.62f, 3.2f, 0});
  // A low post on the near side, so the gate reads without hiding the rider.
  sl::Object& near = child(f, "Near", {0, 0, 5.4f});
  cylinder(near, 0.07f, 1.1f, "y", {"#e8e8e8"}, {0, 0.55f, 0}, 10);
  box(near, {0.5f, 0.3f, 0.04f}, {color}, {0.27f, 0.95f, 0});
  // Set on the flag itself, so the near post shows and hides along with it.
  f.setActive(active);
  return f;
}

// Places the checkpoints, the coins, the finish, the end-point marker and the start.
void buildMarkers(sl::Object& root, const LevelData& d) {
  for (size_t i = 0; i < d.checkpoints.size(); ++i) {
    float x = d.checkpoints[i].x;
    sl::Object& c = child(root, "Checkpoint" + std::to_string(i + 1), {x, groundOr(d, x, 0), 0}, "checkpoint");
    boxVolume(c, {kCheckpointWidth, kCheckpointHeight, kDepth}, {0, kCheckpointHeight / 2, 0}, true);
    // First child: the flag before the rider passes; second: after (the body trigger swaps them).
    flagOn(c, "FlagBefore", "#e8412c", true);
    flagOn(c, "FlagAfter", "#37c24a", false);
  }
  const char* groups[] = {"CheckcoinsA", "CheckcoinsB", "CheckcoinsC"};
  // There are three named groups, so coins after the third are left out.
  for (size_t i = 0; i < d.coins.size() && i < 3; ++i) {
    const Coin& k = d.coins[i];
    // A height given in the data is used as it is; otherwise the coin floats h above the ground,
    // or h above 0 over a gap.
    float y = std::isfinite(k.y) ? k.y : groundOr(d, k.x, 0) + k.h;
    sl::Object& g = child(root, groups[i], {k.x, y, 0});
    sl::Object& coin = child(g, "Coin", {0, 0, 0}, "Coin");
    auto* sc = coin.add<sl::SphereCollider>();
    sc->radius = 0.7f;
    sc->isTrigger = true;
    // The spinning part is a child of its own, so the animation turns the drawing and leaves the
    // trigger still.
    sl::Object& spin = child(coin, "Spin", {0, 0, 0});
    cylinder(spin, 0.45f, 0.1f, "z", {"#ffd23f", "", 1, "emissive", 0.35f}, {0, 0, 0}, 20);
    cylinder(spin, 0.3f, 0.14f, "z", {"#f2a81d", "", 1, "emissive", 0.25f}, {0, 0, 0}, 20);
    auto* a = spin.add<sl::Animation>();
    a->loop = true;
    a->ease = "linear";
    sl::AnimationKey k0, k1, k2;
    k0.time = 0, k0.rotation = glm::vec3(0, 0, 0);
    k1.time = 0.8f, k1.rotation = glm::vec3(0, 180, 0);
    // Stops just short of a full turn. The loop's return to 0 is then a step of 0.1 degrees, too
    // small to see.
    k2.time = 1.6f, k2.rotation = glm::vec3(0, 359.9f, 0);
    a->keys = {k0, k1, k2};
  }
  float fg = groundOr(d, d.finishX, 0);
  sl::Object& fin = child(root, "finishpoint", {d.finishX, fg, 0}, "Finish");
  boxVolume(fin, {1.0f, 6, kDepth}, {0, 3, 0}, true);
  sl::Object& arch = child(fin, "Arch", {0, 0, 0});
  for (float z : {-2.9f, 2.9f}) box(arch, {0.35f, 4.6f, 0.35f}, {"#2b2f36"}, {0, 2.3f, z});
  box(arch, {0.5f, 0.9f, 6.2f}, {"#ffffff", "checker", 1.0f}, {0, 4.6f, 0});
  // Without a place in the data, the end point is 6 m past the finish.
  float ex = std::isfinite(d.endpointX) ? d.endpointX : d.finishX + 6;
  // An empty object whose name comes from the level's end group.
  child(root, markerName(endGroupOf(d.level)), {ex, groundOr(d, ex, fg), 0});
  child(root, "Start", {d.startX, groundOr(d, d.startX, 0), 0});
}

}  // namespace

void buildDecor(sl::Object& root, const LevelData& d);

// Returns one entry per barrel or fire piece, in the order of the data; the caller has to place
// those props.
std::vector<PropPlace> buildLevel(sl::Object& parent, const LevelData& d) {
  std::vector<PropPlace> props;
  buildGround(parent, d);
  sl::Object& pieces = child(parent, "Pieces", {0, 0, 0});
  for (size_t i = 0; i < d.pieces.size(); ++i) {
    const Piece& p = d.pieces[i];
    // The index counts pieces of every type, so the number in an object's name is its place in
    // d.pieces. A type that matches no branch builds nothing.
    int n = int(i);
    if (p.type == "ramp" || p.type == "kicker" || p.type == "tabletop" || p.type == "step" || p.type == "hill")
      buildProfilePiece(pieces, d, p, n);
    else if (p.type == "bridge") buildBridge(pieces, d, p, n);
    else if (p.type == "seesaw") buildSeesaw(pieces, d, p, n);
    else if (p.type == "drawbridge") buildDrawbridge(pieces, d, p, n);
    else if (p.type == "barrel" || p.type == "fire") buildTriggerProp(pieces, d, p, n, props);
    else if (p.type == "crate") buildCrates(pieces, d, p, n);
    else if (p.type == "hurdle") buildHurdle(pieces, d, p, n);
    else if (p.type == "log") buildLog(pieces, d, p, n);
  }
  buildMarkers(parent, d);
  buildDecor(parent, d);
  return props;
}

// A flat strip from -40 to 320 with three coins, one checkpoint and a finish, enough for
// buildLevel to work on.
LevelData practiceLevel(int number, const std::string& file) {
  LevelData d;
  d.file = file;
  // Numbers outside 0 to 29 become 0. This comes before the mode, which is worked out from the
  // level and in turn picks the theme and the surface.
  d.level = number >= 0 && number <= 29 ? number : 0;
  d.name = "Practice";
  d.mode = modeOf(d.level);
  d.theme = d.mode == 1 ? "forest" : "sky";
  // NAN stands for a value not given: buildGround works out the bottom itself, and the coins below
  // take their height from the ground, 1.3 m above it.
  d.ground.push_back({{{-40, 0}, {320, 0}}, d.mode == 1 ? "dirt" : "stone", NAN});
  d.coins = {{60, NAN, 1.3f}, {140, NAN, 1.3f}, {220, NAN, 1.3f}};
  d.checkpoints = {{150, "checkpoints[0]"}};
  d.finishX = 280;
  return d;
}

}  // namespace level
