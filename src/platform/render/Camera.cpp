#include "platform/render/Camera.hpp"

#include <glm/gtc/matrix_transform.hpp>

namespace sl::gfx {

Camera Camera::lookAt(const glm::vec3& eye, const glm::vec3& target, const glm::vec3& up) {
  Camera c;
  c.position = eye;
  // quatLookAt returns the rotation whose -z points along the direction, as views want.
  c.rotation = glm::quatLookAt(glm::normalize(target - eye), up);
  return c;
}

glm::mat4 Camera::view() const {
  return glm::mat4_cast(glm::conjugate(rotation)) * glm::translate(glm::mat4(1.0f), -position);
}

glm::mat4 Camera::proj(float aspect) const {
  if (projection == Projection::Orthographic) {
    const float h = orthoHeight * 0.5f;
    return glm::ortho(-h * aspect, h * aspect, -h, h, nearZ, farZ);
  }
  return glm::perspective(glm::radians(fovYDeg), aspect, nearZ, farZ);
}

}  // namespace sl::gfx
