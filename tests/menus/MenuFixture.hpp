#pragma once
// Small menu and garage scenes in a throwaway assets folder, with the scripted ad double
// installed, so tests press buttons by calling the dispatchers and read panels, saved keys
// and the run state.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/TempAssets.hpp"
#include "platform/ads/ScriptedAds.hpp"
#include "platform/core/Engine.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "state/RunState.hpp"

namespace menutest {

/// Ten panels P0..P9, 28 locks, the sound buttons, the six task lines and a loading panel
/// (P5) that loads "GamePlay". `ads` adds the facade.
std::string menuScene(bool ads = true);
/// Panels G0..G8, four bikes with specs, marks, locks, buy buttons, twelve colour locks, the
/// four paint materials (one part each) and the select button.
std::string garageScene(bool ads = true);

class MenuTest : public ::testing::Test {
 protected:
  MenuTest();
  ~MenuTest() override;

  /// Loads a scene and runs its first frame (the starts run there).
  void open(const std::string& name);
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }
  sl::Engine& engine() { return *engine_; }
  sl::KeyValueStore& store() { return engine_->store(); }
  sl::ScriptedAds& ads() { return ads_; }
  sl::Object& object(const std::string& path);
  bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
  /// Names of the shown panels among prefix0..prefix(n-1), e.g. "P1 P9".
  std::string shownPanels(const std::string& prefix, int n);
  const sltest::TempAssets& assets() const { return assets_; }

 private:
  sltest::TempAssets assets_;
  sl::ScriptedAds ads_;  // outlives the engine, whose facade calls it
  std::unique_ptr<sl::Engine> engine_;
};

}  // namespace menutest
