/*
 * Runs the garage screen: a button's name picks a branch, which changes the bike on show, the
 * panels, the coins or the saved purchases. Coins live in BodyTrigger::prefabScorer while the
 * scene runs; start() loads them and each purchase or reward writes them back through saveCoins().
 * An offer only records coinindx and asks for the video; update() pays once
 * MenuManager2::rewardedvideo is raised. The private i is the bike on show, while the static
 * bikeIndex is the one to ride and moves only to the free bike or an owned one.
 */
#include "menus/bikestore.hpp"

#include "ads/ADManager.hpp"
#include "menus/MenuManager2.hpp"
#include "menus/MenuRules.hpp"
#include "menus/SceneRefs.hpp"
#include "platform/core/Fields.hpp"
#include "platform/store/KeyValueStore.hpp"
#include "platform/ui/UiText.hpp"
#include "state/SavedKeys.hpp"
#include "track/BodyTrigger.hpp"

namespace {

struct BikeForSale {
  const char* button;
  int price;
};
// Entry k sells bike model k + 1. The position is the k that buyBike() uses for the saved key and
// the buy button, so the order matters.
constexpr BikeForSale kBikes[3] = {{"Lock1", 2000}, {"Lock2", 5000}, {"Lock3", 7000}};

// Only asks for the video and pays nothing itself. Without an ADManager the press has no effect
// beyond the coinindx its caller has set.
void showRewarded() {
  if (ADManager* ads = ADManager::Instance()) ads->ShowRewarded();
}

}  // namespace

void bikestore::panel(int n, bool on) { menus::setActive(*this, Panels, n, on, "Panels"); }

// A key that was never saved reads 0, so it counts as not owned.
bool bikestore::owned(const std::string& key) const { return store().getInt(key, 0) == 1; }

void bikestore::showCoins() {
  if (auto* t = sl::live(coins)) t->setText(std::to_string(BodyTrigger::prefabScorer));
  else menus::warn(*this, "coins is not set or is gone");
}

// Callers change prefabScorer first; the store and the label then both take that one number.
void bikestore::saveCoins() {
  store().setInt(keys::TotalScore, BodyTrigger::prefabScorer);
  showCoins();
}

void bikestore::start() {
  time().setTimeScale(1.0f);
  // "select" rides straight from the garage only on the first visit.
  menus::setActive(*this, SelectBtn, store().getInt(keys::GarageScene, 0) != 1, "SelectBtn");
  // Written after the read above; the other way round, the first visit would hide the button too.
  store().setInt(keys::GarageScene, 1);
  // Entering the garage puts the ride back to the free bike, in line with i, which starts at 0.
  bikeIndex = 0;
  menus::setActive(*this, Bikespe, 0, true, "Bikespe");
  BodyTrigger::prefabScorer = store().getInt(keys::TotalScore, 0);
  showCoins();
  for (int n = 1; n <= 12; ++n)
    if (owned(keys::colourBought(n))) menus::setActive(*this, BikeColorLock, n - 1, false, "BikeColorLock");
}

// The amount follows coinindx as it stands when the flag is seen: after "coin2" it is 1, which
// adds 3000.
void bikestore::update() {
  if (!MenuManager2::rewardedvideo) return;
  // Two videos finished before the garage ran are one raised flag: credited once.
  if (const int amount = menus::rewardFor(coinindx); amount > 0) {
    BodyTrigger::prefabScorer += amount;
    saveCoins();
  }
  // Lowered even when the index pays nothing; left up, the flag would pay again on every frame.
  MenuManager2::rewardedvideo = false;
}

// Steps from bike i to i + 1, and needs i below 3, which StoreFunction() checks. Lock overlay k
// belongs to bike k + 1, so from i = 1 it asks for bikeBought(2), uses overlay 1 and shows
// Bikes[2]. A locked bike can be looked at but leaves bikeIndex alone.
void bikestore::browseRight() {
  for (int k = 0; k < 3; ++k) menus::setActive(*this, Bikelocks, k, false, "Bikelocks");
  if (owned(keys::bikeBought(i + 1))) {
    menus::setActive(*this, Bikelocks, i, false, "Bikelocks");
    for (int k = 0; k < 4; ++k) menus::setActive(*this, Bikespe, k, k == i + 1, "Bikespe");
    bikeIndex = i + 1;
  } else {
    menus::setActive(*this, Bikelocks, i, true, "Bikelocks");
    for (int k = 0; k < 4; ++k) menus::setActive(*this, Bikespe, k, false, "Bikespe");
  }
  menus::setActive(*this, Specifcations, i, false, "Specifcations");
  menus::setActive(*this, Specifcations, i + 1, true, "Specifcations");
  menus::setActive(*this, Bikes, i, false, "Bikes");
  menus::setActive(*this, Bikes, i + 1, true, "Bikes");
  // Moved last, because the indexes above count from the bike being left.
  ++i;
}

void bikestore::browseLeft() {
  if (i == 0) {
    bikeIndex = 0;
    for (int k = 0; k < 3; ++k) menus::setActive(*this, Bikelocks, k, false, "Bikelocks");
    return;
  }
  for (int k = 0; k < 3; ++k) menus::setActive(*this, Bikelocks, k, false, "Bikelocks");
  for (int k = 0; k < 4; ++k) menus::setActive(*this, Bikespe, k, false, "Bikespe");
  // The free bike has neither lock nor saved key, and i - 2 would be -1 here, so it gets its own
  // branch.
  if (i == 1) {
    menus::setActive(*this, Bikespe, 0, true, "Bikespe");
    bikeIndex = 0;
  } else if (owned(keys::bikeBought(i - 1))) {
    menus::setActive(*this, Bikelocks, i - 2, false, "Bikelocks");
    menus::setActive(*this, Bikespe, i - 1, true, "Bikespe");
    bikeIndex = i - 1;
  } else {
    // Overlay i - 2 belongs to bike i - 1: from i = 3 the locked bike 2 gets overlay 1.
    menus::setActive(*this, Bikelocks, i - 2, true, "Bikelocks");
  }
  menus::setActive(*this, Specifcations, i, false, "Specifcations");
  menus::setActive(*this, Specifcations, i - 1, true, "Specifcations");
  menus::setActive(*this, Bikes, i, false, "Bikes");
  menus::setActive(*this, Bikes, i - 1, true, "Bikes");
  --i;
}

void bikestore::StoreFunction(const std::string& Button) {
  // "Right" on the last bike does nothing, which together with the i == 0 exit of browseLeft()
  // keeps i within 0..3.
  if (Button == "Right" && i != 3) browseRight();
  else if (Button == "Left") browseLeft();

  if (Button == "BackToMainPanel") {
    panel(0, true);
    panel(1, false);
  }
  // Leaves bikeIndex as browsing set it, so a locked bike on show does not become the ride.
  if (Button == "select") engine().loadScene("GamePlay");
  if (Button == "BackToMainMenu") {
    // The bike on show rides, if it is owned; a locked one leaves the last owned choice.
    if (menus::activeAt(*this, Bikes, 0, "Bikes")) bikeIndex = 0;
    else if (menus::activeAt(*this, Bikes, 1, "Bikes") && owned(keys::bikeBought(1))) bikeIndex = 1;
    else if (menus::activeAt(*this, Bikes, 2, "Bikes") && owned(keys::bikeBought(2))) bikeIndex = 2;
    else if (menus::activeAt(*this, Bikes, 3, "Bikes") && owned(keys::bikeBought(3))) bikeIndex = 3;
    engine().loadScene("Main");
  }
}

// "B2_3" gives b = 2 and c = 3: the material Bike_2 takes Bike_2tex[2], and Bikeclr becomes 4 * (2
// - 1) + 3 = 7. Names of another shape or with digits outside 1..4 are ignored.
void bikestore::BikeBodyFunction(const std::string& Button) {
  if (Button.size() != 4 || Button[0] != 'B' || Button[2] != '_') return;
  const int b = Button[1] - '0', c = Button[3] - '0';
  if (b < 1 || b > 4 || c < 1 || c > 4) return;
  const sl::Ref<PaintMaterial>* mats[] = {&Bike_1, &Bike_2, &Bike_3, &Bike_4};
  const std::vector<track::PaintTexture>* texs[] = {&Bike_1tex, &Bike_2tex, &Bike_3tex, &Bike_4tex};
  const std::string name = "Bike_" + std::to_string(b);
  PaintMaterial* m = sl::live(*mats[b - 1]);
  if (!m) menus::warn(*this, name + " is not set or is gone");
  else if (size_t(c - 1) >= texs[b - 1]->size()) menus::warn(*this, name + "tex[" + std::to_string(c - 1) + "] is missing");
  else m->setMainTexture((*texs[b - 1])[size_t(c - 1)]);
  // Recorded even when the material or texture is missing; only the repaint on show is skipped
  // then.
  Bikeclr = menus::paintNumber(b, c);
}

void bikestore::BikeSpec(const std::string& button) {
  // Nine letters and one digit: the exact length keeps "colorLock12" from being read as 1.
  if (button.size() != 10 || button.rfind("colorLock", 0) != 0) return;
  const int n = button[9] - '0';
  if (n < 1 || n > 4) return;
  panel(1, true);
  // The colour panels start at 2, so "colorLock2" opens panel 3 inside frame 1 and the loop below
  // closes 2, 4 and 5.
  panel(n + 1, true);
  panel(0, false);
  for (int p = 2; p <= 5; ++p)
    if (p != n + 1) panel(p, false);
  panel(6, false);
  panel(7, false);
}

// k is the lock's index 0..2, one less than the bike's model number. A bike already bought or too
// dear is refused with panel 7 and nothing is charged; having exactly the price is enough and
// leaves 0 coins.
void bikestore::buyBike(int k, int price) {
  const std::string key = keys::bikeBought(k + 1);
  if (store().getInt(key, 0) != 0 || BodyTrigger::prefabScorer < price) {
    panel(7, true);
    return;
  }
  BodyTrigger::prefabScorer -= price;
  panel(6, true);
  menus::setActive(*this, LockBtns, k, false, "LockBtns");
  menus::setActive(*this, Bikespe, k + 1, true, "Bikespe");
  saveCoins();
  // From here on owned() is true for this bike, and the test at the top refuses a second sale.
  store().setInt(key, 1);
}

// Expects n in 1..12, as colourPrice() gives 0 for anything else. "clr6" costs 300 and hides
// overlay 5.
void bikestore::buyColour(int n) {
  const std::string key = keys::colourBought(n);
  const int price = menus::colourPrice(n);
  if (store().getInt(key, 0) != 0 || BodyTrigger::prefabScorer < price) {
    panel(7, true);
    return;
  }
  BodyTrigger::prefabScorer -= price;
  saveCoins();
  store().setInt(key, 1);
  menus::setActive(*this, BikeColorLock, n - 1, false, "BikeColorLock");
}

void bikestore::BuySystem(const std::string& button) {
  if (button == "failpurchaseclose") {
    panel(7, false);
    // Back to the paint shop a refused colour came from; a refused bike leaves the garage
    // panel alone rather than opening the paint shop over it.
    if (!menus::activeAt(*this, Panels, 0, "Panels")) panel(1, true);
  }
  if (button == "failpurchaseclose2") {
    panel(8, false);
    panel(0, true);
  }
  if (button == "purchaseOK") {
    panel(0, true);
    panel(6, false);
  }
  // Names are compared whole, so "clr1" cannot match "clr12" and an unknown button falls through
  // without effect.
  for (int k = 0; k < 3; ++k)
    if (button == kBikes[k].button) buyBike(k, kBikes[k].price);
  for (int n = 1; n <= 12; ++n)
    if (button == "clr" + std::to_string(n)) buyColour(n);
  for (int o = 0; o < 3; ++o) {
    const std::string name = "coin" + std::to_string(o + 1);
    if (button != name) continue;
    // Set before the video is asked for, since update() picks the reward by it.
    coinindx = o;
    // The three names built here are all known to offerThreshold(), so the optional holds a value.
    // For "coin2", 2999 coins open the refusal in panel 8 and 3000 ask for the video.
    if (BodyTrigger::prefabScorer < *menus::offerThreshold(name)) {
      panel(0, false);
      panel(8, true);
      continue;
    }
    showRewarded();
  }
  // This offer asks for no minimum of coins; index 3 pays 250.
  if (button == "ADBtn1") {
    coinindx = 3;
    showRewarded();
  }
}

void bikestore::describe(sl::TypeBuilder<bikestore>& t) {
  t.field("Panels", &bikestore::Panels)
      .field("Bikes", &bikestore::Bikes)
      .field("Specifcations", &bikestore::Specifcations)
      .field("Bikespe", &bikestore::Bikespe)
      .field("Bikelocks", &bikestore::Bikelocks)
      .field("LockBtns", &bikestore::LockBtns)
      .field("BikeColorLock", &bikestore::BikeColorLock)
      .field("Bike_1tex", &bikestore::Bike_1tex)
      .field("Bike_2tex", &bikestore::Bike_2tex)
      .field("Bike_3tex", &bikestore::Bike_3tex)
      .field("Bike_4tex", &bikestore::Bike_4tex)
      .field("Bike_1", &bikestore::Bike_1)
      .field("Bike_2", &bikestore::Bike_2)
      .field("Bike_3", &bikestore::Bike_3)
      .field("Bike_4", &bikestore::Bike_4)
      .field("coins", &bikestore::coins)
      .field("SelectBtn", &bikestore::SelectBtn)
      .field("coinindx", &bikestore::coinindx)
      .method("StoreFunction", &bikestore::StoreFunction)
      .method("BikeBodyFunction", &bikestore::BikeBodyFunction)
      .method("BikeSpec", &bikestore::BikeSpec)
      .method("BuySystem", &bikestore::BuySystem);
}

SL_REGISTER(bikestore);
