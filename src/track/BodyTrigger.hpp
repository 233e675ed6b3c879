#pragma once
// The rider's body trigger: what the rider's body touches becomes the ride's events.
// Coins, checkpoints, hurdles, track animations and props by the other object's tag; an
// untagged object is a fail (three end the attempt); the finish ends control and plays the
// end camera and fireworks of the level's end-point group, then the complete panel.
#include <cstdint>
#include <vector>

#include "platform/audio/ClipRef.hpp"
#include "platform/core/Behaviour.hpp"
#include "platform/render/RenderTypes.hpp"

namespace sl {
class SoundPlayer;
class UiText;
}  // namespace sl
class PaintMaterial;

class BodyTrigger : public sl::Behaviour {
 public:
  static inline bool finish = false;          // the rider reached the finish in this scene
  static inline int32_t Coinss = 0;           // coins of the current attempt, 50 per coin
  static inline int32_t coincount = 0;        // coins picked up since the program started; never cleared
  static inline int32_t mainfail = 0;         // fails of the current attempt; three end it
  static inline int32_t prefabScorer = 0;     // the coin total, mirror of the saved "TotalScore"; may go below 0
  static inline int32_t stars = 0;            // star count to be saved
  static inline int32_t currentStars = 0;     // copy of stars taken after the finish, saved as "TotalStars"

  // Set in the scene.
  sl::ClipRef bonesCrackSound, hitSound, oohCrowdSound;  // played together at the end of an attempt
  sl::Ref<sl::SoundPlayer> CoinSound;                    // plays on every coin
  std::vector<sl::gfx::Material> oldmaterial = std::vector<sl::gfx::Material>(4);  // a touched hurdle's material
  sl::Ref<PaintMaterial> change;                         // the material a touched hurdle gets
  sl::Ref<sl::UiText> mainfailtxt;                       // "2/3"
  sl::ObjectRef CoinSound1;                              // coin pick-up effect
  sl::ObjectRef BikeSound;                               // carries the engine's sound player
  sl::ObjectRef barrel1, barrel2, barrel3, barrel4;      // props of the tags "anim1".."anim4"
  sl::ObjectRef Bike;                                    // carries the bike body's rigid body
  sl::ObjectRef fire;                                    // shown by the tag "fire"
  sl::ObjectRef firework, endcam;                        // end-point group B
  sl::ObjectRef firework1, endcam1;                      // group A
  sl::ObjectRef endcam3;                                 // group C
  sl::ObjectRef Maincam;
  sl::ObjectRef failPanel, completePanel1;
  sl::ObjectRef timer;
  sl::ObjectRef coinBar, starBar;
  sl::ObjectRef failchance;
  sl::ObjectRef ControlButtons;

  // Worked out here.
  sl::SoundPlayer* bonesCrackSC = nullptr;
  sl::SoundPlayer* hitSC = nullptr;
  sl::SoundPlayer* oohCrowdSC = nullptr;
  bool hurcol = false;  // a hurdle was touched less than 0.5 s ago

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter(sl::Collider& other) override;
  void onTriggerExit(sl::Collider& other) override;

  static void describe(sl::TypeBuilder<BodyTrigger>& t);

 private:
  void finishSequence();
  void hurdleContact(sl::Object& other);
  void failCount();
  void ignoreOwnColliders();
  void show(const sl::ObjectRef& r, bool on, const char* field);
  void animateFirstChild(sl::Object& other);
  sl::Routine completecall();
  sl::Routine hurdlecollidecall();
};
