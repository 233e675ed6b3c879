#include "fuzz/FuzzTargets.hpp"

#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/core/Engine.hpp"
#include "platform/core/SafeJson.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/SceneLoader.hpp"
#include "platform/input/Input.hpp"
#include "platform/input/InputScript.hpp"

namespace sltest {
namespace {

struct NoUi : sl::PointerTarget {
  void pressObject(const std::string&) override {}
  void releaseObject(const std::string&) override {}
  void clickObject(const std::string&) override {}
};

}  // namespace

std::filesystem::path fuzzAssets() {
  if (const char* e = std::getenv("SL_ASSETS"); e && *e) return e;
  return SL_SOURCE_ASSETS;
}

int fuzzSceneFile(const std::uint8_t* data, std::size_t size) {
  static sl::Engine engine(sl::EngineConfig{fuzzAssets()});
  std::string_view text(reinterpret_cast<const char*>(data), size);
  nlohmann::json doc;
  try {
    doc = sl::safejson::parse(text);
  } catch (const sl::JsonError&) {
    return 0;  // refused with a message: the wanted outcome
  }
  sl::Scene scene(&engine, "Fuzz");
  try {
    sl::buildScene(scene, doc, "scenes/Fuzz.json", fuzzAssets());
  } catch (const sl::SceneError&) {
  }
  return 0;  // anything else thrown escapes and ends the run as a finding
}

int fuzzInputScript(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  sl::InputScript script;
  std::string error;
  if (!script.parse(text, "fuzz.txt", error)) return 0;
  sl::Input input;
  NoUi ui;
  // Play it out in a few frames, as the app loop would.
  for (double t : {0.0, 1.0, 60.0, 1e7}) {
    script.apply(t, input, &ui);
    input.endFrame();
  }
  return 0;
}

}  // namespace sltest
