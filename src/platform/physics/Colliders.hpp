#pragma once
// Collider components: a shape with a surface on a scene object. A collider belongs to the
// Rigidbody on its object or on the nearest parent (the body is a compound of all of them);
// without one it is static track geometry. Sizes are in the object's local space: the
// object's scale (its lossy world scale) applies to them. Shapes are made when the component
// is enabled; friction, bounciness, isTrigger and the object's layer may change at any time
// and take effect at the next physics step.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.hpp"
#include "platform/core/Registry.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/PhysicsTypes.hpp"

namespace sl {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
 public:
  bool isTrigger = false;   // reports entry and exit, never pushes
  float friction = 0.6f;    // averaged with the other surface
  float bounciness = 0;     // 0..1, averaged with the other surface
  glm::vec3 center{0};      // local offset of the shape, m

  /// The enabled Rigidbody on this object or the nearest parent, or nullptr (static).
  Rigidbody* attachedRigidbody() const;
  /// The collider in the scene's physics world (null while not enabled, or a bad shape).
  phys::ColliderId colliderId() const { return id_; }

  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void onPlacementSet() override;

 protected:
  /// Fills the shape part of `d` for an object of this lossy scale; false for a bad shape.
  virtual bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const = 0;
  template <class T> static void describeSurface(TypeBuilder<T>& t);

 private:
  friend class PhysicsSystem;
  // The full description for a body (nullptr: static); false for a bad shape.
  bool makeDesc(const Rigidbody* owner, phys::ColliderDesc& d) const;

  PhysicsSystem* system_ = nullptr;
  phys::ColliderId id_;
  Rigidbody* owner_ = nullptr;  // the body it was made on; nullptr when static
  phys::Pose local_;            // placement it was made with (body frame, or world if static)
  bool failed_ = false;         // a bad shape: not tried again until enabled again
  struct Applied {
    bool isTrigger = false;
    float friction = 0, bounciness = 0;
    int layer = 0;
  } applied_;
};

class BoxCollider : public Collider {
 public:
  glm::vec3 size{1};  // full extents, m
  static void describe(TypeBuilder<BoxCollider>& t);

 protected:
  bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const override;
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;  // m; the largest axis of the scale applies
  static void describe(TypeBuilder<SphereCollider>& t);

 protected:
  bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const override;
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2;             // end to end including the caps, m
  std::string direction = "y";  // long axis: "x", "y" or "z"
  static void describe(TypeBuilder<CapsuleCollider>& t);

 protected:
  bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const override;
};

class CylinderCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 1;             // length along the axis, m
  std::string direction = "z";  // "z" is a wheel seen side-on
  static void describe(TypeBuilder<CylinderCollider>& t);

 protected:
  bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const override;
};

class ConvexHullCollider : public Collider {
 public:
  std::vector<glm::vec3> points;  // local, m (at least four, not flat)
  static void describe(TypeBuilder<ConvexHullCollider>& t);

 protected:
  bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const override;
};

/// A static track piece: the top surface polyline (x, y) in the object's local space (x not
/// decreasing), extruded `depth` metres along z centred on z = 0, closed by a flat bottom at
/// y = `bottom`. The same solid as a track slab. Or, when `triangles` is given, that triangle
/// list (three local points per triangle). Static only (not under a Rigidbody).
class MeshCollider : public Collider {
 public:
  std::vector<glm::vec2> profile;
  float bottom = -1;  // m, not above any profile point
  float depth = 4;    // m
  std::vector<glm::vec3> triangles;  // instead of the profile; rays see both faces
  static void describe(TypeBuilder<MeshCollider>& t);

 protected:
  bool shape(phys::ColliderDesc& d, const glm::vec3& scale) const override;
};

namespace physics {
/// The closed, outward-wound triangle mesh of an extruded profile (local space, unscaled):
/// vertices and three indices per triangle. Empty for fewer than two points.
void extrudeProfile(const std::vector<glm::vec2>& profile, float bottom, float depth,
                    std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices);
}  // namespace physics

}  // namespace sl
