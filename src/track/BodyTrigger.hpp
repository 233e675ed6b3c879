#pragma once
// The rider's body trigger: coins, fails, hurdles and the finish.
#include <cstdint>

#include "platform/core/Behaviour.hpp"

class BodyTrigger : public sl::Behaviour {
 public:
  static inline bool finish = false;          // the rider reached the finish in this scene
  static inline int32_t Coinss = 0;           // coins of the current attempt, 50 per coin
  static inline int32_t coincount = 0;        // coins picked up since the program started; never cleared
  static inline int32_t mainfail = 0;         // fails of the current attempt; three end it
  static inline int32_t prefabScorer = 0;     // the coin total, mirror of the saved "TotalScore"; may go below 0
  static inline int32_t stars = 0;            // star count to be saved
  static inline int32_t currentStars = 0;     // copy of stars taken after the finish, saved as "TotalStars"

  static void describe(sl::TypeBuilder<BodyTrigger>& t);
};
