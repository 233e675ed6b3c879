#pragma once
// The run state: class-level fields that outlive every scene load. Each field is
// declared on the class that owns it (BikeController::accelerate, MenuManager2::LevelNo, ...);
// this header gathers what works on all of them at once.
#include <nlohmann/json_fwd.hpp>

namespace runstate {

/// Puts every field back to its program-start value (tests; a fresh program run).
void reset();
/// Every field as JSON, keyed "Class.field" (for --dump-state).
nlohmann::json toJson();

}  // namespace runstate
