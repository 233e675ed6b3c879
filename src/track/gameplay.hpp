#pragma once
// The level set-up of the riding scene and its in-level buttons. At scene start it turns
// the run state into a playable level: the mode's environment and sky, the chosen bike and
// its paint, the level's track, its end point and, when one is saved, the checkpoint.
// Escape (a controller's Start) pauses and resumes; R (a controller's Y) restarts.
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "track/PaintMaterial.hpp"

namespace sl {
class UiText;
}
class SkyMaterial;

class gameplay : public sl::Behaviour {
 public:
  // Set in the scene.
  std::vector<sl::ObjectRef> levels;  // one track object per level number
  std::vector<sl::ObjectRef> Bike;    // moved to a saved checkpoint; entries 0..3
  std::vector<sl::ObjectRef> Bikes;   // one per bike model, by bikestore.bikeIndex
  sl::ObjectRef timerbn;              // shown on resume
  sl::ObjectRef Mode_1, Mode_2;       // the environments of the two modes
  sl::ObjectRef PausePanel;
  sl::ObjectRef ControlButtons;
  sl::ObjectRef coinBar1;             // hidden on resume
  sl::ObjectRef failPanel;
  sl::ObjectRef checkOk;              // "Ok" of the no-checkpoint notice
  sl::ObjectRef EndPoint;             // group B
  sl::ObjectRef EndPoint1;            // group A
  sl::ObjectRef EndPoint2;            // group C
  sl::ObjectRef checktext;            // the notice that no checkpoint has been reached
  std::vector<sl::Ref<SkyMaterial>> ChangeSky;   // mode-1 skies; entry 0 is used
  std::vector<sl::Ref<SkyMaterial>> ChangeSky1;  // mode-2 skies
  sl::Ref<sl::UiText> coins;          // the coin total after a paid continue
  std::vector<track::PaintTexture> Bike_1tex, Bike_2tex, Bike_3tex, Bike_4tex;
  sl::Ref<PaintMaterial> Bike_1, Bike_2, Bike_3, Bike_4;

  // Worked out here.
  int RandomChangeTexture = 0;   // the mode-1 sky draw (always 0)
  int RandomChangeTexture1 = 0;  // the mode-2 sky draw (always 0)

  void awake() override;
  void start() override;
  void update() override;

  /// The in-level buttons by name: "pause", "Resume", "Home", "Checkpoint", "Ok".
  void ButtonFunction(const std::string& ButtonName);
  /// Restart from the level's beginning with no fails.
  void OnRestart();
  /// Loads the garage.
  void garage();
  /// Moves the bike to the saved checkpoint.
  void OnCheckPoint();

  static void describe(sl::TypeBuilder<gameplay>& t);

 private:
  void setActive(const sl::ObjectRef& r, bool on, const char* field);
  void setSky(const std::vector<sl::Ref<SkyMaterial>>& skies, int index, const char* field);
  void paint();
  void placeEndPoint();
  sl::Object* findActiveNamed(sl::Object& root, const std::string& name);
};
