/*
 * Turns a press that the UI reports as landing on the world into onPress calls. installWorldPress
 * hangs a handler on each scene's UiSystem; the handler casts a ray through the main camera and
 * notifies the behaviours of what it hits.
 */
#include "platform/app/WorldPress.hpp"

#include "platform/core/Engine.hpp"
#include "platform/physics/Colliders.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/render/RenderSystem.hpp"
#include "platform/ui/UiSystem.hpp"

namespace sl {
namespace {

void pressBehaviours(Object& o) {
  // Copied first: a press handler may add or remove components.
  std::vector<Behaviour*> list;
  o.getAll(list);
  for (auto* b : list)
    if (b->isActiveAndEnabled()) b->onPress();
}

void press(Scene& scene, glm::vec2 canvasPoint) {
  auto* rs = scene.findSystem<RenderSystem>();
  CameraView* cam = rs ? rs->mainCamera() : nullptr;
  auto* ui = scene.findSystem<UiSystem>();
  if (!cam || !ui) return;
  glm::vec2 size = ui->canvas().size;
  // Canvas units become a fraction of the view: (640, 360) on a 1280x720 canvas gives (0.5, 0.5).
  glm::vec2 f = canvasPoint / size;
  glm::vec3 origin, dir;
  cam->rayThrough(f, size.x / size.y, origin, dir);
  auto hit = physics::raycast(scene, origin, dir, cam->farClip);
  if (!hit || !hit->object) return;
  pressBehaviours(*hit->object);
  // A collider may sit on a child of its body's object; the comparison keeps a shared object from
  // hearing the press twice.
  if (Rigidbody* rb = hit->collider ? hit->collider->attachedRigidbody() : nullptr)
    if (&rb->object() != hit->object) pressBehaviours(rb->object());
}

}  // namespace

void installWorldPress(Engine& engine) {
  auto wire = [](Engine& e) {
    Scene* scene = &e.scene();
    scene->system<UiSystem>().onWorldPress = [scene](glm::vec2 p) { press(*scene, p); };
  };
  // The handler belongs to one scene's UiSystem, so each load needs wiring again; the direct call
  // below covers the scene already running.
  engine.sceneLoadedHooks.push_back(wire);
  wire(engine);
}

}  // namespace sl
