#pragma once
// The rideable bike: turns the control flags into drive, brake and lean.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

class BikeController : public sl::Behaviour {
 public:
  // Run state shared with the control bridge, the rider trigger and the tally.
  static inline bool accelerate = false;
  static inline bool brake = false;
  static inline bool left = false;          // lean back (lift the front)
  static inline bool right = false;         // lean forward
  static inline bool leftORright = false;   // a lean is under way; gates the rider's hip lean
  static inline bool isControllable = true; // the bike takes control input
  static inline bool crash = false;         // request for the crash detachment
  static inline bool crashed = false;       // the crash has been dealt with
  static inline int32_t flipcount = 0;      // completed back flips of the current ride

  static void describe(sl::TypeBuilder<BikeController>& t);
};
