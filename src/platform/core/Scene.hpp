#pragma once
// A loaded scene: its objects, the hook dispatch of its behaviours, timed
// sequences, delayed calls and end-of-frame destruction. docs/frame-order.md
// gives the order in which the engine drives it.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Behaviour.hpp"
#include "platform/core/Object.hpp"

namespace sl {

class Engine;

/// A per-scene engine service (physics world, render gathering). Created on first use.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  /// After the physics-step hooks of every behaviour: step the world, report contacts.
  virtual void physicsStep(float /*h*/) {}
  /// After lateUpdate: draw, play, listen.
  virtual void endOfUpdates() {}
  /// At end of frame, before destroyed objects go.
  virtual void endOfFrame() {}
};

class Scene {
 public:
  Scene(Engine* engine, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  Engine& engine() const { return *engine_; }
  bool hasEngine() const { return engine_ != nullptr; }

  /// Creates an object (at the root, or under `parent`). Active unless hidden later.
  Object& create(std::string name, Object* parent = nullptr);
  /// Marks an object and its children for destruction at the end of this frame.
  void destroy(Object& o);
  /// Keeps an object (a root) alive through scene loads.
  void keepAcrossLoads(Object& o);

  /// First active object with this name, or a path "a/b" from a root; nullptr if none.
  Object* find(std::string_view nameOrPath) const;
  /// Any object (active or not) at a path from the roots.
  Object* findPath(std::string_view path) const;
  /// Every active object with this tag.
  std::vector<Object*> findWithTag(std::string_view tag) const;
  /// First component of type T that is enabled on an active object.
  template <class T> T* findFirst() const {
    for (auto& o : objects_)
      if (o->activeInHierarchy())
        for (auto& c : o->components())
          if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
    return nullptr;
  }
  const std::vector<Object*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  /// The scene file's "settings" block (sky, fog, sun, ...); an empty object if none.
  const nlohmann::json& settings() const;
  void setSettings(const nlohmann::json& s);

  /// The scene's system of type S, created on first use with S(Scene&).
  template <class S> S& system() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto s = std::make_unique<S>(*this);
    S& ref = *s;
    systemOrder_.push_back(s.get());
    systems_.emplace(typeid(S), std::move(s));
    return ref;
  }
  template <class S> S* findSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  // Driven by the engine, in this order each frame (see docs/frame-order.md).
  /// Brings the scene to life: awake and onEnable for every active object, starts queued.
  void activate();
  void runStarts();
  void fixedStep(float h);
  void update();
  void lateUpdate();
  void endOfFrameRoutines();
  void endFrame();
  /// Ends everything (onDisable, onDestroy, routines) except objects kept across loads.
  void shutdown();
  /// Moves the objects kept across loads into `next`.
  void handOverKept(Scene& next);

  // Timed sequences and delayed calls (used through Behaviour).
  bool startRoutine(Behaviour& b, std::string_view name);
  void stopRoutines(const Behaviour& b);
  bool invoke(Behaviour& b, std::string_view method, double seconds);
  void cancelInvokes(const Behaviour& b);
  size_t runningRoutines() const;

  // Bookkeeping from objects and components.
  void registerComponent(Component& c);
  void forgetComponent(Component& c);
  void queueStart(Behaviour& b);
  bool live() const { return live_; }

 private:
  friend class Object;
  struct RoutineSlot {
    Behaviour* owner;
    Routine::Handle handle;
    double resumeAt;  // scene time for Seconds waits
    bool dead;
  };
  struct InvokeSlot {
    Behaviour* owner;
    const std::function<void(Component&)>* fn;
    double at;
    bool dead;
  };
  void resume(WaitKind kind);
  void schedule(RoutineSlot& s);
  void reap();
  void removeObject(Object* o);
  void mergeJoining();

  Engine* engine_;
  std::string name_;
  bool live_ = false;
  std::vector<std::shared_ptr<Object>> objects_;
  std::vector<Object*> roots_;
  std::vector<Behaviour*> behaviours_;  // sorted by the type's execution order, then creation
  std::vector<Behaviour*> joining_;     // registered since the last phase began
  std::vector<Behaviour*> startQueue_;
  std::vector<Object*> destroyQueue_;
  std::vector<RoutineSlot> routines_;
  std::vector<InvokeSlot> invokes_;
  bool behavioursDirty_ = false;
  std::unordered_map<std::type_index, std::unique_ptr<SceneSystem>> systems_;
  std::vector<SceneSystem*> systemOrder_;
  std::unique_ptr<nlohmann::json> settings_;
};

}  // namespace sl
