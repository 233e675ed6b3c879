/*
 * Exposes OnRestart by name, which restarts by loading the "GamePlay" scene.
 */
#include "track/LoadLevel.hpp"

#include "platform/core/Fields.hpp"

void LoadLevel::OnRestart() { engine().loadScene("GamePlay"); }

void LoadLevel::describe(sl::TypeBuilder<LoadLevel>& t) { t.method("OnRestart", &LoadLevel::OnRestart); }

SL_REGISTER(LoadLevel);
