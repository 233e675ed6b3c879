// Physics components from scene files: refused fields, and bit-identical replays.
#include <cstring>

#include "physics/SceneTestUtil.hpp"

namespace sltest {
namespace {

// Feeds scene JSON to the engine through the scene fixture and checks both ends of loading: bad
// fields must be refused with a useful message, and a good scene must play out the same way each
// time. The refusal test wraps short component lists in a minimal two-level scene. The replay test
// calls rideRig twice in one fixture; each call loads the rig afresh, drives it and returns the
// final poses as a flat list of floats, which are then compared bit by bit.
class PhysicsSceneFiles : public SceneTest {
 protected:
  std::vector<float> rideRig(int frames);
};

// Takes the component objects as a comma-separated list without the enclosing brackets, which are
// added here. The list lands on Part, below a Rig that has no components, so messages can be
// checked for the full path Rig/Part, and Rig can serve as an object that is not a body.
std::string oneObject(const std::string& components) {
  return R"({"objects": [{"name": "Rig", "children": [{"name": "Part", "components": [)" + components + "]}]}]}";
}

TEST_F(PhysicsSceneFiles, BadNamesRefuseTheFileWithAClearMessage) {
  struct Case {
    const char* name;
    std::string components;
    std::vector<std::string> mentions;  // all of them in the message
  };
  // Values that are quoted in the expected mentions must be echoed with their quotes. "Locked" is
  // refused for its capital letter, and connectedBody "Rig" names an object that exists but
  // carries no Rigidbody.
  const Case cases[] = {
      {"unknown constraint",
       R"({"type": "Rigidbody", "constraints": ["freezePositionZ", "freezePositionW"]})",
       {"scenes/T.json", "Rig/Part", "Rigidbody", "constraints", "\"freezePositionW\""}},
      {"constraints not strings", R"({"type": "Rigidbody", "constraints": [3]})", {"Rigidbody", "constraints"}},
      {"unknown motion",
       R"({"type": "Rigidbody"}, {"type": "ConfigurableJoint", "yMotion": "bouncy"})",
       {"Rig/Part", "ConfigurableJoint", "yMotion", "\"bouncy\""}},
      {"unknown angular motion",
       R"({"type": "Rigidbody"}, {"type": "ConfigurableJoint", "angularZMotion": "Locked"})",
       {"ConfigurableJoint", "angularZMotion", "\"Locked\""}},
      {"unknown cylinder direction", R"({"type": "CylinderCollider", "direction": "w"})",
       {"CylinderCollider", "direction", "\"w\""}},
      {"profile of one point", R"({"type": "MeshCollider", "profile": [[0, 0]]})", {"MeshCollider", "profile"}},
      {"profile running backwards", R"({"type": "MeshCollider", "profile": [[0, 0], [-1, 0]]})",
       {"MeshCollider", "profile"}},
      {"bottom above the top", R"({"type": "MeshCollider", "profile": [[0, 0], [1, 0]], "bottom": 1})",
       {"MeshCollider", "bottom"}},
      {"connected body that is no body",
       R"({"type": "Rigidbody"}, {"type": "HingeJoint", "connectedBody": "Rig"})",
       {"HingeJoint", "connectedBody", "Rigidbody"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts empty for each case, so if a bad scene were loaded after all, the mention checks
    // below would not be met by the previous case's message.
    std::string error;
    EXPECT_FALSE(load(oneObject(c.components), &error));
    for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error << "\nlacks " << m;
  }
  // The good spellings load.
  EXPECT_TRUE(load(oneObject(R"({"type": "Rigidbody", "constraints": ["freezePosition", "freezeRotationZ"]},
                               {"type": "ConfigurableJoint", "xMotion": "free", "yMotion": "limited"},
                               {"type": "CapsuleCollider", "direction": "x"},
                               {"type": "MeshCollider", "profile": [[0, -3], [2, 1]], "bottom": -3})")))
      << engine.lastError();
}

// A small rig falling on a track: a cart with two hinged wheels and a sprung rider, a loose
// crate, on a two-piece profile track with a ramp. Twenty seconds of it.
const char* kRigScene = R"({"objects": [
  {"name": "Track", "children": [
    {"name": "Flat", "tag": "Ground", "components": [{"type": "MeshCollider",
      "profile": [[-20, 0], [10, 0]], "bottom": -3, "depth": 5, "friction": 1.0}]},
    {"name": "Ramp", "tag": "Ground", "components": [{"type": "MeshCollider",
      "profile": [[10, 0], [14, 1.2], [16, 1.2], [22, -2]], "bottom": -5, "depth": 5}]},
    {"name": "Landing", "tag": "Ground", "components": [{"type": "MeshCollider",
      "profile": [[22, -2], [200, -2]], "bottom": -6, "depth": 5}]}
  ]},
  {"name": "Cart", "position": [0, 1.5, 0], "children": [
    {"name": "body", "layer": "Motorcycle", "components": [
      {"type": "Rigidbody", "mass": 12, "neverSleep": true,
       "constraints": ["freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "BoxCollider", "size": [1.2, 0.3, 0.4], "center": [0, 0.05, 0]}]},
    {"name": "rearWheel", "position": [-0.6, -0.3, 0], "layer": "Motorcycle", "components": [
      {"type": "Rigidbody", "mass": 2, "maxAngularVelocity": 60, "neverSleep": true,
       "constraints": ["freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "CylinderCollider", "radius": 0.3, "height": 0.12, "friction": 1.3},
      {"type": "HingeJoint", "connectedBody": "Cart/body", "axis": [0, 0, 1]}]},
    {"name": "frontWheel", "position": [0.6, -0.3, 0], "layer": "Motorcycle", "components": [
      {"type": "Rigidbody", "mass": 2, "maxAngularVelocity": 60, "neverSleep": true,
       "constraints": ["freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "CylinderCollider", "radius": 0.3, "height": 0.12, "friction": 1.3},
      {"type": "HingeJoint", "connectedBody": "Cart/body", "axis": [0, 0, 1]}]},
    {"name": "rider", "position": [0, 0.55, 0], "layer": "Ragdoll", "components": [
      {"type": "Rigidbody", "mass": 6, "angularDrag": 0.5,
       "constraints": ["freezePositionZ", "freezeRotationX", "freezeRotationY"]},
      {"type": "CapsuleCollider", "radius": 0.12, "height": 0.7},
      {"type": "ConfigurableJoint", "connectedBody": "Cart/body", "anchor": [0, -0.3, 0],
       "xMotion": "limited", "yMotion": "limited", "linearLimit": 0.08,
       "positionSpring": 3000, "positionDamper": 120,
       "angularZMotion": "limited", "angularZLimit": 25, "angularSpring": 200, "angularDamper": 10}]}
  ]},
  {"name": "Crate", "position": [-4, 2, 0], "rotation": [0, 0, 20], "components": [
    {"type": "Rigidbody", "mass": 3}, {"type": "BoxCollider", "size": [0.5, 0.5, 0.5], "bounciness": 0.3}]}
]})";

// Loads the rig, applies the same torque before each of the given number of steps, and returns
// seven floats per object: position x, y, z, then rotation w, x, y, z. A load failure is recorded
// with ADD_FAILURE because the ASSERT macros need a function returning void.
std::vector<float> PhysicsSceneFiles::rideRig(int frames) {
  if (!load(kRigScene)) ADD_FAILURE() << engine.lastError();
  sl::Scene& s = engine.scene();
  // Looked up after the load in every call, since each run has to drive the wheel of its own
  // scene.
  sl::Rigidbody* rear = s.findPath("Cart/rearWheel")->get<sl::Rigidbody>();
  std::vector<float> out;
  for (int f = 0; f < frames; ++f) {
    // A negative turn about z rolls a wheel resting on the ground towards +x, which is where the
    // ramp lies.
    rear->addTorque({0, 0, -6});  // the rear wheel drives the cart forward
    steps(1);
  }
  // The order is relied on by the caller: the body fills floats 0 to 6, the rear wheel 7 to 13,
  // the front wheel 14 to 20, the rider 21 to 27 and the crate 28 to 34.
  for (const char* path : {"Cart/body", "Cart/rearWheel", "Cart/frontWheel", "Cart/rider", "Crate"}) {
    const sl::Object& o = *s.findPath(path);
    const glm::vec3 p = o.position();
    const glm::quat q = o.rotation();
    out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
  }
  return out;
}

TEST_F(PhysicsSceneFiles, TwoRunsOfTheSameSceneAreIdentical) {
  const std::vector<float> first = rideRig(1000);
  // Two wheel hinges and the rider's configurable joint. Taken after a whole ride, so it also
  // shows that none was lost on the way.
  EXPECT_EQ(physics().jointCount(), 3u);
  const std::vector<float> second = rideRig(1000);
  // Must hold before the memcmp, which reads the first run's length from both buffers.
  ASSERT_EQ(first.size(), second.size());
  // Compares bits rather than values, so even 0.0 against -0.0 counts as a difference. Anything
  // carried over from the first run that sways the solver would show up here.
  EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
  // It did ride: over the ramp onto the landing (top at y = -2), on the track plane, in one piece.
  EXPECT_GT(first[0], 30.0f);
  // x above 30 is beyond the ramp's end at 22, and y above the landing's top means the body has
  // not sunk through it.
  EXPECT_GT(first[1], -2.0f);
  // Exactly zero, because freezePositionZ must keep the body on its plane without any drift.
  EXPECT_EQ(first[2], 0.0f);
  // Parts 1 to 3 are the wheels and the rider, which start 0.67 and 0.55 from the body, so 1.0
  // leaves room for joint play but not for a lost part. The crate, part 4, is loose and left out.
  for (size_t part = 1; part < 4; ++part) {
    const glm::vec3 body(first[0], first[1], first[2]);
    const glm::vec3 p(first[part * 7], first[part * 7 + 1], first[part * 7 + 2]);
    EXPECT_LT(glm::length(p - body), 1.0f) << "part " << part;
  }
}

}  // namespace
}  // namespace sltest
