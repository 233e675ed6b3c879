#pragma once
// What a browser page (and the browser test) can ask the running game: where a named button is
// on the page, where an object is and how it is pitched, the touches and tilt the game reads, the scene's
// name and time, and the saved progress. Only the browser build answers.
namespace sl {

class Engine;

/// Makes the engine the one the page's questions are about (the browser build's frontend calls it).
void installWebProbe(Engine& engine);

}  // namespace sl
