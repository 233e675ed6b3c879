// The garage: browsing and the ride's bike, the first-visit select button, paints, bike and
// colour purchases, coin offers and the credit of finished rewarded videos.
#include "menus/MenuFixture.hpp"

#include "menus/MenuManager2.hpp"
#include "menus/MenuRules.hpp"
#include "menus/bikestore.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/ui/UiText.hpp"
#include "track/BodyTrigger.hpp"

namespace menutest {
namespace {

// Runs the garage through the names its buttons send and checks the bike on show, the coins and
// the saved purchases. Two indices must be kept apart: the bike on show changes with each step of
// browsing, while bikestore::bikeIndex, the ride's bike, follows it onto owned bikes alone. Coins
// live both in BodyTrigger::prefabScorer and under TotalScore, and a purchase has to change the
// two together. Video rewards arrive in two parts: an offer sets coinindx, and a later frame that
// finds MenuManager2::rewardedvideo set pays by that index and clears the flag.
class Garage : public MenuTest {
 protected:
  bikestore& shop() { return *object("Store").get<bikestore>(); }
  void browse(const std::string& name) { shop().StoreFunction(name); }
  void buy(const std::string& name) { shop().BuySystem(name); }
  std::string coinText() { return object("Coins").get<sl::UiText>()->text; }
  // An empty part means that nothing of the kind is visible. Locks are numbered one below their
  // bike, since bike 0 has none: "Bike1 | Lock0 | " is the second bike, locked and unmarked.
  std::string view() {  // the bike on show, its lock and its mark
    return shownPanels("Bike", 4) + " | " + shownPanels("Lock", 3) + " | " + shownPanels("Mark", 4);
  }
};

TEST_F(Garage, StartLoadsTheCoinsMarksTheVisitAndShowsSelectOnlyTheFirstTime) {
  store().setInt("TotalScore", 320);
  // The index is static, so a value from an earlier visit would survive; starting the garage must
  // put it back to the first bike.
  bikestore::bikeIndex = 3;
  open("Garage");
  EXPECT_EQ(coinText(), "320");
  EXPECT_EQ(BodyTrigger::prefabScorer, 320);
  EXPECT_EQ(bikestore::bikeIndex, 0);
  EXPECT_TRUE(shown("Select"));
  EXPECT_TRUE(shown("Mark0"));
  EXPECT_EQ(store().getInt("GarageScene", 0), 1);
  // The first visit stored GarageScene, and the second start reads it and hides the button.
  open("Garage");
  EXPECT_FALSE(shown("Select"));
}

TEST_F(Garage, AColourKeyOfOneOpensItsLockAndAnyOtherValueNone) {
  // Colour key n belongs to lock n - 1: c5 opens C4. The 2 under c6 leaves C5 shut, since just the
  // value one counts as bought.
  store().setInt("c5", 1);
  store().setInt("c6", 2);
  open("Garage");
  EXPECT_FALSE(shown("C4"));
  EXPECT_TRUE(shown("C5"));
  EXPECT_EQ(coinText(), "0");
}

TEST_F(Garage, BrowsingKeepsTheLastOwnedBikeOnShowAsTheRidesBike) {
  store().setInt("u2", 1);
  open("Garage");
  browse("Right");
  EXPECT_EQ(view(), "Bike1 | Lock0 | ");
  // Bike 1 is locked, so the ride keeps bike 0 although another bike is on show.
  EXPECT_EQ(bikestore::bikeIndex, 0);
  browse("Right");
  EXPECT_EQ(view(), "Bike2 |  | Mark2");
  EXPECT_EQ(bikestore::bikeIndex, 2);
  browse("Right");
  EXPECT_EQ(view(), "Bike3 | Lock2 | ");
  EXPECT_EQ(bikestore::bikeIndex, 2);
  browse("Right");  // the last bike: nothing
  EXPECT_EQ(view(), "Bike3 | Lock2 | ");
  EXPECT_EQ(shownPanels("Spec", 4), "Spec3");
  browse("Left");
  EXPECT_EQ(view(), "Bike2 |  | Mark2");
  browse("Left");
  EXPECT_EQ(view(), "Bike1 | Lock0 | ");
  // Going back over a locked bike does not undo the choice: bike 2 was the last owned one passed.
  EXPECT_EQ(bikestore::bikeIndex, 2);
  browse("Left");
  EXPECT_EQ(view(), "Bike0 |  | Mark0");
  EXPECT_EQ(bikestore::bikeIndex, 0);
}

TEST_F(Garage, LeftOnTheFirstBikeOnlyHidesTheLocks) {
  open("Garage");
  // The lock and the index are put out of step by hand, so that pressing Left with no bike further
  // left has something to correct.
  object("Lock1").setActive(true);
  bikestore::bikeIndex = 2;
  browse("Left");
  EXPECT_EQ(view(), "Bike0 |  | Mark0");
  EXPECT_EQ(bikestore::bikeIndex, 0);
}

TEST_F(Garage, SelectAndBackToMainMenuOnALockedBikeKeepTheLastOwnedOne) {
  store().setInt("u1", 1);
  open("Garage");
  // The first step lands on owned bike 1 and makes it the ride's; the second moves on to a locked
  // one and must leave that choice alone.
  browse("Right");
  browse("Right");  // bike 3, locked
  ASSERT_EQ(bikestore::bikeIndex, 1);
  browse("BackToMainMenu");
  EXPECT_EQ(bikestore::bikeIndex, 1);
  frame();
  EXPECT_EQ(engine().scene().name(), "Main");

  open("Garage");
  browse("Right");
  browse("Right");
  browse("select");
  frame();
  EXPECT_EQ(engine().scene().name(), "GamePlay");
  EXPECT_EQ(bikestore::bikeIndex, 1);
}

TEST_F(Garage, BackToMainMenuOnAnOwnedBikeMakesItTheRidesBike) {
  store().setInt("TotalScore", 2000);
  open("Garage");
  browse("Right");
  buy("Lock1");  // bought while on show: not the ride's bike yet
  ASSERT_EQ(bikestore::bikeIndex, 0);
  // Leaving checks the bike on show again, so one bought a moment ago becomes the ride's bike
  // without being browsed onto.
  browse("BackToMainMenu");
  EXPECT_EQ(bikestore::bikeIndex, 1);
}

TEST_F(Garage, APaintNamePaintsItsBikesMaterialWhicheverBikeIsOnShow) {
  open("Garage");
  // The name holds the bike and its paint, both counted from one, so B3 reaches Part2. With four
  // paints to a bike the number is (3 - 1) * 4 + 2 = 10, and B4_4 below gives 3 * 4 + 4 = 16.
  shop().BikeBodyFunction("B3_2");
  EXPECT_EQ(bikestore::Bikeclr, 10);
  const glm::vec4 c = object("Part2").get<sl::MeshRenderer>()->material().color;
  // Neighbouring byte values lie about 0.004 apart, so this tolerance still tells them from each
  // other.
  EXPECT_NEAR(c.r, float(0x31) / 255.0f, 1e-3f);
  EXPECT_NEAR(object("Part0").get<sl::MeshRenderer>()->material().color.r, float(0x80) / 255.0f, 1e-3f);
  // In turn: a bike out of range, a paint of zero, the wrong case, a digit too many and no
  // separator. None may change the last valid number.
  for (const char* bad : {"B5_1", "B3_0", "b3_2", "B3_22", "B32"}) shop().BikeBodyFunction(bad);
  EXPECT_EQ(bikestore::Bikeclr, 10);
  shop().BikeBodyFunction("B4_4");
  EXPECT_EQ(bikestore::Bikeclr, 16);
}

TEST_F(Garage, AColourButtonOpensItsBikesColoursAlone) {
  open("Garage");
  // Shown by hand so that opening a bike's colours has a leftover panel to close.
  object("G6").setActive(true);
  shop().BikeSpec("colorLock3");
  EXPECT_EQ(shownPanels("G", 9), "G1 G4");
  browse("BackToMainPanel");
  // Going back swaps G1 for G0 but leaves the colour panel G4 as it was.
  EXPECT_EQ(shownPanels("G", 9), "G0 G4");
  shop().BikeSpec("colorLock5");
  EXPECT_EQ(shownPanels("G", 9), "G0 G4");
}

TEST_F(Garage, ABikeBuysAtItsPriceAndNotOneCoinBelowNorTwice) {
  // Exactly the price of the bike behind Lock1, so the purchase must succeed and leave zero.
  store().setInt("TotalScore", 2000);
  open("Garage");
  buy("Lock1");
  EXPECT_EQ(BodyTrigger::prefabScorer, 0);
  EXPECT_EQ(store().getInt("TotalScore", -1), 0);
  EXPECT_EQ(store().getInt("u1", 0), 1);
  EXPECT_EQ(coinText(), "0");
  EXPECT_TRUE(shown("G6"));
  EXPECT_FALSE(shown("Buy0"));
  EXPECT_TRUE(shown("Mark1"));
  EXPECT_EQ(bikestore::bikeIndex, 0);  // it rides once browsed onto or left on show
  buy("purchaseOK");
  EXPECT_EQ(shownPanels("G", 9), "G0");

  // Coins are raised well above the price, so this refusal can come from ownership alone.
  BodyTrigger::prefabScorer = 9000;
  buy("Lock1");  // owned already
  EXPECT_TRUE(shown("G7"));
  EXPECT_EQ(BodyTrigger::prefabScorer, 9000);
}

TEST_F(Garage, OneCoinShortOfABikeRefusesAndChangesNothing) {
  store().setInt("TotalScore", 4999);
  open("Garage");
  buy("Lock2");
  EXPECT_EQ(shownPanels("G", 9), "G0 G7");
  EXPECT_EQ(store().getInt("TotalScore", -1), 4999);
  EXPECT_EQ(store().getInt("u2", 0), 0);
  EXPECT_TRUE(shown("Buy1"));
  buy("failpurchaseclose");
  EXPECT_EQ(shownPanels("G", 9), "G0");  // not the paint shop on top of the garage panel
}

TEST_F(Garage, ClosingARefusedColourReturnsToThePaintShop) {
  open("Garage");
  shop().BikeSpec("colorLock2");
  // No coins are saved, so even a colour at 100 is refused while the paint shop is open.
  buy("clr4");
  ASSERT_EQ(shownPanels("G", 9), "G1 G3 G7");
  buy("failpurchaseclose");
  EXPECT_EQ(shownPanels("G", 9), "G1 G3");
}

TEST_F(Garage, AColourBuysQuietlyAndItsLockOpens) {
  store().setInt("TotalScore", 250);
  open("Garage");
  buy("clr5");
  // The fifth colour costs 200, which leaves 250 - 200 = 50, too little for the sixth at 300.
  EXPECT_EQ(BodyTrigger::prefabScorer, 50);
  EXPECT_EQ(store().getInt("TotalScore", -1), 50);
  EXPECT_EQ(store().getInt("c5", 0), 1);
  EXPECT_FALSE(shown("C4"));
  // No confirmation panel opens for a colour, unlike for a bike, where G6 appears.
  EXPECT_EQ(shownPanels("G", 9), "G0");
  buy("clr6");  // 300: refused
  EXPECT_TRUE(shown("G7"));
  EXPECT_EQ(store().getInt("c6", 0), 0);
}

TEST(ColourPrices, CycleThroughOneTwoAndThreeHundred) {
  const int expected[] = {100, 200, 300, 100, 200, 300, 100, 200, 300, 100, 200, 300};
  // The price is ((n - 1) % 3 + 1) * 100; for n = 5 that is (4 % 3 + 1) * 100 = 200. Numbers
  // outside 1 to 12 cost 0.
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(menus::colourPrice(n), expected[n - 1]) << "clr" << n;
  EXPECT_EQ(menus::colourPrice(0), 0);
  EXPECT_EQ(menus::colourPrice(13), 0);
}

struct CreditCase {
  const char* name;
  int coinindx;
  int credited;
};
void PrintTo(const CreditCase& c, std::ostream* os) { *os << c.name; }


class GarageCredit : public Garage, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(GarageCredit, AFinishedVideoIsCreditedByTheLastOfferPressed) {
  store().setInt("TotalScore", 10);
  open("Garage");
  // The index has to be in place before the frame that pays, because the amount is chosen from it
  // at that moment.
  shop().coinindx = GetParam().coinindx;
  MenuManager2::rewardedvideo = true;
  frame();
  EXPECT_EQ(store().getInt("TotalScore", -1), 10 + GetParam().credited);
  EXPECT_EQ(coinText(), std::to_string(10 + GetParam().credited));
  EXPECT_FALSE(MenuManager2::rewardedvideo);
}

// An index outside the offers pays nothing, yet the flag is still cleared, so it cannot pay out
// later.
INSTANTIATE_TEST_SUITE_P(Offers, GarageCredit, ::testing::Values(
    CreditCase{"Coin1", 0, 1000}, CreditCase{"Coin2", 1, 3000}, CreditCase{"Coin3", 2, 5000},
    CreditCase{"ADBtn1", 3, 250}, CreditCase{"Unknown", 7, 0}, CreditCase{"Negative", -1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Garage, TwoVideosFinishedBeforeTheGarageAreCreditedOnce) {
  store().setInt("TotalScore", 0);
  MenuManager2::rewardedvideo = true;
  // The flag is a bool and not a count, so a second finished video before the garage opens leaves
  // no trace.
  MenuManager2::rewardedvideo = true;
  open("Garage");  // the first frame credits with the default offer index
  frame(3);
  EXPECT_EQ(store().getInt("TotalScore", -1), 1000);
}

TEST_F(Garage, OffersSetTheirIndexAndNeedTheirCoins) {
  ads().placementReady["rewardedVideo"] = true;
  store().setInt("TotalScore", 99);
  open("Garage");
  buy("coin1");
  EXPECT_EQ(shop().coinindx, 0);
  // A refused offer leaves G8 alone on screen, whereas a refused bike shows G7 over the garage
  // panel.
  EXPECT_EQ(shownPanels("G", 9), "G8");
  EXPECT_FALSE(ads().showing());
  buy("failpurchaseclose2");
  buy("coin3");
  EXPECT_EQ(shop().coinindx, 2);  // refused, but the index is set
  buy("failpurchaseclose2");
  buy("ADBtn1");
  EXPECT_EQ(shop().coinindx, 3);
  ASSERT_TRUE(ads().showing());
  // The answer does not pay by itself; the credit comes with the next frame, using index 3 set by
  // ADBtn1.
  ads().answer(sl::ShowResult::Finished);
  frame();
  EXPECT_EQ(store().getInt("TotalScore", -1), 99 + 250);
}

TEST_F(Garage, ASkippedVideoCreditsNothing) {
  ads().placementReady["rewardedVideo"] = true;
  open("Garage");
  buy("ADBtn1");
  ASSERT_TRUE(ads().showing());
  ads().answer(sl::ShowResult::Skipped);
  // Two frames are run so that a credit arriving late would be noticed too.
  frame(2);
  EXPECT_EQ(store().getInt("TotalScore", 0), 0);
}

TEST_F(Garage, WithoutAFacadeAnOfferOnlySetsItsIndex) {
  store().setInt("TotalScore", 6000);
  open("GarageNoAds");
  buy("coin2");
  EXPECT_EQ(shop().coinindx, 1);
  // Neither a video nor a refusal panel appears: without a facade the offer ends after setting its
  // index.
  EXPECT_EQ(shownPanels("G", 9), "G0");
  EXPECT_FALSE(ads().showing());
}

}  // namespace
}  // namespace menutest
