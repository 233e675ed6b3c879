#pragma once
// Presses on things in the world: a finger or click that lands on no UI casts a ray from
// the active camera through the pointer, and the object whose collider it hits hears
// onPress (on the collider's object and on the object carrying its rigid body).
namespace sl {

class Engine;

/// Wires world presses into every scene the engine loads from now on.
void installWorldPress(Engine& engine);

}  // namespace sl
