#pragma once
// A level file (assets/levels/levelNN.json, format in docs/levels.md) read into plain data.
// Reading names every refusal by file, JSON path and reason:
//   levels/level07.json: pieces[3].height: expected a number
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "track/TrackRules.hpp"

namespace level {

/// A refused level file; what() is "FILE: PATH: REASON".
struct LevelError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

/// The end-point groups (A "Endpoint1", B "Endpoint", C "EndPoint"), as the riding scene's rule has them.
using EndGroup = track::EndGroup;
/// The end-point group a level number uses when it is entered from its own mode; None outside 0..29.
EndGroup endGroupOf(int level);
/// The marker name of a group ("" for none); the names of B and C differ only in case.
inline const char* markerName(EndGroup g) { return track::endPointMarker(g); }
/// Mode 1 for levels 0 to 14, mode 2 for 15 and up.
inline int modeOf(int level) { return level <= 14 ? 1 : 2; }

/// One piece of ridden ground: a top polyline (x not decreasing), drawn and collided as a
/// slab down to `bottom`. Between two segments lies a gap.
struct Segment {
  std::vector<glm::vec2> points;
  std::string surface = "dirt";  // dirt, grass, wood, stone, metal
  float bottom = NAN;            // NAN: a depth below the lowest point that suits the theme
};

/// A placed piece. Which fields mean something depends on the type (docs/levels.md).
struct Piece {
  std::string type;  // ramp kicker tabletop step hill log bridge seesaw drawbridge barrel fire crate hurdle
  std::string path;  // "pieces[3]", for messages
  float x = 0;
  float y = NAN;     // NAN: on the ground at x
  float length = 0, height = 0, top = 0, down = 0, angle = 0, radius = 0, size = 0, lead = 0, delay = 0;
  int count = 1, n = 1;
  bool falls = false;
  std::optional<glm::vec3> at;  // where a shared prop goes (barrels, fire); z defaults to -3.5, beside the line
  std::string surface;
};

struct Coin { float x = 0; float y = NAN; float h = 1.3f; };  // y NAN: h above the ground
struct Checkpoint { float x = 0; std::string path; };
struct Decor { std::string type; float x = 0, y = NAN, z = -6, scale = 1; std::string path; };

struct LevelData {
  std::string file;   // as given, for messages
  int level = 0;
  std::string name;
  int mode = 1;
  std::string theme = "forest";  // forest, sky
  float startX = 0;
  float killDepth = NAN;  // below the lowest ground; NAN: the theme's default
  std::vector<Segment> ground;
  std::vector<Piece> pieces;
  std::vector<Coin> coins;  // groups A, B, C in this order
  std::vector<Checkpoint> checkpoints;
  float finishX = 0;
  float endpointX = NAN;  // NAN: 6 m past the finish
  std::vector<Decor> decor;

  /// The ground's height at x, or NAN over a gap or beyond the ends.
  float groundAt(float x) const;
  /// Lowest and highest ground point.
  float lowest() const;
  float firstX() const;
  float lastX() const;
};

/// Parses a level document. `file` labels messages. Throws LevelError.
LevelData parseLevel(const std::string& text, const std::string& file);
/// The level number a file name carries ("levels/level07.json" is 7), or -1.
int levelNumberFromName(const std::string& file);

}  // namespace level
