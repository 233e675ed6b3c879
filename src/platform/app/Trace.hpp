#pragma once
// --trace NAME: prints "trace T X Y Z VX VY VZ RZ" every 0.1 s of game time for the
// named active object (world position, velocity of its rigid body, z rotation in degrees).
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace sl {

class Engine;
class Object;

class Tracer {
 public:
  explicit Tracer(std::string name) : name_(std::move(name)) {}
  /// Prints a line if 0.1 s of game time has passed since the last one.
  void sample(Engine& engine);
  /// How an object's velocity is read (the physics layer sets it; zero otherwise).
  static inline std::function<glm::vec3(Object&)> velocityOf;

 private:
  std::string name_;
  double next_ = 0;
  const void* scene_ = nullptr;
};

}  // namespace sl
