#pragma once
// A throwaway assets folder with the game's ADManager prefab and known ad identifiers, an
// engine with the scripted ad double installed, and a probe the test scenes' buttons call.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/TempAssets.hpp"
#include "platform/ads/ScriptedAds.hpp"
#include "platform/core/Engine.hpp"
#include "platform/core/Fields.hpp"
#include "state/RunState.hpp"

namespace adstest {

/// Records the calls of the test scenes' buttons.
class AdsProbe : public sl::Behaviour {
 public:
  std::vector<std::string> calls;
  void Ping() { calls.push_back("Ping"); }
  void HoldStart() { calls.push_back("HoldStart"); }
  void HoldStop() { calls.push_back("HoldStop"); }
  static void describe(sl::TypeBuilder<AdsProbe>& t);
};

inline const char* kSettings = R"({
  "links": {"store": "https://example.com/app"},
  "ads": {"network": "offline", "appID": "app-1", "bannerTL": "unit-tl", "bannerCorners": "unit-c",
          "interstitialID": "unit-i", "videonetID": "game-9"}
})";

/// A menu with the facade, a panel carrying BannerAds (hidden) and a button.
inline const char* kMenu = R"({
  "objects": [
    {"name": "Probe", "components": [{"type": "AdsProbe"}]},
    {"name": "Panel", "active": false, "components": [{"type": "BannerAds"}]},
    {"name": "ADManager", "prefab": "ADManager"}
  ]
})";

/// Files every test folder gets: the game's own prefab, the settings above, the menu.
inline void writeAssets(const sltest::TempAssets& assets, const std::string& settings = kSettings) {
  const char* src = std::getenv("SL_ASSETS");
  std::filesystem::path game = src && *src ? src : SL_SOURCE_ASSETS;
  std::filesystem::copy_file(game / "prefabs" / "ADManager.json", assets.root() / "prefabs" / "ADManager.json");
  assets.write("settings.json", settings);
  assets.write("scenes/Menu.json", kMenu);
}

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    runstate::reset();
    writeAssets(assets_);
    engine_ = std::make_unique<sl::Engine>(sl::EngineConfig{assets_.root()});
    ads_.install(*engine_);
  }
  ~AdsTest() override {
    engine_.reset();
    runstate::reset();
  }

  sl::Engine& engine() { return *engine_; }
  sl::ScriptedAds& ads() { return ads_; }
  const sltest::TempAssets& assets() const { return assets_; }
  void frame() { engine_->frame(1.0 / 60.0); }
  /// Loads a scene from the test folder and runs its first frame (the starts).
  void open(const std::string& name) {
    ASSERT_TRUE(engine_->loadSceneNow(name)) << engine_->lastError();
    frame();
  }
  sl::Object& object(const std::string& path) {
    sl::Object* o = engine_->scene().findPath(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  size_t objectsNamed(const std::string& name) const {
    size_t n = 0;
    for (auto* r : engine_->scene().roots())
      if (r->name() == name && !r->destroyed()) ++n;
    return n;
  }

 private:
  sltest::TempAssets assets_;
  sl::ScriptedAds ads_;  // outlives the engine, whose scene's facade calls it
  std::unique_ptr<sl::Engine> engine_;
};

}  // namespace adstest
