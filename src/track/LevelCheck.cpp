/*
 * Two independent passes over a level: checkData needs only the parsed LevelData, while checkBuilt
 * walks a finished object tree. Both collect messages instead of stopping at the first problem, so
 * one run reports everything found and an empty vector means no complaint. The data pass leans on
 * groundAt, which gives NaN over a gap, so its ground tests are isfinite tests. The tree pass
 * counts names and tags with two recursive searches that append to the caller's vector.
 */
#include "track/LevelCheck.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Object.hpp"

namespace level {
namespace {

// Tests the root itself as well as its descendants, by exact, case-sensitive name. Matches are
// appended, so a caller reusing a vector must clear it first.
void findAll(const sl::Object& o, const std::string& name, std::vector<const sl::Object*>& out) {
  if (o.name() == name) out.push_back(&o);
  for (auto* c : o.children()) findAll(*c, name, out);
}

void findTagged(const sl::Object& o, const std::string& tag, std::vector<const sl::Object*>& out) {
  if (o.tag() == tag) out.push_back(&o);
  for (auto* c : o.children()) findTagged(*c, tag, out);
}

}  // namespace

std::vector<std::string> checkData(const LevelData& d) {
  std::vector<std::string> out;
  auto bad = [&](const std::string& path, const std::string& why) { out.push_back(d.file + ": " + path + ": " + why); };

  // A file name without the levelNN.json form gives -1 and skips this comparison.
  int fromName = levelNumberFromName(d.file);
  if (fromName >= 0 && fromName != d.level)
    bad("level", "is " + std::to_string(d.level) + " but the file is named for level " + std::to_string(fromName));
  if (d.mode != modeOf(d.level)) bad("mode", "level " + std::to_string(d.level) + " belongs to mode " + std::to_string(modeOf(d.level)));

  float g0 = d.groundAt(d.startX);
  if (!std::isfinite(g0)) bad("start", "no ground under the start");
  else {
    float ahead = d.groundAt(d.startX + 4);
    // The isfinite test must come first: with a NaN height the comparison with 0.3 is false and a
    // gap would pass. Otherwise 1.0 at the start and 1.2 four metres on is accepted, 1.4 is not.
    if (!std::isfinite(ahead) || std::abs(ahead - g0) > 0.3f) bad("start", "the first 4 m after the start must be flat ground");
  }

  if (d.coins.size() != 3) bad("coins", "needs exactly three coins (groups A, B, C), has " + std::to_string(d.coins.size()));
  for (size_t i = 0; i < d.coins.size(); ++i) {
    const Coin& c = d.coins[i];
    std::string p = "coins[" + std::to_string(i) + "]";
    if (c.x <= d.startX || c.x >= d.finishX) bad(p, "lies outside the ride (between start and finish)");
    else if (!std::isfinite(c.y) && !std::isfinite(d.groundAt(c.x))) bad(p, "hangs over a gap: give its y");
  }

  if (d.checkpoints.empty()) bad("checkpoints", "needs at least one checkpoint");
  for (size_t i = 0; i < d.checkpoints.size(); ++i) {
    const Checkpoint& c = d.checkpoints[i];
    if (c.x <= d.startX + 5 || c.x >= d.finishX) bad(c.path, "lies outside the ride (between start and finish)");
    if (!std::isfinite(d.groundAt(c.x))) bad(c.path, "has no ground under it");
    // The least spacing is 1.5 + 0.5 = 2 m, so checkpoints at 20 and 21.9 are reported. The
    // difference is signed, so a checkpoint listed out of order comes out negative and is caught
    // as well.
    if (i > 0 && c.x - d.checkpoints[i - 1].x < kCheckpointWidth + 0.5f)
      bad(c.path, "its volume overlaps the checkpoint before it (keep them in order, " +
                      std::to_string(int(kCheckpointWidth + 1)) + " m apart or more)");
  }

  if (d.finishX <= d.startX + 10) bad("finish.x", "lies before the start");
  if (!std::isfinite(d.groundAt(d.finishX))) bad("finish.x", "has no ground under it");
  // Without a finite endpointX the point is taken 6 m past the finish: a finish at 120 needs
  // ground at 126.
  float ep = std::isfinite(d.endpointX) ? d.endpointX : d.finishX + 6;
  if (!std::isfinite(d.groundAt(ep))) bad("endpoint.x", "has no ground under it");
  if (endGroupOf(d.level) == EndGroup::None) bad("level", "has no end-point group");

  std::map<std::string, std::string> props;  // prop -> the piece that places it
  for (const Piece& p : d.pieces) {
    // A bridge with its own y can start over a gap. A drawbridge is left out of this test because
    // its hinge has one of its own below.
    bool onGround = p.type != "bridge" || !std::isfinite(p.y);
    if (onGround && p.type != "drawbridge" && !std::isfinite(d.groundAt(p.x)))
      bad(p.path + ".x", "has no ground under it");
    if (p.type == "barrel" || p.type == "fire") {
      std::string prop = p.type == "fire" ? "fire" : "barrel" + std::to_string(p.n);
      // emplace keeps the first entry when the key exists, so it->second still names the piece
      // that placed the prop first.
      auto [it, fresh] = props.emplace(prop, p.path);
      if (!fresh) bad(p.path, "places the shared prop " + prop + " again (already placed by " + it->second + ")");
    }
    // Sampled 1 cm before x because groundAt includes segment ends: ground that begins exactly at
    // x would otherwise count as support.
    if (p.type == "drawbridge" && !std::isfinite(d.groundAt(p.x - 0.01f)))
      bad(p.path + ".x", "the drawbridge's hinge needs ground just before it");
  }
  return out;
}

std::vector<std::string> checkBuilt(const sl::Object& track, int level) {
  std::vector<std::string> out;
  auto bad = [&](const std::string& why) { out.push_back(track.path() + ": " + why); };
  EndGroup g = endGroupOf(level);
  std::vector<const sl::Object*> found;
  for (const char* m : {"finishpoint", "CheckcoinsA", "CheckcoinsB", "CheckcoinsC", markerName(g)}) {
    if (!*m) continue;
    found.clear();
    findAll(track, m, found);
    if (found.size() != 1) bad(std::string("needs one object named \"") + m + "\", has " + std::to_string(found.size()));
  }
  // The markers of the other groups must not be there: "Endpoint" and "EndPoint" differ only in case.
  for (EndGroup other : {EndGroup::A, EndGroup::B, EndGroup::C}) {
    if (other == g) continue;
    found.clear();
    findAll(track, markerName(other), found);
    if (!found.empty()) bad(std::string("carries \"") + markerName(other) + "\", the marker of another group");
  }
  found.clear();
  findAll(track, "finishpoint", found);
  // A missing or repeated finishpoint is already reported above, so the tag is looked at only when
  // there is exactly one.
  if (found.size() == 1 && found[0]->tag() != "Finish") bad("\"finishpoint\" must be tagged \"Finish\"");

  for (const char* grp : {"CheckcoinsA", "CheckcoinsB", "CheckcoinsC"}) {
    found.clear();
    findAll(track, grp, found);
    if (found.size() != 1) continue;
    std::vector<const sl::Object*> coins;
    findTagged(*found[0], "Coin", coins);
    if (coins.size() != 1) bad(std::string(grp) + " must hold one coin tagged \"Coin\", holds " + std::to_string(coins.size()));
  }
  // Counts over the whole track, which also catches a coin outside the three groups: one coin in
  // each group passes the loop above, a loose fourth fails here.
  std::vector<const sl::Object*> all;
  findTagged(track, "Coin", all);
  if (all.size() != 3) bad("needs three coins, has " + std::to_string(all.size()));

  std::vector<const sl::Object*> cps;
  findTagged(track, "checkpoint", cps);
  if (cps.empty()) bad("has no checkpoint");
  std::vector<float> xs;
  for (auto* c : cps) {
    if (c->children().size() < 2) bad(c->path() + ": a checkpoint needs two children (the flag before and after)");
    xs.push_back(c->position().x);
  }
  // Tree order need not follow x; once sorted, comparing neighbours is enough to find an overlap.
  // Exactly 1.5 m apart passes.
  std::sort(xs.begin(), xs.end());
  for (size_t i = 1; i < xs.size(); ++i)
    if (xs[i] - xs[i - 1] < kCheckpointWidth) bad("two checkpoint volumes overlap near x = " + std::to_string(int(xs[i])));
  return out;
}

}  // namespace level
