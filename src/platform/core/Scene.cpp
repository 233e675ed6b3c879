#include "platform/core/Scene.hpp"

#include <algorithm>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"

namespace sl {
namespace {
// Waits end within a microsecond of game time, so float time scales (0.01f) don't cost a frame.
constexpr double kTimeSlack = 1e-6;
}  // namespace

Scene::Scene(Engine* engine, std::string name) : engine_(engine), name_(std::move(name)) {
  behaviours_.reserve(256);
  startQueue_.reserve(256);
}

const nlohmann::json& Scene::settings() const {
  static const nlohmann::json empty = nlohmann::json::object();
  return settings_ ? *settings_ : empty;
}

void Scene::setSettings(const nlohmann::json& s) { settings_ = std::make_unique<nlohmann::json>(s); }

Scene::~Scene() {
  shutdown();
  // Systems go before the objects: they may hold engine resources the components point at.
  systemOrder_.clear();
  systems_.clear();
}

Object& Scene::create(std::string name, Object* parent) {
  auto o = std::make_shared<Object>(*this, std::move(name));
  Object* raw = o.get();
  objects_.push_back(std::move(o));
  raw->parent_ = parent;
  (parent ? parent->children_ : roots_).push_back(raw);
  // Objects created into a live scene come alive at once (awake, onEnable); start waits for the next frame.
  if (live_) raw->updateActive(parent ? parent->activeInHierarchy_ : true);
  return *raw;
}

void Scene::destroy(Object& o) {
  if (o.destroyed_) return;
  o.destroyed_ = true;
  destroyQueue_.push_back(&o);
  for (auto* c : o.children_) destroy(*c);
}

void Scene::keepAcrossLoads(Object& o) {
  Object* root = &o;
  while (root->parent_) root = root->parent_;
  root->keepAcrossLoads_ = true;
}

Object* Scene::find(std::string_view n) const {
  if (n.find('/') != std::string_view::npos) {
    Object* o = findPath(n);
    return o && o->activeInHierarchy() ? o : nullptr;
  }
  for (auto& o : objects_)
    if (o->name_ == n && o->activeInHierarchy_) return o.get();
  return nullptr;
}

Object* Scene::findPath(std::string_view path) const {
  if (!path.empty() && path[0] == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (auto* r : roots_)
    if (r->name_ == head) {
      if (slash == std::string_view::npos) return r;
      if (Object* o = r->find(path.substr(slash + 1))) return o;
    }
  return nullptr;
}

std::vector<Object*> Scene::findWithTag(std::string_view tag) const {
  std::vector<Object*> out;
  for (auto& o : objects_)
    if (o->tag_ == tag && o->activeInHierarchy_) out.push_back(o.get());
  return out;
}

void Scene::registerComponent(Component& c) {
  // Joins the hook lists at the start of the next phase, never in the middle of one.
  if (auto* b = dynamic_cast<Behaviour*>(&c)) joining_.push_back(b);
}

void Scene::mergeJoining() {
  if (joining_.empty()) return;
  if (behavioursDirty_) {  // no phase is running: the gaps of forgotten behaviours can go
    std::erase(behaviours_, nullptr);
    behavioursDirty_ = false;
  }
  // Kept sorted by the type's order; a newcomer goes after everything of its own order,
  // so within one order behaviours run in the order they were created.
  for (Behaviour* b : joining_) {
    if (!b) continue;
    int order = b->type().order;
    auto at = std::upper_bound(behaviours_.begin(), behaviours_.end(), order,
                               [](int o, const Behaviour* x) { return o < x->type().order; });
    behaviours_.insert(at, b);
  }
  joining_.clear();
}

void Scene::forgetComponent(Component& c) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  std::replace(behaviours_.begin(), behaviours_.end(), b, static_cast<Behaviour*>(nullptr));
  std::replace(joining_.begin(), joining_.end(), b, static_cast<Behaviour*>(nullptr));
  std::replace(startQueue_.begin(), startQueue_.end(), b, static_cast<Behaviour*>(nullptr));
  behavioursDirty_ = true;
}

void Scene::queueStart(Behaviour& b) {
  if (b.started_ || b.startQueued_) return;
  b.startQueued_ = true;
  startQueue_.push_back(&b);
}

void Scene::activate() {
  live_ = true;
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->updateActive(true);
}

void Scene::runStarts() {
  // Starts follow the execution order too; a start may enable further behaviours, which
  // start in this same pass, after those already queued.
  if (startQueue_.size() > 1)
    std::stable_sort(startQueue_.begin(), startQueue_.end(), [](const Behaviour* a, const Behaviour* b) {
      return (a ? a->type().order : 0) < (b ? b->type().order : 0);
    });
  for (size_t i = 0; i < startQueue_.size(); ++i) {
    Behaviour* b = startQueue_[i];
    if (!b) continue;
    if (!b->isActiveAndEnabled()) { b->startQueued_ = false; continue; }  // starts when next enabled
    b->startQueued_ = false;
    b->started_ = true;
    b->start();
  }
  startQueue_.clear();
}

void Scene::fixedStep(float h) {
  mergeJoining();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->fixedUpdate();
  }
  for (auto* s : systemOrder_) s->physicsStep(h);
}

void Scene::update() {
  mergeJoining();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->update();
  }
  // Timed sequences and delayed calls resume after the updates.
  resume(WaitKind::NextFrame);
  double now = engine_->time().sceneTime();
  for (size_t i = 0; i < invokes_.size(); ++i) {
    InvokeSlot& s = invokes_[i];
    if (s.dead || now + kTimeSlack < s.at) continue;
    s.dead = true;
    Behaviour* owner = s.owner;
    const auto* fn = s.fn;
    (*fn)(*owner);
  }
  std::erase_if(invokes_, [](const InvokeSlot& s) { return s.dead; });
}

void Scene::lateUpdate() {
  mergeJoining();
  size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = behaviours_[i];
    if (b && b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
  }
  for (auto* s : systemOrder_) s->endOfUpdates();
}

void Scene::endOfFrameRoutines() { resume(WaitKind::EndOfFrame); }

bool Scene::startRoutine(Behaviour& b, std::string_view name) {
  auto it = b.type().routines.find(name);
  if (it == b.type().routines.end()) {
    log::warn("no timed sequence \"", name, "\" on ", b.type().name);
    return false;
  }
  if (!b.object().activeInHierarchy()) return false;  // a hidden object runs no sequences
  Routine r = it->second(b);
  RoutineSlot slot{&b, r.release(), 0, false};
  slot.handle.resume();  // runs up to its first wait at once
  if (slot.handle.done()) { slot.handle.destroy(); return true; }
  schedule(slot);
  routines_.push_back(slot);
  return true;
}

void Scene::schedule(RoutineSlot& s) {
  auto& p = s.handle.promise();
  if (p.wait == WaitKind::Seconds) s.resumeAt = engine_->time().sceneTime() + p.seconds;
}

void Scene::resume(WaitKind kind) {
  double now = engine_->time().sceneTime();
  size_t n = routines_.size();  // sequences started while resuming wait for the next pass
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dead) continue;
    auto& p = routines_[i].handle.promise();
    bool due = false;
    if (kind == WaitKind::EndOfFrame) due = p.wait == WaitKind::EndOfFrame;
    else due = p.wait == WaitKind::NextFrame || (p.wait == WaitKind::Seconds && now + kTimeSlack >= routines_[i].resumeAt);
    if (!due) continue;
    Routine::Handle h = routines_[i].handle;
    p.wait = WaitKind::None;
    h.resume();
    // The vector may have grown while the routine ran: index again.
    RoutineSlot& s = routines_[i];
    if (h.done()) s.dead = true;
    else if (!s.dead) schedule(s);
  }
  reap();
}

void Scene::reap() {
  for (auto& s : routines_)
    if (s.dead && s.handle) { s.handle.destroy(); s.handle = {}; }
  std::erase_if(routines_, [](const RoutineSlot& s) { return s.dead; });
}

void Scene::stopRoutines(const Behaviour& b) {
  // Marked only: a routine may be stopping itself from inside; reap() frees it.
  for (auto& s : routines_)
    if (s.owner == &b) s.dead = true;
}

size_t Scene::runningRoutines() const {
  return std::count_if(routines_.begin(), routines_.end(), [](auto& s) { return !s.dead; });
}

bool Scene::invoke(Behaviour& b, std::string_view method, double seconds) {
  auto it = b.type().methods.find(method);
  if (it == b.type().methods.end()) {
    log::warn("no method \"", method, "\" on ", b.type().name);
    return false;
  }
  invokes_.push_back({&b, &it->second, engine_->time().sceneTime() + seconds, false});
  return true;
}

void Scene::cancelInvokes(const Behaviour& b) {
  for (auto& s : invokes_)
    if (s.owner == &b) s.dead = true;
}

void Scene::endFrame() {
  for (auto* s : systemOrder_) s->endOfFrame();
  if (!destroyQueue_.empty()) {
    std::vector<Object*> queue;
    queue.swap(destroyQueue_);
    // Hooks first for all, then removal, so onDestroy may still look at other dying objects.
    for (Object* o : queue) o->updateActive(false);
    for (Object* o : queue)
      for (auto& c : o->components_) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) { stopRoutines(*b); cancelInvokes(*b); forgetComponent(*b); }
        if (c->awoken_) c->onDestroy();
      }
    // Unlink every dying object while all of them still exist, then free them together: a
    // child queued before its parent (destroyed first) must not look at a freed parent.
    for (Object* o : queue) removeObject(o);
    std::unordered_set<const Object*> dying(queue.begin(), queue.end());
    std::erase_if(objects_, [&](const std::shared_ptr<Object>& p) { return dying.count(p.get()) > 0; });
    reap();
    std::erase_if(invokes_, [](const InvokeSlot& s) { return s.dead; });
  }
  if (behavioursDirty_) {
    std::erase(behaviours_, nullptr);
    behavioursDirty_ = false;
  }
}

void Scene::removeObject(Object* o) {
  auto& siblings = o->parent_ && !o->parent_->destroyed_ ? o->parent_->children_ : roots_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
}

void Scene::shutdown() {
  if (objects_.empty()) return;
  for (auto& s : routines_) s.dead = true;
  reap();
  invokes_.clear();
  std::vector<Object*> ending;
  for (auto& o : objects_) {
    Object* root = o.get();
    while (root->parent_) root = root->parent_;
    if (!root->keepAcrossLoads_) ending.push_back(o.get());
  }
  for (Object* o : ending) o->destroyed_ = true;
  for (Object* o : ending) {
    for (auto& c : o->components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) forgetComponent(*b);
      if (c->live_) { c->live_ = false; c->onDisable(); }
    }
    o->activeInHierarchy_ = false;
  }
  for (Object* o : ending)
    for (auto& c : o->components_)
      if (c->awoken_) c->onDestroy();
  std::erase_if(roots_, [](Object* r) { return r->destroyed_; });
  std::erase_if(objects_, [](const std::shared_ptr<Object>& p) { return p->destroyed_; });
  std::erase(behaviours_, nullptr);
  std::erase(joining_, nullptr);
  startQueue_.clear();
  live_ = false;
}

void Scene::handOverKept(Scene& next) {
  for (auto& o : objects_) {
    o->scene_ = &next;
    next.objects_.push_back(o);
    for (auto& c : o->components_) next.registerComponent(*c);
  }
  for (auto* r : roots_) next.roots_.push_back(r);
  // Their sequences keep running in the new scene.
  for (auto& s : routines_)
    if (!s.dead) next.routines_.push_back(s);
  routines_.clear();
  objects_.clear();
  roots_.clear();
  behaviours_.clear();
  joining_.clear();
}

}  // namespace sl
