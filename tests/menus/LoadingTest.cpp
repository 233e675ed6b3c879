// The loading panel's wait and the volume slider.
#include "menus/MenuFixture.hpp"

#include "menus/loading.hpp"
#include "platform/audio/SoundPlayer.hpp"
#include "platform/ui/UiSlider.hpp"

namespace menutest {
namespace {

class Loading : public MenuTest {};

TEST_F(Loading, ThePanelLoadsItsScene37SecondsAfterItIsShownEvenWhenPaused) {
  store().setInt("GarageScene", 1);
  open("Main");
  // A nearly stopped clock stands in for a paused game. If the panel left the scale at 0.01, 228
  // frames would add about 0.04 s and the load would not come.
  engine().time().setTimeScale(0.01f);
  frame();
  object("P5").setActive(true);
  // Checked with no frame in between, so the scale must go back to 1 inside setActive itself.
  EXPECT_EQ(engine().time().timeScale(), 1.0f);
  EXPECT_FALSE(shown("Sbar"));
  // 216 frames is 3.6 s, just short of the wait; the 12 frames that follow bring it to 3.8 s, just
  // past it.
  frame(int(3.6 * 60));
  EXPECT_EQ(engine().scene().name(), "Main");
  frame(int(0.2 * 60));
  EXPECT_EQ(engine().scene().name(), "GamePlay");
}

TEST_F(Loading, HidingThePanelStopsTheWaitAndShowingItAgainStartsAfresh) {
  open("Main");
  object("P5").setActive(true);
  frame(3 * 60);
  object("P5").setActive(false);
  // Five seconds have now gone by since the first showing, so a wait that ran on while hidden
  // would have loaded GamePlay.
  frame(2 * 60);
  EXPECT_EQ(engine().scene().name(), "Main");
  object("P5").setActive(true);
  // Together with the earlier 3 s this makes 6 s on show, so staying in Main proves the first
  // stretch was dropped.
  frame(3 * 60);
  EXPECT_EQ(engine().scene().name(), "Main");
  frame(int(0.8 * 60));
  EXPECT_EQ(engine().scene().name(), "GamePlay");
}

TEST_F(Loading, TheSliderSetsThePlayersVolumeEveryFrame) {
  // The player starts at 1 and the slider at 0.7, so reading 0.7 after the first frame shows that
  // the slider's value won.
  assets().write("scenes/Volume.json", R"({"objects": [
    {"name": "Music", "components": [{"type": "SoundPlayer", "clip": "music", "volume": 1}]},
    {"name": "Slider", "components": [{"type": "UiElement", "size": [300, 40]}, {"type": "UiSlider", "value": 0.7}]},
    {"name": "Link", "components": [{"type": "tesat", "sound": "Slider", "asorc": "Music"}]}]})");
  open("Volume");
  auto* music = object("Music").get<sl::SoundPlayer>();
  EXPECT_NEAR(music->getVolume(), 0.7f, 1e-6f);
  object("Slider").get<sl::UiSlider>()->setValue(0.0f);
  frame();
  EXPECT_EQ(music->getVolume(), 0.0f);
  music->setVolume(1.0f);  // other code: lasts until the next frame
  frame();
  EXPECT_EQ(music->getVolume(), 0.0f);
}

}  // namespace
}  // namespace menutest
