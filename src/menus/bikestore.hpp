#pragma once
// The garage: four bikes on show one at a time with their stats cards, locks and
// owned marks; paints; buying bikes and colours; coin offers and the credit of finished
// rewarded videos. UI buttons call StoreFunction, BikeBodyFunction, BikeSpec or BuySystem
// with their own names.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.hpp"
#include "track/PaintMaterial.hpp"

namespace sl {
class UiText;
}

class bikestore : public sl::Behaviour {
 public:
  static inline int32_t bikeIndex = 0;  // bike model for the ride, 0..3 (0 is the free bike)
  static inline int32_t Bikeclr = 0;    // paint number 1..16 = 4 * (model - 1) + colour; 0 while none chosen

  /// 0 main, 1 colour frame, 2..5 colours of bikes 1..4, 6 bought, 7 refused, 8 offer refused.
  std::vector<sl::ObjectRef> Panels;
  std::vector<sl::ObjectRef> Bikes;          // the four bikes on show; entry k is bike k+1
  std::vector<sl::ObjectRef> Specifcations;  // the stats card of each bike (speed, acceleration, handling)
  std::vector<sl::ObjectRef> Bikespe;        // owned marks, shown while that bike is on show and owned
  std::vector<sl::ObjectRef> Bikelocks;      // lock overlays of bikes 2..4 ("u1".."u3")
  std::vector<sl::ObjectRef> LockBtns;       // buy buttons of bikes 2..4
  std::vector<sl::ObjectRef> BikeColorLock;  // lock overlays of the twelve colours to buy ("c1".."c12")
  std::vector<track::PaintTexture> Bike_1tex, Bike_2tex, Bike_3tex, Bike_4tex;
  sl::Ref<PaintMaterial> Bike_1, Bike_2, Bike_3, Bike_4;
  sl::Ref<sl::UiText> coins;
  sl::ObjectRef SelectBtn;
  int coinindx = 0;  // the coin offer pressed last: 0 coin1, 1 coin2, 2 coin3, 3 ADBtn1

  void start() override;
  /// Every frame: credits a finished rewarded video.
  void update() override;
  /// Browsing ("Right", "Left") and leaving ("BackToMainPanel", "select", "BackToMainMenu").
  void StoreFunction(const std::string& Button);
  /// Paint choice "B1_1".."B4_4".
  void BikeBodyFunction(const std::string& Button);
  /// Opens a bike's colour panel, "colorLock1".."colorLock4".
  void BikeSpec(const std::string& button);
  /// Notices, bikes "Lock1".."Lock3", colours "clr1".."clr12", offers "coin1".."coin3", "ADBtn1".
  void BuySystem(const std::string& button);

  /// The bike on show, 0..3 (tests, dumps).
  int shown() const { return i; }
  static void describe(sl::TypeBuilder<bikestore>& t);

 private:
  void panel(int n, bool on);
  bool owned(const std::string& key) const;
  void showCoins();
  void saveCoins();
  void buyBike(int k, int price);
  void buyColour(int n);
  void browseRight();
  void browseLeft();
  int i = 0;
};
