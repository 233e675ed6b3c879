/*
 * Moves an object through a list of timed keys, blending each channel separately between the
 * nearest keys that set it. play() rewinds and applies the opening pose, then update() advances
 * the clock, wraps or ends it, and passes the time to apply(). The codec reads and writes keys as
 * JSON. bracket() and length() depend on keys being in time order, which checkAnimation()
 * enforces.
 */
#include "platform/anim/Animation.hpp"

#include <algorithm>

#include "platform/core/Math.hpp"
#include "platform/ui/UiElement.hpp"

namespace sl {
namespace {

// The keys on either side of t that set a channel, and how far between them t lies.
template <class Get> bool bracket(const std::vector<AnimationKey>& keys, float t, Get get, size_t& a, size_t& b, float& f) {
  // Keys without the channel are skipped. With positions at 0 s and 2 s and an alpha key at 1 s
  // between them, t = 0.5 gives position a = 0, b = 2, f = 0.25.
  long lo = -1, hi = -1;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (!get(keys[i])) continue;
    if (keys[i].time <= t) lo = long(i);
    // A key exactly at t becomes both ends. Of two keys sharing a time, the first wins at that
    // instant and the second just after, which makes a jump.
    if (keys[i].time >= t) { hi = long(i); break; }
  }
  if (lo < 0 && hi < 0) return false;
  // Before a channel's first key or after its last, the nearest key serves as both ends, so the
  // channel holds its value.
  if (lo < 0) lo = hi;
  if (hi < 0) hi = lo;
  a = size_t(lo);
  b = size_t(hi);
  float span = keys[b].time - keys[a].time;
  f = span > 0 ? (t - keys[a].time) / span : 0.f;
  return true;
}

}  // namespace

void Animation::play() {
  t_ = 0;
  playing_ = !keys.empty();
  if (playing_) apply(0);
}

void Animation::stop() { playing_ = false; }

void Animation::update() {
  if (!playing_) return;
  t_ += time().deltaTime();
  float len = length();
  // A loop keeps its overshoot: at length 2, a clock of 2.1 continues from 0.1. Otherwise the
  // clock is set to the end so the last pose is exact. A looping clip of zero length ends too, as
  // fmod by zero gives no usable time.
  if (t_ >= len) {
    if (loop && len > 0) t_ = std::fmod(t_, len);
    else { t_ = len; playing_ = false; }
  }
  apply(t_);
}

void Animation::apply(float t) {
  // The smooth curve starts and ends with zero speed; 0.25 of the way in time is 0.156 of the way
  // in value.
  auto eased = [&](float f) { return ease == "linear" ? f : f * f * (3 - 2 * f); };
  size_t a, b;
  float f;
  Object& o = object();
  if (bracket(keys, t, [](const AnimationKey& k) { return k.position.has_value(); }, a, b, f))
    o.setLocalPosition(glm::mix(*keys[a].position, *keys[b].position, eased(f)));
  // Blending quaternions takes the shorter way round: keys at 0 and 270 degrees on one axis turn
  // 90 degrees backwards, so a longer turn needs keys in between.
  if (bracket(keys, t, [](const AnimationKey& k) { return k.rotation.has_value(); }, a, b, f))
    o.setLocalRotation(glm::slerp(quatFromEuler(*keys[a].rotation), quatFromEuler(*keys[b].rotation), eased(f)));
  if (bracket(keys, t, [](const AnimationKey& k) { return k.scale.has_value(); }, a, b, f)) {
    glm::vec3 s = glm::mix(*keys[a].scale, *keys[b].scale, eased(f));
    o.setLocalScale(s);
    // The UI ignores an object's own scale; a UI element pops in through its own.
    if (auto* ui = o.get<UiElement>()) ui->scale = s.x;
  }
  if (bracket(keys, t, [](const AnimationKey& k) { return k.alpha.has_value(); }, a, b, f))
    if (auto* ui = o.get<UiElement>()) ui->alpha = *keys[a].alpha + (*keys[b].alpha - *keys[a].alpha) * eased(f);
}

void FieldCodec<AnimationKey>::read(AnimationKey& k, const nlohmann::json& j, LoadContext&) {
  if (!j.is_object()) detail::wrongType("a key {\"time\": s, \"position\": [x, y, z], ...}", j);
  // A single number for scale fills all three axes. An unknown name is refused so that a misspelt
  // channel is not silently ignored.
  for (auto& [name, v] : j.items()) {
    if (name == "time") k.time = detail::readFloat(v);
    else if (name == "position") k.position = detail::readVec<3>(v);
    else if (name == "rotation") k.rotation = detail::readVec<3>(v);
    else if (name == "scale") k.scale = v.is_number() ? glm::vec3(detail::readFloat(v)) : detail::readVec<3>(v);
    else if (name == "alpha") k.alpha = detail::readFloat(v);
    else throw SceneError("unknown key channel \"" + name + "\" (time, position, rotation, scale, alpha)");
  }
  if (!j.contains("time")) throw SceneError("every key needs a \"time\"");
}

// Channels that are not set are left out, so reading the result back leaves them unset as well.
void FieldCodec<AnimationKey>::write(const AnimationKey& k, nlohmann::json& j) {
  j = {{"time", k.time}};
  if (k.position) j["position"] = {k.position->x, k.position->y, k.position->z};
  if (k.rotation) j["rotation"] = {k.rotation->x, k.rotation->y, k.rotation->z};
  if (k.scale) j["scale"] = {k.scale->x, k.scale->y, k.scale->z};
  if (k.alpha) j["alpha"] = *k.alpha;
}

namespace {
void checkAnimation(const Animation& a) {
  // Equal neighbouring times pass; the key number in the message counts from 0.
  for (size_t i = 1; i < a.keys.size(); ++i)
    if (a.keys[i].time < a.keys[i - 1].time) throw SceneError("keys: times must not decrease (key " + std::to_string(i) + ")");
  if (a.ease != "linear" && a.ease != "smooth") throw SceneError("ease must be \"linear\" or \"smooth\"");
}
}  // namespace

void Animation::describe(TypeBuilder<Animation>& t) {
  t.field("keys", &Animation::keys)
      .field("loop", &Animation::loop)
      .field("ease", &Animation::ease)
      .method("play", &Animation::play)
      .method("stop", &Animation::stop)
      .check(&checkAnimation);
}

SL_REGISTER(Animation);

}  // namespace sl
