/*
 * Keeps lists of a scene's mesh renderers, emitters and cameras and turns them into one frame per
 * draw. endOfUpdates() advances the emitters, and draw() refills the reused frame_ from the
 * environment, the lists, the UI and the debug overlay before handing it to the target's renderer.
 * The lists hold plain pointers and own nothing, so whatever is added must be removed before it is
 * destroyed.
 */
#include "platform/render/RenderSystem.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/Engine.hpp"
#include "platform/core/Log.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "platform/render/RenderAssets.hpp"
#include "platform/render/Renderer.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sl {
namespace {
template <class T> void erase(std::vector<T*>& v, T* p) { v.erase(std::remove(v.begin(), v.end(), p), v.end()); }
}  // namespace

// The day preset is in place before the settings are read, so a missing, non-string or unknown
// "environment" leaves it standing; only the unknown name is logged.
RenderSystem::RenderSystem(Scene& scene) : scene_(scene), env_(gfx::environment::day()) {
  const auto& s = scene.settings();
  if (auto it = s.find("environment"); it != s.end() && it->is_string()) {
    if (!setEnvironment(it->get<std::string>()))
      log::warn("scene ", scene.name(), ": unknown environment \"", it->get<std::string>(), "\", using day");
  }
}

bool RenderSystem::setEnvironment(const std::string& preset) {
  if (preset == "day") env_ = gfx::environment::day();
  else if (preset == "sunset") env_ = gfx::environment::sunset();
  else return false;
  return true;
}

void RenderSystem::add(MeshRenderer& m) { meshes_.push_back(&m); }
void RenderSystem::remove(MeshRenderer& m) { erase(meshes_, &m); }
void RenderSystem::add(ParticleEmitter& p) { emitters_.push_back(&p); }
void RenderSystem::remove(ParticleEmitter& p) { erase(emitters_, &p); }
void RenderSystem::add(CameraView& c) { cameras_.push_back(&c); }
void RenderSystem::remove(CameraView& c) { erase(cameras_, &c); }

CameraView* RenderSystem::mainCamera() const {
  CameraView* best = nullptr;
  // The strict comparison gives equal depths to the camera added first, in line with the stable
  // sort in draw().
  for (auto* c : cameras_)
    if (c->isActiveAndEnabled() && (!best || c->depth < best->depth)) best = c;
  return best;
}

void RenderSystem::endOfUpdates() {
  float dt = scene_.engine().time().deltaTime();
  // Indexing stays valid if a tick adds an emitter and the vector reallocates, where an iterator
  // would not.
  for (size_t i = 0; i < emitters_.size(); ++i) emitters_[i]->tick(dt);
}

void RenderSystem::draw(RenderTarget& target) {
  if (!target.renderer || !target.assets) return;
  gfx::FrameDesc& f = frame_;
  f.clearDraws();
  f.cameras.clear();
  f.viewport = target.size;
  f.setEnvironment(env_);
  // A software rasteriser spends half its frame on the shadow map, so shadows are off
  // there unless asked for; asked for, they take one tap from last frame's map.
  bool shadows = target.shadows == RenderTarget::Shadows::On ||
                 (target.shadows == RenderTarget::Shadows::Auto && !target.softwareGl);
  // Auto on a software rasteriser ends here with shadows off, On there takes the cheap branch
  // below, and Auto on a GPU keeps the environment's own shadow settings. Only the frame's sun is
  // changed, not env_.
  if (!shadows) f.sun.shadows = false;
  else if (target.softwareGl) {
    f.sun.shadowSamples = 1;
    f.sun.pipelinedShadows = true;
  }
  f.time = float(scene_.engine().time().sceneTime());
  for (auto* c : cameras_)
    if (c->isActiveAndEnabled()) f.cameras.push_back(c->toGfx());
  std::stable_sort(f.cameras.begin(), f.cameras.end(), [](auto& a, auto& b) { return a.depth < b.depth; });
  for (auto* m : meshes_) {
    if (!m->isActiveAndEnabled()) continue;
    gfx::MeshDraw d;
    d.mesh = m->meshId(*target.assets);
    if (!d.mesh) continue;
    d.material = m->material();
    // The right-hand matrix applies first: the mesh's local offset, then the object's place in the
    // world.
    d.model = m->object().worldMatrix() * m->localMatrix();
    d.castsShadow = m->castShadows;
    f.meshes.push_back(d);
  }
  // Emitters are not filtered by active state as meshes are, so particles already in a system are
  // still drawn.
  for (auto* e : emitters_)
    if (e->system()) e->system()->appendBillboards(f.billboards);
  if (target.debugOverlay && target.debugLines) target.debugLines(scene_, f.lines);
  // This assignment replaces the frame's whole UI list, so the overlay panel and text have to be
  // added after it.
  if (auto* ui = scene_.findSystem<UiSystem>()) f.ui = ui->drawList();
  if (target.debugOverlay && !target.overlayText.empty()) {
    gfx::UiRect back;
    back.pos = {8, 8};
    back.size = {330, 86};
    back.color = {0.05f, 0.07f, 0.1f, 0.72f};
    back.radius = 10;
    f.ui.add(back);
    gfx::UiText t;
    t.text = target.overlayText;
    t.pos = {20, 18};
    t.size = 18;
    t.style = gfx::FontStyle::Regular;
    t.color = {0.85f, 1.f, 0.85f, 1.f};
    f.ui.add(t);
  }
  target.renderer->render(f);
}

}  // namespace sl
