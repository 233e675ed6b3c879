#pragma once
// A vector of records addressed by generational handles. Freed slots are reused last-freed
// first, so the same sequence of calls always hands out the same slots (determinism).
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/physics/PhysicsTypes.hpp"

namespace sl::phys {

template <class T>
class SlotMap {
 public:
  struct Entry {
    uint32_t gen = 0;
    std::optional<T> value;
  };

  /// Stores the record and returns its handle.
  template <class H>
  H insert(T&& value) {
    uint32_t slot;
    if (!free_.empty()) {
      slot = free_.back();
      free_.pop_back();
    } else {
      slot = uint32_t(entries_.size());
      entries_.emplace_back();
    }
    Entry& e = entries_[slot];
    e.gen = e.gen + 1 == 0 ? 1 : e.gen + 1;
    e.value.emplace(std::move(value));
    return H{slot, e.gen};
  }

  /// The record of a live handle, else nullptr.
  template <class H>
  T* get(H h) {
    if (h.slot >= entries_.size()) return nullptr;
    Entry& e = entries_[h.slot];
    return e.gen == h.gen && e.value ? &*e.value : nullptr;
  }
  template <class H>
  const T* get(H h) const {
    return const_cast<SlotMap*>(this)->get(h);
  }

  /// The record in a slot known to be live (from Bullet's user index).
  T& at(uint32_t slot) { return *entries_[slot].value; }
  const T& at(uint32_t slot) const { return *entries_[slot].value; }
  bool live(uint32_t slot) const { return slot < entries_.size() && entries_[slot].value.has_value(); }
  uint32_t gen(uint32_t slot) const { return entries_[slot].gen; }
  template <class H>
  H handle(uint32_t slot) const {
    return H{slot, entries_[slot].gen};
  }

  /// Drops the record of a live handle.
  template <class H>
  void erase(H h) {
    if (!get(h)) return;
    entries_[h.slot].value.reset();
    free_.push_back(h.slot);
  }

  uint32_t capacity() const { return uint32_t(entries_.size()); }

  /// Calls f(slot, record) for every live record in slot order.
  template <class F>
  void forEach(F&& f) {
    for (uint32_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].value) f(i, *entries_[i].value);
  }

 private:
  std::vector<Entry> entries_;
  std::vector<uint32_t> free_;
};

}  // namespace sl::phys
