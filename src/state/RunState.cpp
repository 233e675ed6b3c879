/*
 * Resets and reports the static fields that the ride, the menus and the results share. Both
 * functions list the fields by hand, so a new one has to be added to each of them.
 */
#include "state/RunState.hpp"

#include <nlohmann/json.hpp>

#include "ads/ADManager.hpp"
#include "menus/MenuManager2.hpp"
#include "menus/bikestore.hpp"
#include "results/CoinTask.hpp"
#include "results/failcomplete.hpp"
#include "results/failcompletepanel.hpp"
#include "results/stars.hpp"
#include "riding/BikeController.hpp"
#include "track/BodyTrigger.hpp"
#include "track/CheckPointController.hpp"
#include "track/timer.hpp"

namespace runstate {

// Repeats the start values that the owning classes give their fields; nothing links the two, so a
// changed initialiser has to be changed here as well.
void reset() {
  BikeController::accelerate = false;
  BikeController::brake = false;
  BikeController::left = false;
  BikeController::right = false;
  BikeController::leftORright = false;
  BikeController::isControllable = true;  // the one field that starts true
  BikeController::crash = false;
  BikeController::crashed = false;
  BikeController::flipcount = 0;
  BodyTrigger::finish = false;
  BodyTrigger::Coinss = 0;
  BodyTrigger::coincount = 0;
  BodyTrigger::mainfail = 0;
  // Only the mirror goes to 0 here: BodyTrigger::start loads the saved total into it again.
  BodyTrigger::prefabScorer = 0;
  BodyTrigger::stars = 0;
  BodyTrigger::currentStars = 0;
  MenuManager2::LevelNo = 0;
  MenuManager2::Mode_1 = false;
  MenuManager2::Mode_2 = false;
  MenuManager2::rewardedvideo = false;
  bikestore::bikeIndex = 0;
  bikestore::Bikeclr = 0;
  timer::tmer = 0.0f;
  failcompletepanel::tmer = 0.0f;
  stars::updatedstars = 0;
  failcomplete::lvls_mode1 = false;
  failcomplete::lvls_mode2 = false;
  // Drops the reference, not the controller; the next CheckPointController::start sets it again.
  CheckPointController::Instance.reset();
  // The coin task counts within one attempt, so going back to the start also opens a new attempt.
  results::startAttempt();
}

// The last two entries are booleans that tell whether an instance exists. reset clears the first
// of these references but leaves the ad manager alone.
nlohmann::json toJson() {
  // nlohmann::json makes an object of a braced list only if each entry is a pair that begins with
  // a string; one entry of another shape would turn the whole result into an array.
  return {
      {"BikeController.accelerate", BikeController::accelerate},
      {"BikeController.brake", BikeController::brake},
      {"BikeController.left", BikeController::left},
      {"BikeController.right", BikeController::right},
      {"BikeController.leftORright", BikeController::leftORright},
      {"BikeController.isControllable", BikeController::isControllable},
      {"BikeController.crash", BikeController::crash},
      {"BikeController.crashed", BikeController::crashed},
      {"BikeController.flipcount", BikeController::flipcount},
      {"BodyTrigger.finish", BodyTrigger::finish},
      {"BodyTrigger.Coinss", BodyTrigger::Coinss},
      {"BodyTrigger.coincount", BodyTrigger::coincount},
      {"BodyTrigger.mainfail", BodyTrigger::mainfail},
      {"BodyTrigger.prefabScorer", BodyTrigger::prefabScorer},
      {"BodyTrigger.stars", BodyTrigger::stars},
      {"BodyTrigger.currentStars", BodyTrigger::currentStars},
      {"MenuManager2.LevelNo", MenuManager2::LevelNo},
      {"MenuManager2.Mode_1", MenuManager2::Mode_1},
      {"MenuManager2.Mode_2", MenuManager2::Mode_2},
      {"MenuManager2.rewardedvideo", MenuManager2::rewardedvideo},
      {"bikestore.bikeIndex", bikestore::bikeIndex},
      {"bikestore.Bikeclr", bikestore::Bikeclr},
      {"timer.tmer", timer::tmer},
      {"failcompletepanel.tmer", failcompletepanel::tmer},
      {"stars.updatedstars", stars::updatedstars},
      {"failcomplete.lvls_mode1", failcomplete::lvls_mode1},
      {"failcomplete.lvls_mode2", failcomplete::lvls_mode2},
      {"CheckPointController.Instance", CheckPointController::Instance.lock() != nullptr},
      {"ADManager.Instance", ADManager::Instance() != nullptr},
  };
}

}  // namespace runstate
