/*
 * Owns the current scene and the services around it, runs whole frames and replaces scenes.
 * loadScene only records a name, which frame acts on at its very end, while loadSceneNow and
 * newScene replace the scene at once; both ways end in swapIn.
 */
#include "platform/core/Engine.hpp"

#include <chrono>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/Log.hpp"
#include "platform/core/SceneLoader.hpp"
#include "platform/input/Input.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace sl {

// An empty, active scene is made at once, so scene() is valid before anything is loaded.
Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      input_(std::make_unique<Input>()),
      store_(KeyValueStore::inMemory()),
      scene_(std::make_unique<Scene>(this, "")) {
  scene_->activate();
}

Engine::~Engine() {
  scene_.reset();  // behaviours may write saved keys as they end
  if (store_) store_->flush();
}

void Engine::setStore(std::unique_ptr<KeyValueStore> s) { store_ = std::move(s); }

// A later request in the same frame overwrites an earlier one.
void Engine::loadScene(std::string_view name) { pendingLoad_ = std::string(name); }

void Engine::loadScene(int index) {
  auto list = sceneList();
  if (index < 0 || index >= int(list.size())) {
    log::error("no scene with index ", index, " in scenes/index.json");
    return;
  }
  loadScene(list[size_t(index)]);
}

std::vector<std::string> Engine::sceneList() const {
  std::vector<std::string> out;
  std::ifstream in(config_.assets / "scenes" / "index.json");
  if (!in) return out;
  try {
    // The last two arguments let parse throw and make it skip comments in the file.
    auto doc = nlohmann::json::parse(in, nullptr, true, true);
    for (auto& n : doc.at("scenes")) out.push_back(n.get<std::string>());
  } catch (const std::exception& e) {
    log::error("scenes/index.json: ", e.what());
  }
  return out;
}

bool Engine::loadSceneNow(std::string_view name) {
  // Built completely before the current scene is touched, so a refusal leaves that one running.
  std::unique_ptr<Scene> next;
  try {
    next = loadSceneFile(*this, config_.assets / "scenes" / (std::string(name) + ".json"), std::string(name));
  } catch (const SceneError& e) {
    lastError_ = e.what();
    log::error("scene refused: ", lastError_);
    return false;
  }
  swapIn(std::move(next));
  return true;
}

Scene& Engine::newScene(std::string_view name) {
  swapIn(std::make_unique<Scene>(this, std::string(name)));
  return *scene_;
}

void Engine::swapIn(std::unique_ptr<Scene> next) {
  // Everything of the old scene ends first, except what is kept across loads.
  scene_->shutdown();
  // Kept objects must move while the old scene still exists.
  scene_->handOverKept(*next);
  scene_.reset();
  scene_ = std::move(next);
  time_.resetScene();
  // Activated only once scene_ points to it, so code that runs now finds the new scene through the
  // engine.
  scene_->activate();
  for (auto& h : sceneLoadedHooks) h(*this);
}

void Engine::frame(double realDelta) {
  using Clock = std::chrono::steady_clock;
  auto t0 = Clock::now();
  FrameAdvance a = time_.beginFrame(realDelta);
  // This reference must last the whole frame, so hooks should request scenes with loadScene, not
  // loadSceneNow.
  Scene& s = *scene_;
  s.runStarts();
  time_.setInFixedStep(true);
  for (int i = 0; i < a.physicsSteps; ++i) s.fixedStep(time_.fixedDeltaTime());
  time_.setInFixedStep(false);
  auto t1 = Clock::now();
  s.runStarts();  // behaviours enabled by contacts start before their first update
  s.update();
  s.lateUpdate();
  for (auto& h : afterFrameHooks) h(*this);
  s.endOfFrameRoutines();
  s.endFrame();
  input_->endFrame();
  store_->endFrame();
  // Physics time also includes beginFrame and the first runStarts.
  cost_.physicsMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
  cost_.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  cost_.physicsSteps = a.physicsSteps;
  if (!pendingLoad_.empty()) {
    std::string name;
    // Emptied before loading, so a refused scene is not retried every frame and a request made
    // during the load survives.
    name.swap(pendingLoad_);
    loadSceneNow(name);
  }
}

}  // namespace sl
