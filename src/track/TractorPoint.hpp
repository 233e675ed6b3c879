#pragma once
// The route strip's bike marker: a row of markers high above the track (y = 85, z = 0)
// shows along x where the bike is, where the finish is and where the three coin groups lie.
// The bike marker removes the coin-group markers it passes (they carry the tag "Coin").
#include "platform/core/Behaviour.hpp"

class TractorPoint : public sl::Behaviour {
 public:
  static constexpr float kHeight = 85.0f;

  sl::ObjectRef bike;  // found at start by the name "body"
  sl::ObjectRef finishpointobj;
  sl::ObjectRef finishpointmap;
  sl::ObjectRef checkcoinsAobj, checkcoinsBobj, checkcoinsCobj;
  sl::ObjectRef checkcoinsAmap, checkcoinsBmap, checkcoinsCmap;

  void start() override;
  void update() override;
  void onTriggerEnter(sl::Collider& other) override;

  static void describe(sl::TypeBuilder<TractorPoint>& t);

 private:
  sl::ObjectRef findNamed(const char* name);
  void place(const sl::ObjectRef& marker, const sl::ObjectRef& obj, const char* what);
};
