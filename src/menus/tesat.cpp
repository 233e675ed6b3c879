/*
 * Polls the slider each frame instead of waiting for a change, and does nothing while either
 * reference is unset or gone.
 */
#include "menus/tesat.hpp"

#include "platform/audio/SoundPlayer.hpp"
#include "platform/core/Fields.hpp"
#include "platform/ui/UiSlider.hpp"

void tesat::update() {
  auto* s = sl::live(sound);
  auto* p = sl::live(asorc);
  if (s && p) p->setVolume(s->value());
}

void tesat::describe(sl::TypeBuilder<tesat>& t) { t.field("sound", &tesat::sound).field("asorc", &tesat::asorc); }

SL_REGISTER(tesat);
