/*
 * Turns a scene object's pose and a set of plain fields into the camera the renderer draws with.
 * Enabling registers the component with the scene's RenderSystem and disabling takes it out again.
 * The renderer's camera is built afresh on each call, so changed fields or a moved object show up
 * in the next one, and picking rays go through that same conversion.
 */
#include "platform/render/CameraView.hpp"

#include "platform/core/Fields.hpp"
#include "platform/core/Math.hpp"
#include "platform/core/Object.hpp"
#include "platform/core/Scene.hpp"
#include "platform/render/RenderSystem.hpp"

namespace sl {

void CameraView::onEnable() { scene().system<RenderSystem>().add(*this); }
void CameraView::onDisable() { scene().system<RenderSystem>().remove(*this); }

gfx::Camera CameraView::toGfx() const {
  gfx::Camera c;
  c.position = object().position();
  // The renderer's cameras look along -z; ours along the object's +z.
  c.rotation = object().rotation() * angleAxis(180.f, {0, 1, 0});
  c.projection = orthographic ? gfx::Projection::Orthographic : gfx::Projection::Perspective;
  c.fovYDeg = fieldOfView;
  // orthographicSize is half the height and orthoHeight the whole: 5 becomes 10.
  c.orthoHeight = orthographicSize * 2;
  c.nearZ = nearClip;
  c.farZ = farClip;
  c.depth = depth;
  c.viewport = viewport;
  // An unknown word falls through to Sky here; checkCamera is what rejects it.
  c.clear = clear == "color" ? gfx::ClearMode::Color : clear == "depth" ? gfx::ClearMode::DepthOnly
          : clear == "nothing" ? gfx::ClearMode::Nothing : gfx::ClearMode::Sky;
  c.clearColor = clearColor.orElse(glm::vec4(0, 0, 0, 1));
  return c;
}

void CameraView::rayThrough(glm::vec2 f, float aspect, glm::vec3& origin, glm::vec3& direction) const {
  gfx::Camera c = toGfx();
  glm::mat4 inv = glm::inverse(c.proj(aspect) * c.view());
  // Window y runs down but clip y runs up, hence the flip: (0, 0) becomes (-1, 1), the top left.
  glm::vec2 ndc{f.x * 2 - 1, 1 - f.y * 2};
  glm::vec4 a = inv * glm::vec4(ndc, -1, 1);
  glm::vec4 b = inv * glm::vec4(ndc, 1, 1);
  // Dividing by w undoes the projection. The ray starts on the near plane, not at the eye, so
  // orthographic views work too.
  origin = glm::vec3(a) / a.w;
  direction = glm::normalize(glm::vec3(b) / b.w - origin);
}

namespace {
void checkCamera(const CameraView& c) {
  if (c.clear != "sky" && c.clear != "color" && c.clear != "depth" && c.clear != "nothing")
    throw SceneError("clear must be sky, color, depth or nothing, not \"" + c.clear + "\"");
  // Equal clip distances would make the projection divide by zero.
  if (c.nearClip <= 0 || c.farClip <= c.nearClip) throw SceneError("needs 0 < nearClip < farClip");
}
}  // namespace

void CameraView::describe(TypeBuilder<CameraView>& t) {
  t.field("fieldOfView", &CameraView::fieldOfView)
      .field("nearClip", &CameraView::nearClip)
      .field("farClip", &CameraView::farClip)
      .field("depth", &CameraView::depth)
      .field("clear", &CameraView::clear)
      .field("clearColor", &CameraView::clearColor)
      .field("viewport", &CameraView::viewport)
      .field("orthographic", &CameraView::orthographic)
      .field("orthographicSize", &CameraView::orthographicSize)
      .check(&checkCamera);
}

// Scene files call it "Camera".
[[maybe_unused]] static const bool sl_registered_camera = Registry::define<CameraView>("Camera", &CameraView::describe);

}  // namespace sl
