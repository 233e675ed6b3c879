// Rides a level headless with the ride bot and stores the ride as an --input script:
//   ride_bot LEVEL [--scene GamePlay] [--plan FILE] [--out FILE] [--seconds S]
// The plan (default tools/levels/plans/levelNN.json) gives the bot its zones:
//   {"zones": [{"from": 0, "speed": 18}, {"from": 420, "speed": 17, "flips": 1}]}
// The bot tries its plan at full speed and then a little slower until a ride finishes with
// three coins, no fail and the level's task met (two back flips, or the kind's target time); it writes that ride (default assets/rides/levelNN.txt) and replays
// the written file to prove that it finishes the same way.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "levels/GameRun.hpp"
#include "levels/RideBot.hpp"
#include "results/TaskKinds.hpp"

namespace {

std::vector<ridebot::Zone> readPlan(const std::string& file) {
  std::vector<ridebot::Zone> zones;
  std::ifstream in(file);
  if (!in) {
    std::fprintf(stderr, "ride_bot: no plan %s; riding at one speed\n", file.c_str());
    return {ridebot::Zone{}};
  }
  auto doc = nlohmann::json::parse(in, nullptr, true, true);
  for (auto& z : doc.at("zones")) {
    ridebot::Zone q;
    q.from = z.value("from", -1e9f);
    q.speed = z.value("speed", 18.f);
    q.flips = z.value("flips", 0);
    zones.push_back(q);
  }
  if (zones.empty()) zones.push_back({});
  return zones;
}

void print(const char* what, const ridebot::Result& r) {
  std::printf("%-8s finished %d  coins %d  fails %d  flips %d  time %.2f s  x %.0f  (%s%s)\n", what, r.finished ? 1 : 0,
              r.coins, r.fails, r.flips, r.time, r.x, r.why.c_str(), r.probe ? ", probe" : "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ride_bot LEVEL [--scene NAME] [--plan FILE] [--out FILE] [--seconds S] [--flips N]\n");
    return 2;
  }
  int level = std::atoi(argv[1]);
  char nn[8];
  std::snprintf(nn, sizeof nn, "%02d", level);
  std::string root = std::filesystem::path(ridebot::sourceAssets()).parent_path().string();
  std::string scene = "GamePlay";
  std::string plan = root + "/tools/levels/plans/level" + nn + ".json";
  std::string out = root + "/assets/rides/level" + nn + ".txt";
  double seconds = 180;
  int flipsNeeded = 0;
  for (int i = 2; i + 1 < argc; i += 2) {
    std::string a = argv[i];
    if (a == "--scene") scene = argv[i + 1];
    else if (a == "--plan") plan = argv[i + 1];
    else if (a == "--out") out = argv[i + 1];
    else if (a == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (a == "--flips") flipsNeeded = std::atoi(argv[i + 1]);
    else if (a == "--replay") {
      std::ifstream in(argv[i + 1]);
      std::stringstream text;
      text << in.rdbuf();
      print("replay", ridebot::replay(scene, level, text.str(), seconds));
      return 0;
    }
    else { std::fprintf(stderr, "ride_bot: unknown option %s\n", a.c_str()); return 2; }
  }
  auto zones = readPlan(plan);
  // A stored ride must meet the level's task too: two back flips, or the kind's target time.
  auto kind = results::taskKind(level);
  if (kind && *kind == results::TaskKind::Backflip) flipsNeeded = std::max(flipsNeeded, 2);
  float targetTime = 1e9f;
  if (kind && results::targetEntry(*kind) >= 0) {
    auto targets = results::targetTimes(ridebot::sourceAssets());
    if (size_t(results::targetEntry(*kind)) < targets.size()) targetTime = float(targets[size_t(results::targetEntry(*kind))]);
  }
  for (float scale : {1.0f, 0.94f, 0.88f, 0.82f, 0.76f, 0.7f, 0.62f}) {
    ridebot::Bot bot(zones, scale);
    ridebot::Result r = bot.ride(scene, level, seconds);
    char label[16];
    std::snprintf(label, sizeof label, "x%.2f", scale);
    print(label, r);
    if (!(r.finished && r.coins == 3 && r.fails == 0 && r.flips >= flipsNeeded && r.tmer <= targetTime)) continue;
    std::ofstream f(out);
    f << "# Level " << level << ", ridden by tools/ride_bot (plan " << std::filesystem::path(plan).filename().string()
      << ", speed x" << scale << "): finishes in " << r.time << " s with 3 coins.\n"
      << bot.script();
    f.close();
    std::ifstream back(out);
    std::stringstream text;
    text << back.rdbuf();
    ridebot::Result again = ridebot::replay(scene, level, text.str(), seconds);
    print("replay", again);
    bool same = again.finished == r.finished && again.coins == r.coins && again.fails == r.fails &&
                std::abs(again.time - r.time) < 1e-9;
    // The contract is the game binary's own run of the file.
    std::string game = (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "stuntline").string();
    gamerun::Outcome g = gamerun::play(game, level, out, gamerun::framesFor(text.str()));
    std::printf("game     finished %d  coins %d  fails %d  flips %d  timer %.2f s%s\n", g.finished ? 1 : 0, g.coins, g.fails,
                g.flips, g.tmer, g.ran ? "" : ("  (" + g.error + ")").c_str());
    bool game_ok = g.finished && g.coins == r.coins && g.fails == 0 && g.flips >= flipsNeeded;
    std::printf("%s %s\n", out.c_str(),
                same && game_ok ? "written; the replay and the game binary agree"
                                : "written, BUT THE REPLAY OR THE GAME BINARY DIFFERS");
    return same && game_ok ? 0 : 1;
  }
  std::printf("no ride finished level %d with three coins and no fail\n", level);
  return 1;
}
