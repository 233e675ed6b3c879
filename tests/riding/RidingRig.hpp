/*
 * Builds a complete small bike scene from a JSON template and hands tests direct pointers to its
 * parts. The constructor resets the run state, fills in the template's two placeholders, loads the
 * scene and runs one frame before looking up the components. Tests then drive the rig with frames
 * or turnTo and read the results from those pointers. The run state is shared by the whole
 * program, so it is reset again when the rig goes away.
 */
#pragma once
// A small riding scene for the bike's rules: a floating bike body (no gravity), two
// wheels, a pelvis on a hip joint, the flip bursts, an engine sound, a follow camera.
#include <filesystem>
#include <string>

#include "core/TempAssets.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Engine.hpp"
#include "platform/physics/Joints.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/ParticleEmitter.hpp"
#include "riding/BikeController.hpp"
#include "riding/MenuManager.hpp"
#include "riding/SmoothFollow.hpp"
#include "state/RunState.hpp"

namespace sltest {

// GROUND and MOBILE are placeholders that the RidingRig constructor replaces, so the text is not
// valid JSON until then. The body can move and pitch only in the x-y plane. The wheels are fixed
// in place and can only spin about z, which keeps the rear wheel's distance to the slab constant.
// Object names here must match the paths used in the constructor.
inline const char* kRigScene = R"({"objects": [GROUND
  {"name": "backflip particle", "components": [{"type": "ParticleEmitter", "preset": "flipBurst"}]},
  {"name": "frontflip particle", "components": [{"type": "ParticleEmitter", "preset": "flipBurst"}]},
  {"name": "Main Camera", "tag": "MainCamera", "position": [0, 3, 10], "rotation": [0, 180, 0],
   "components": [{"type": "SmoothFollow", "BikeCameras": ["/Bike/body"]}]},
  {"name": "Bike", "components": [{"type": "BikeController", "body": "Bike/body", "rearWheel": "Bike/rearWheel",
      "frontWheel": "Bike/frontWheel", "hips": "Bike/pelvis", "leftHand": "Bike/hand", "dirt": "Bike/dirt", "Mobile": MOBILE,
      "leanBackwardTargetPosition": [-0.2, 0, 0], "leanForwardTargetPosition": [0.2, 0, 0], "midPosition": [0, 0, 0]}],
   "children": [
    {"name": "body", "layer": "Motorcycle", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody", "mass": 10, "useGravity": false, "angularDrag": 0,
       "constraints": ["freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "BoxCollider", "size": [1, 0.4, 0.3]},
      {"type": "SoundPlayer", "clip": "engine"}]},
    {"name": "rearWheel", "layer": "Motorcycle", "position": [-0.7, 0.4, 0], "components": [
      {"type": "Rigidbody", "mass": 2, "useGravity": false, "angularDrag": 0,
       "constraints": ["freezePositionX", "freezePositionY", "freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "CylinderCollider", "radius": 0.35, "height": 0.15}]},
    {"name": "frontWheel", "layer": "Motorcycle", "position": [0.7, 0.4, 0], "components": [
      {"type": "Rigidbody", "mass": 2, "useGravity": false,
       "constraints": ["freezePositionX", "freezePositionY", "freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "CylinderCollider", "radius": 0.35, "height": 0.15}]},
    {"name": "pelvis", "layer": "Ragdoll", "position": [0, 1.5, 0], "components": [
      {"type": "Rigidbody", "mass": 1, "useGravity": false},
      {"type": "BoxCollider", "size": [0.2, 0.2, 0.2]},
      {"type": "ConfigurableJoint", "connectedBody": "Bike/body", "xMotion": "limited", "yMotion": "limited", "linearLimit": 0.3,
       "positionSpring": 500, "positionDamper": 20}]},
    {"name": "hand", "layer": "Ragdoll", "position": [0.4, 1.4, 0], "components": [
      {"type": "Rigidbody", "mass": 0.5, "useGravity": false},
      {"type": "SphereCollider", "radius": 0.05},
      {"type": "HingeJoint", "connectedBody": "Bike/body"}]},
    {"name": "dirt", "components": [{"type": "ParticleEmitter", "preset": "dirt"}]}
  ]}
]})";

/// What lies under the rig's rear wheel: nothing, or a slab 0.38 m below its centre (inside
/// the 0.4 m ground probe, clear of the tyre) with this tag.
struct Under {
  // The default, false, leaves the wheels over empty space, and the tag is then ignored.
  bool slab = false;
  // Pasted into the JSON without escaping, so it must not contain quotes or backslashes.
  const char* tag = "";
};

class RidingRig {
 public:
  explicit RidingRig(bool mobile = true, Under under = {}) : engine(sl::EngineConfig{assets.root()}) {
    runstate::reset();
    std::string text = kRigScene;
    // Only the first match is replaced, and the search is case-sensitive, so the "Mobile" key just
    // before it is not touched.
    text.replace(text.find("MOBILE"), 6, mobile ? "true" : "false");
    // The slab's top is at -0.48 + 0.5 = 0.02. The rear wheel's centre is at 0.4 and its radius is
    // 0.35, so the top lies 0.38 below the centre and 0.03 below the tyre. The trailing comma
    // belongs to the slab text, so the object list stays valid when there is no slab.
    std::string slab = under.slab ? std::string(R"({"name": "Slab", "tag": ")") + under.tag +
                                        R"(", "position": [0, -0.48, 0], "components": [
                                        {"type": "BoxCollider", "size": [6, 1, 2]}]},)"
                                  : "";
    text.replace(text.find("GROUND"), 6, slab);
    assets.write("scenes/Rig.json", text);
    // A constructor can't use the ASSERT macros, which need a plain void function, so a failed
    // load is thrown with the engine's own message.
    if (!engine.loadSceneNow("Rig")) throw std::runtime_error(engine.lastError());
    engine.frame(kDt);  // starts run
    // These pointers are borrowed from the loaded scene. Loading another scene through engine
    // would leave them pointing at the old one's components.
    bike = engine.scene().find("Bike")->get<BikeController>();
    body = obj("Bike/body")->get<sl::Rigidbody>();
    rear = obj("Bike/rearWheel")->get<sl::Rigidbody>();
    hips = obj("Bike/pelvis")->get<sl::ConfigurableJoint>();
    back = engine.scene().find("backflip particle")->get<sl::ParticleEmitter>();
    front = engine.scene().find("frontflip particle")->get<sl::ParticleEmitter>();
    sound = obj("Bike/body")->get<sl::SoundPlayer>();
  }
  ~RidingRig() { runstate::reset(); }

  sl::Object* obj(const char* path) { return engine.scene().findPath(path); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.frame(kDt);
  }
  /// Turns the bike body to a z angle (degrees) and runs one frame.
  void turnTo(float z) {
    // Sets the angle outright instead of adding to it, and clears the spin so that motion left
    // from earlier frames does not carry the body past z during the frame that follows.
    obj("Bike/body")->setRotation(sl::quatFromEuler({0, 0, z}));
    body->setAngularVelocity({0, 0, 0});
    engine.frame(kDt);
  }

  static constexpr double kDt = 1.0 / 60.0;
  TempAssets assets;
  // Declared after assets because it is built from that folder's root; it is also destroyed first,
  // while the assets object still exists.
  sl::Engine engine;
  BikeController* bike = nullptr;
  sl::Rigidbody* body = nullptr;
  sl::Rigidbody* rear = nullptr;
  sl::ConfigurableJoint* hips = nullptr;
  sl::ParticleEmitter* back = nullptr;
  sl::ParticleEmitter* front = nullptr;
  sl::SoundPlayer* sound = nullptr;
};

}  // namespace sltest
