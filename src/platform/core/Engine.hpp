#pragma once
// The engine: time, input, saved store, the current scene and scene loading.
// One call of frame() is one whole frame in the order of docs/frame-order.md.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Random.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Time.hpp"

namespace sl {

class Input;
class KeyValueStore;

struct EngineConfig {
  std::filesystem::path assets = "assets";
  bool headless = true;
  uint64_t seed = 0x5eed5eedULL;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return *input_; }
  Random& random() { return random_; }
  /// The saved store; an in-memory one until setStore is called.
  KeyValueStore& store() { return *store_; }
  void setStore(std::unique_ptr<KeyValueStore> s);
  const EngineConfig& config() const { return config_; }
  const std::filesystem::path& assets() const { return config_.assets; }

  Scene& scene() { return *scene_; }
  /// Requests a scene by name; it loads after the current frame.
  void loadScene(std::string_view name);
  /// Requests a scene by its index in assets/scenes/index.json.
  void loadScene(int index);
  /// Loads at once (start-up, tests). On a refused file the current scene stays and
  /// the reason is logged and kept in lastError().
  bool loadSceneNow(std::string_view name);
  /// Replaces the current scene with an empty one of this name (tests, tools).
  Scene& newScene(std::string_view name);
  const std::string& lastError() const { return lastError_; }
  /// Scene names by index, from assets/scenes/index.json.
  std::vector<std::string> sceneList() const;

  /// Runs one frame of `realDelta` real seconds.
  void frame(double realDelta);
  /// What the last frame cost on this thread, in milliseconds (the F3 overlay shows it).
  struct FrameCost { double frameMs = 0, physicsMs = 0; int physicsSteps = 0; };
  const FrameCost& lastFrameCost() const { return cost_; }
  void quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  /// Engine-wide services installed by the app (renderer, audio device, ...).
  template <class S> void setService(S* s) { services_[typeid(S)] = s; }
  template <class S> S* service() const {
    auto it = services_.find(typeid(S));
    return it == services_.end() ? nullptr : static_cast<S*>(it->second);
  }
  /// Called after each frame's updates and before rendering ends (the app's presentation).
  std::vector<std::function<void(Engine&)>> afterFrameHooks;
  /// Called once a newly loaded scene is live (the app sets up scene-wide things).
  std::vector<std::function<void(Engine&)>> sceneLoadedHooks;

 private:
  void swapIn(std::unique_ptr<Scene> next);

  EngineConfig config_;
  Time time_;
  Random random_;
  std::unique_ptr<Input> input_;
  std::unique_ptr<KeyValueStore> store_;
  std::unique_ptr<Scene> scene_;
  std::string pendingLoad_;
  std::string lastError_;
  bool quit_ = false;
  FrameCost cost_;
  std::unordered_map<std::type_index, void*> services_;
};

}  // namespace sl
