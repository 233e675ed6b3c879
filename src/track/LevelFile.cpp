/*
 * Turns JSON text into LevelData or throws a LevelError naming the file and field at the first
 * problem, so no half-read level gets out. parseLevel wraps JSON objects in Obj, which refuses
 * unknown keys on construction and then checks type and range as fields are read; readSegment and
 * readPiece do the same for ground and pieces. NaN marks certain optional numbers that were left
 * out, for later code to resolve. The ground queries depend on the order enforced here: points and
 * segments run left to right, with at least two points per segment.
 */
#include "track/LevelFile.hpp"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <limits>
#include <regex>

#include <nlohmann/json.hpp>

#include "platform/core/SafeJson.hpp"

namespace level {
namespace {

using nlohmann::json;

// Coordinates and sizes beyond this are typing mistakes, not tracks.
constexpr double kSane = 100000;

// Being noreturn lets value-returning readers such as text() end in a call to it. An empty path
// stands for the whole document and leaves only the file name before the reason.
[[noreturn]] void refuse(const std::string& file, const std::string& path, const std::string& why) {
  throw LevelError(file + ": " + (path.empty() ? "" : path + ": ") + why);
}

const char* kindOf(const json& j) {
  if (j.is_number()) return "a number";
  if (j.is_string()) return "a text";
  if (j.is_boolean()) return "a boolean";
  if (j.is_array()) return "a list";
  if (j.is_object()) return "an object";
  return "null";
}

// Reads one JSON object, refusing unknown keys and wrong types with the key's path.
class Obj {
 public:
  // Keeps references to j and file, so both must outlive the Obj; only the path is owned. Checking
  // the keys up front means a misspelt optional field is refused instead of quietly taking its
  // default.
  Obj(const json& j, std::string path, const std::string& file, std::initializer_list<const char*> keys)
      : j_(j), path_(std::move(path)), file_(file) {
    if (!j.is_object()) refuse(file_, path_, std::string("expected an object, got ") + kindOf(j));
    for (auto& [k, v] : j.items()) {
      bool known = false;
      for (const char* n : keys) known = known || k == n;
      if (!known) {
        std::string list;
        for (const char* n : keys) list += (list.empty() ? "" : ", ") + std::string(n);
        refuse(file_, at(k), "unknown field (known: " + list + ")");
      }
    }
  }
  // Joins the paths used in messages: "pieces[4]" and "x" give "pieces[4].x", while at the top
  // level the key stands alone.
  std::string at(const std::string& k) const { return path_.empty() ? k : path_ + "." + k; }
  bool has(const char* k) const { return j_.contains(k); }
  // Call has() first, here and for list(): at() throws the JSON library's own exception on a
  // missing key, not a LevelError.
  const json& raw(const char* k) const { return j_.at(k); }

  // The default is returned unchecked, which is what lets callers pass NAN. A key present with the
  // value null is not absent and is refused as a wrong type.
  float num(const char* k, float def, double lo = -kSane, double hi = kSane) const {
    if (!has(k)) return def;
    return number(j_.at(k), at(k), lo, hi);
  }
  float need(const char* k, double lo = -kSane, double hi = kSane) const {
    if (!has(k)) refuse(file_, at(k), "missing");
    return number(j_.at(k), at(k), lo, hi);
  }
  int integer(const char* k, int def, int lo, int hi) const {
    if (!has(k)) return def;
    const json& v = j_.at(k);
    // A number written as 2.0 is stored as floating point and is refused too.
    if (!v.is_number_integer()) refuse(file_, at(k), std::string("expected a whole number, got ") + kindOf(v));
    auto i = v.get<long long>();
    // Compared as long long, before narrowing, so a large value cannot wrap into the permitted
    // range.
    if (i < lo || i > hi) refuse(file_, at(k), "must lie in " + std::to_string(lo) + ".." + std::to_string(hi));
    return int(i);
  }
  std::string text(const char* k, std::string def, std::initializer_list<const char*> allowed = {}) const {
    if (!has(k)) return def;
    const json& v = j_.at(k);
    if (!v.is_string()) refuse(file_, at(k), std::string("expected a text, got ") + kindOf(v));
    std::string s = v.get<std::string>();
    // An empty allowed list means free text. The default is not checked against the list either
    // way.
    if (allowed.size() == 0) return s;
    std::string list;
    for (const char* a : allowed) {
      if (s == a) return s;
      list += (list.empty() ? "" : ", ") + std::string(a);
    }
    refuse(file_, at(k), "\"" + s + "\" is not one of " + list);
  }
  bool flag(const char* k, bool def) const {
    if (!has(k)) return def;
    if (!j_.at(k).is_boolean()) refuse(file_, at(k), std::string("expected true or false, got ") + kindOf(j_.at(k)));
    return j_.at(k).get<bool>();
  }
  glm::vec2 point(const json& v, const std::string& p) const {
    if (!v.is_array() || v.size() != 2) refuse(file_, p, std::string("expected a point [x, y], got ") + kindOf(v));
    return {number(v[0], p + "[0]", -kSane, kSane), number(v[1], p + "[1]", -kSane, kSane)};
  }
  const json& list(const char* k) const {
    const json& v = j_.at(k);
    if (!v.is_array()) refuse(file_, at(k), std::string("expected a list, got ") + kindOf(v));
    return v;
  }

 private:
  float number(const json& v, const std::string& p, double lo, double hi) const {
    if (!v.is_number()) refuse(file_, p, std::string("expected a number, got ") + kindOf(v));
    double d = v.get<double>();
    // Range checking happens in double, before the conversion to float; both limits are inclusive.
    if (!std::isfinite(d) || d < lo || d > hi) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "%g is outside %g..%g", d, lo, hi);
      refuse(file_, p, buf);
    }
    return float(d);
  }
  const json& j_;
  std::string path_;
  const std::string& file_;
};

const std::initializer_list<const char*> kSurfaces = {"dirt", "grass", "wood", "stone", "metal"};

Segment readSegment(const json& j, const std::string& p, const std::string& file) {
  Obj o(j, p, file, {"points", "surface", "bottom"});
  Segment s;
  if (!o.has("points")) refuse(file, o.at("points"), "missing");
  const json& pts = o.list("points");
  for (size_t i = 0; i < pts.size(); ++i) {
    std::string pp = o.at("points") + "[" + std::to_string(i) + "]";
    glm::vec2 q = o.point(pts[i], pp);
    // Equal x is allowed and makes an upright edge, as in (5, 0) followed by (5, 2). Going
    // backwards would break the left-to-right search in groundAt.
    if (!s.points.empty() && q.x < s.points.back().x) refuse(file, pp, "x goes backwards");
    s.points.push_back(q);
  }
  if (s.points.size() < 2) refuse(file, o.at("points"), "needs at least two points");
  // Two points at the same x satisfy the count above but would give a segment nothing can ride on.
  if (s.points.back().x - s.points.front().x <= 0) refuse(file, o.at("points"), "has no length along x");
  s.surface = o.text("surface", "dirt", kSurfaces);
  s.bottom = o.num("bottom", NAN);
  // A bottom left out stays NaN and skips this test. A profile point exactly at the bottom is
  // accepted.
  if (std::isfinite(s.bottom))
    for (auto& q : s.points)
      if (q.y < s.bottom) refuse(file, o.at("bottom"), "lies above a point of the profile");
  return s;
}

// Every piece type with its own fields and their defaults.
Piece readPiece(const json& j, const std::string& p, const std::string& file) {
  // The type is read by hand because the set of permitted keys depends on it, so the Obj can only
  // be made once the type is known.
  if (!j.is_object()) refuse(file, p, std::string("expected an object, got ") + kindOf(j));
  if (!j.contains("type")) refuse(file, p + ".type", "missing");
  if (!j["type"].is_string()) refuse(file, p + ".type", std::string("expected a text, got ") + kindOf(j["type"]));
  Piece c;
  c.type = j["type"].get<std::string>();
  c.path = p;
  const std::string& t = c.type;
  // Shared by the five types described by a profile. The arguments are only defaults, while the
  // limits are the same for all five: a ramp given just x gets length 8, height 2, top 1, down 0
  // and wood.
  auto profileLike = [&](float len, float h, float top, float down, const char* surf) {
    Obj o(j, p, file, {"type", "x", "length", "height", "top", "down", "surface"});
    c.x = o.need("x");
    c.length = o.num("length", len, 0.2, 500);
    c.height = o.num("height", h, 0.05, 60);
    c.top = o.num("top", top, 0, 500);
    c.down = o.num("down", down, 0, 500);
    c.surface = o.text("surface", surf, kSurfaces);
  };
  if (t == "ramp") profileLike(8, 2, 1, 0, "wood");
  else if (t == "kicker") profileLike(4, 1.2f, 0.3f, 0, "wood");
  else if (t == "tabletop") profileLike(6, 2, 10, 6, "dirt");
  else if (t == "step") profileLike(0.6f, 0.6f, 6, 0.6f, "wood");
  else if (t == "hill") profileLike(20, 2, 0, 0, "dirt");
  else if (t == "log") {
    Obj o(j, p, file, {"type", "x", "radius"});
    c.x = o.need("x");
    c.radius = o.num("radius", 0.22f, 0.05, 1.5);
  } else if (t == "bridge") {
    Obj o(j, p, file, {"type", "x", "y", "length", "falls", "delay"});
    c.x = o.need("x");
    // NaN here means the bridge takes its height from the ground, and checkData then insists on
    // ground at x.
    c.y = o.num("y", NAN);
    c.length = o.need("length", 1, 200);
    c.falls = o.flag("falls", false);
    c.delay = o.num("delay", 0.25f, 0, 10);
  } else if (t == "seesaw") {
    Obj o(j, p, file, {"type", "x", "length", "angle"});
    c.x = o.need("x");
    c.length = o.num("length", 10, 2, 40);
    c.angle = o.num("angle", 10, 2, 30);
  } else if (t == "drawbridge") {
    Obj o(j, p, file, {"type", "x", "length", "angle", "lead"});
    c.x = o.need("x");
    c.length = o.need("length", 1, 40);
    c.angle = o.num("angle", 70, 5, 90);
    c.lead = o.num("lead", 14, 2, 100);
  } else if (t == "barrel" || t == "fire") {
    Obj o(j, p, file, {"type", "x", "n", "at"});
    c.x = o.need("x");
    // The key list above admits n for both types so that a numbered fire gets this specific
    // message rather than "unknown field".
    if (t == "barrel") c.n = o.integer("n", 1, 1, 4);
    else if (o.has("n")) refuse(file, o.at("n"), "only barrels are numbered");
    if (o.has("at")) {
      const json& a = o.raw("at");
      if (a.is_array() && a.size() == 3) {
        // point() takes exactly two values, so three coordinates are read as two pairs, the second
        // padded with 0: [5, 1, -2] becomes (5, 1) and (-2, 0), whose x is the depth.
        glm::vec2 xy = o.point(json::array({a[0], a[1]}), o.at("at"));
        glm::vec2 z = o.point(json::array({a[2], 0}), o.at("at"));
        c.at = glm::vec3(xy, z.x);
      } else {
        // Two coordinates get the depth -3.5. Any other shape also lands here and is refused by
        // point().
        c.at = glm::vec3(o.point(a, o.at("at")), -3.5f);
      }
    }
  } else if (t == "crate") {
    Obj o(j, p, file, {"type", "x", "count", "size"});
    c.x = o.need("x");
    c.count = o.integer("count", 2, 1, 4);
    c.size = o.num("size", 0.9f, 0.3, 2);
  } else if (t == "hurdle") {
    Obj o(j, p, file, {"type", "x", "height"});
    c.x = o.need("x");
    c.height = o.num("height", 1.5f, 0.5, 3);
  } else {
    refuse(file, p + ".type",
           "\"" + t + "\" is not a piece (ramp, kicker, tabletop, step, hill, log, bridge, seesaw, drawbridge, "
           "barrel, fire, crate, hurdle)");
  }
  return c;
}

}  // namespace

EndGroup endGroupOf(int l) {
  // Numbers outside 0 to 29 have no group, and checkData reports None as an error.
  if (l < 0 || l > 29) return EndGroup::None;
  return track::endPointGroup(l, modeOf(l) == 1, modeOf(l) == 2);
}

int levelNumberFromName(const std::string& file) {
  // Needs exactly two digits and a name that starts the string or follows a slash:
  // "levels/level07.json" gives 7, while "level7.json" and "mylevel07.json" give -1. Static, so
  // the pattern is compiled once.
  static const std::regex re(R"((^|/)level(\d\d)\.json$)");
  std::smatch m;
  if (!std::regex_search(file, m, re)) return -1;
  return std::stoi(m[2].str());
}

// Returns NaN over a gap or beyond the ground. Segment ends are inclusive and the first match
// wins, so where two segments meet at one x the earlier one answers.
float LevelData::groundAt(float x) const {
  for (auto& s : ground) {
    if (x < s.points.front().x || x > s.points.back().x) continue;
    for (size_t i = 1; i < s.points.size(); ++i) {
      const glm::vec2 a = s.points[i - 1], b = s.points[i];
      // Points are in x order, so the first pair whose right end reaches x encloses it. Between
      // (0, 0) and (10, 2), x = 5 gives 0 + 2 * 5 / 10 = 1.
      if (x > b.x) continue;
      // Avoids dividing by a zero width. A segment beginning (0, 1), (0, 3) has height 3 at x = 0;
      // at an upright edge further along, the pair before it has already answered with the height
      // on its left.
      if (b.x - a.x <= 1e-6f) return std::max(a.y, b.y);
      return a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x);
    }
  }
  return NAN;
}

// Looks at profile points only, not at a segment's bottom. Without ground it gives 0 rather than
// the huge starting value.
float LevelData::lowest() const {
  float lo = std::numeric_limits<float>::max();
  for (auto& s : ground)
    for (auto& q : s.points) lo = std::min(lo, q.y);
  return ground.empty() ? 0 : lo;
}
// Taking the outermost points works only because segments are kept in order and none is empty.
float LevelData::firstX() const { return ground.empty() ? 0 : ground.front().points.front().x; }
float LevelData::lastX() const { return ground.empty() ? 0 : ground.back().points.back().x; }

LevelData parseLevel(const std::string& text, const std::string& file) {
  json doc;
  try {
    // Refuses numbers too large for a double and runaway nesting too, not only broken JSON.
    doc = sl::safejson::parse(text);
  } catch (const sl::JsonError& e) {
    // Rethrown as LevelError, so broken JSON reaches the caller in the same form as a bad field.
    refuse(file, "", std::string("broken JSON: ") + e.what());
  }
  Obj o(doc, "", file,
        {"level", "name", "mode", "theme", "start", "killDepth", "ground", "pieces", "coins", "checkpoints",
         "finish", "endpoint", "decor", "comment"});
  LevelData d;
  d.file = file;
  // Tested separately because integer() would quietly supply 0 for a missing level.
  if (!o.has("level")) refuse(file, "level", "missing");
  d.level = o.integer("level", 0, 0, 29);
  d.name = o.text("name", "");
  // Level, mode and theme must be read in this order, as each default comes from the one before. A
  // mode that contradicts the level is accepted here and reported by checkData.
  d.mode = o.integer("mode", modeOf(d.level), 1, 2);
  d.theme = o.text("theme", d.mode == 1 ? "forest" : "sky", {"forest", "sky"});
  d.startX = o.num("start", 0);
  d.killDepth = o.num("killDepth", NAN, 1, 500);

  if (!o.has("ground")) refuse(file, "ground", "missing");
  const json& g = o.list("ground");
  for (size_t i = 0; i < g.size(); ++i) {
    std::string p = "ground[" + std::to_string(i) + "]";
    d.ground.push_back(readSegment(g[i], p, file));
    // Segments may touch: one ending at 20 can be followed by one starting at 20, but not at 19.9.
    // A larger start leaves a gap.
    if (i > 0 && d.ground[i].points.front().x < d.ground[i - 1].points.back().x)
      refuse(file, p, "starts before the segment before it ends");
  }
  if (d.ground.empty()) refuse(file, "ground", "needs at least one segment");

  if (o.has("pieces")) {
    const json& ps = o.list("pieces");
    for (size_t i = 0; i < ps.size(); ++i) d.pieces.push_back(readPiece(ps[i], "pieces[" + std::to_string(i) + "]", file));
  }
  if (o.has("coins")) {
    const json& cs = o.list("coins");
    for (size_t i = 0; i < cs.size(); ++i) {
      Obj c(cs[i], "coins[" + std::to_string(i) + "]", file, {"x", "y", "h"});
      // A missing y stays NaN, to be settled from the ground. The number of coins is not limited
      // here; checkData asks for three.
      d.coins.push_back({c.need("x"), c.num("y", NAN), c.num("h", 1.3f, -20, 60)});
    }
  }
  if (o.has("checkpoints")) {
    const json& cs = o.list("checkpoints");
    for (size_t i = 0; i < cs.size(); ++i) {
      std::string p = "checkpoints[" + std::to_string(i) + "]";
      Obj c(cs[i], p, file, {"x"});
      // The path is kept with the checkpoint so that checkData can name it in its messages.
      d.checkpoints.push_back({c.need("x"), p});
    }
  }
  if (!o.has("finish")) refuse(file, "finish", "missing");
  {
    Obj f(o.raw("finish"), "finish", file, {"x"});
    d.finishX = f.need("x");
  }
  if (o.has("endpoint")) {
    // Optional: when it is left out, checkData assumes a point 6 m past the finish.
    Obj e(o.raw("endpoint"), "endpoint", file, {"x"});
    d.endpointX = e.need("x");
  }
  if (o.has("decor")) {
    const json& ds = o.list("decor");
    for (size_t i = 0; i < ds.size(); ++i) {
      std::string p = "decor[" + std::to_string(i) + "]";
      Obj c(ds[i], p, file, {"type", "x", "y", "z", "scale"});
      Decor e;
      e.type = c.text("type", "", {"tree", "pine", "bush", "rock", "log", "cloud", "pillar", "island", "flag"});
      // Empty can only mean the key was absent, since an explicit "" is not in the list and has
      // already been refused.
      if (e.type.empty()) refuse(file, p + ".type", "missing");
      e.x = c.need("x");
      // Left as NaN when absent; buildDecor then picks a height by type.
      e.y = c.num("y", NAN);
      e.z = c.num("z", -6);
      // The lower limit keeps the scale above zero, so no prop collapses or turns inside out.
      e.scale = c.num("scale", 1, 0.05, 50);
      e.path = p;
      d.decor.push_back(e);
    }
  }
  return d;
}

}  // namespace level
