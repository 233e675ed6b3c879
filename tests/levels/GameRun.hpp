#pragma once
// Plays a stored ride in the game binary itself, headless, as a player's command line would:
//   stuntline --headless --level N --input RIDE --frames F --data-dir TMP --dump-state TMP/state.json
// and reads back the run state it dumps. Rides are judged here rather than in the calling
// process, because only the game binary's own run is the contract.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace gamerun {

struct Outcome {
  bool ran = false;
  bool finished = false;
  int coins = 0;  // Coinss / 50
  int fails = 0;
  int flips = 0;
  float tmer = 0;  // the level timer (starts at 1.0, stops at the finish)
  std::string error;
};

/// The frames a ride needs: its last event's time plus `extra` seconds, at 60 frames a second.
inline long framesFor(const std::string& rideText, double extra = 6) {
  std::istringstream in(rideText);
  std::string line;
  double last = 0;
  while (std::getline(in, line)) {
    double t;
    if (!line.empty() && line[0] != '#' && std::sscanf(line.c_str(), "%lf", &t) == 1) last = std::max(last, t);
  }
  return long((last + extra) * 60);
}

inline Outcome play(const std::string& binary, int level, const std::filesystem::path& ride, long frames) {
  Outcome o;
  std::string tmpl = (std::filesystem::temp_directory_path() / "sl-gamerun-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) { o.error = "no temporary folder"; return o; }
  std::filesystem::path dir = tmpl;
  std::string cmd = binary + " --headless --level " + std::to_string(level) + " --frames " + std::to_string(frames) +
                    " --input '" + ride.string() + "' --data-dir '" + (dir / "data").string() + "' --dump-state '" +
                    (dir / "state.json").string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
  int rc = std::system(cmd.c_str());
  std::ifstream in(dir / "state.json");
  if (rc != 0 || !in) {
    std::ifstream log(dir / "log.txt");
    std::stringstream text;
    text << log.rdbuf();
    o.error = "exit " + std::to_string(rc) + ": " + text.str().substr(0, 400);
  } else {
    auto doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded()) {
      o.error = "unreadable state dump";
    } else {
      const auto& s = doc["runState"];
      o.ran = true;
      o.finished = s.value("BodyTrigger.finish", false);
      o.coins = s.value("BodyTrigger.Coinss", 0) / 50;
      o.fails = s.value("BodyTrigger.mainfail", 0);
      o.flips = s.value("BikeController.flipcount", 0);
      o.tmer = s.value("timer.tmer", 0.0f);
    }
  }
  std::filesystem::remove_all(dir);
  return o;
}

}  // namespace gamerun
