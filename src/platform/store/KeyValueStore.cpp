/*
 * Keeps values in memory as raw 32-bit patterns and queues what changed for a writer thread. A key
 * resolves through index_ to an id, which is both its place in slots_ and the number the writer
 * knows it by, so ids are never reused or reordered. set() updates the slot at once and records
 * the change; endFrame() or flush() passes the collected changes on, tagged with a frame count
 * that committedFrames() later compares with what the writer reports durable.
 */
#include "platform/store/KeyValueStore.hpp"

#include <algorithm>
#include <bit>

#include "platform/core/Log.hpp"
#include "platform/store/StoreFile.hpp"
#include "platform/store/StoreWriter.hpp"

namespace sl {

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
  flush();
  writer_.reset();
}

std::unique_ptr<KeyValueStore> KeyValueStore::inMemory() {
  return std::unique_ptr<KeyValueStore>(new KeyValueStore());
}

std::unique_ptr<KeyValueStore> KeyValueStore::open(const std::filesystem::path& file) {
  std::unique_ptr<KeyValueStore> store(new KeyValueStore());
  kvstore::OpenedFile opened = kvstore::openStoreFile(file);
  std::vector<std::string> names;
  names.reserve(opened.entries.size());
  store->slots_.reserve(opened.entries.size());
  // Slots and names must grow in step, because the writer finds a key's name by its id. The key is
  // copied into the index before it is moved into names.
  for (kvstore::LoadedEntry& e : opened.entries) {
    store->index_.emplace(e.key, std::uint32_t(store->slots_.size()));
    store->slots_.push_back({e.type, e.bits, kUnchanged});
    names.push_back(std::move(e.key));
  }
  // Without a database handle the loaded values stay readable, and set() stops before queueing
  // anything.
  if (opened.db)
    store->writer_ = std::make_unique<kvstore::Writer>(std::move(opened.db), std::move(names),
                                                       sl::str(file));
  return store;
}

const KeyValueStore::Slot* KeyValueStore::find(std::string_view key) const {
  const auto it = index_.find(key);
  return it == index_.end() ? nullptr : &slots_[it->second];
}

void KeyValueStore::set(std::string_view key, ValueType type, std::uint32_t bits) {
  std::uint32_t id;
  if (const auto it = index_.find(key); it != index_.end()) {
    id = it->second;
    Slot& slot = slots_[id];
    // The same value again is no change: keys rewritten every frame with a constant cost nothing.
    if (slot.type == type && slot.bits == bits) return;
    slot.type = type;
    slot.bits = bits;
  } else {
    // With three keys loaded (ids 0 to 2), a new key gets id 3; the writer appends newKeys_ in the
    // same order, so its name lands at 3 there too.
    id = std::uint32_t(slots_.size());
    index_.emplace(std::string(key), id);
    slots_.push_back({type, bits, kUnchanged});
    if (writer_) newKeys_.emplace_back(key);
  }
  if (!writer_) return;
  Slot& slot = slots_[id];
  // Setting a key to 1 and then 2 before a hand-over leaves one change, holding 2.
  if (slot.changePos == kUnchanged) {
    slot.changePos = std::uint32_t(changes_.size());
    changes_.push_back({id, type, bits});
  } else {
    changes_[slot.changePos] = {id, type, bits};
  }
}

void KeyValueStore::setInt(std::string_view key, std::int32_t v) {
  set(key, ValueType::Int, std::bit_cast<std::uint32_t>(v));
}

void KeyValueStore::setFloat(std::string_view key, float v) {
  set(key, ValueType::Float, std::bit_cast<std::uint32_t>(v));
}

std::int32_t KeyValueStore::getInt(std::string_view key, std::int32_t def) const {
  const Slot* s = find(key);
  // A type mismatch yields def; nothing is converted.
  return s && s->type == ValueType::Int ? std::bit_cast<std::int32_t>(s->bits) : def;
}

float KeyValueStore::getFloat(std::string_view key, float def) const {
  const Slot* s = find(key);
  return s && s->type == ValueType::Float ? std::bit_cast<float>(s->bits) : def;
}

bool KeyValueStore::hasKey(std::string_view key) const { return find(key) != nullptr; }

std::vector<StoreEntry> KeyValueStore::entries() const {
  std::vector<StoreEntry> out;
  out.reserve(index_.size());
  for (const auto& [key, id] : index_) {
    const Slot& s = slots_[id];
    const bool isInt = s.type == ValueType::Int;
    out.push_back({key, s.type, isInt ? std::bit_cast<std::int32_t>(s.bits) : 0,
                   isInt ? 0.f : std::bit_cast<float>(s.bits)});
  }
  std::sort(out.begin(), out.end(), [](const StoreEntry& a, const StoreEntry& b) { return a.key < b.key; });
  return out;
}

// Needs a writer; changes_ stays empty without one, so callers test only that. Positions are reset
// before the clear, which would lose the ids and leave slots pointing into an empty list.
void KeyValueStore::handOver(std::uint64_t frameTag) {
  writer_->submit(changes_, newKeys_, frameTag);
  for (const kvstore::Change& c : changes_) slots_[c.id].changePos = kUnchanged;
  changes_.clear();
  lastHandedFrame_ = frameTag;
}

void KeyValueStore::endFrame() {
  ++frames_;
  if (!changes_.empty()) handOver(frames_);
}

void KeyValueStore::flush() {
  if (!writer_) return;
  // Changes made since the last endFrame() belong to the frame in progress; they go now, tagged
  // with the last finished frame, which they do not falsify: that frame is in the same commit.
  if (!changes_.empty()) handOver(frames_);
  // Waits even if nothing was handed over just now, since earlier batches may still be in
  // progress.
  writer_->waitIdle();
}

std::uint64_t KeyValueStore::committedFrames() const {
  if (!writer_) return 0;
  // With the last hand-over at frame 5 and 9 frames finished, a durable frame of 5 gives 9, and 3
  // gives 3.
  const std::uint64_t durable = writer_->durableFrame();
  // Frames after the last hand-over changed nothing, so they are as durable as it is.
  if (durable >= lastHandedFrame_) return frames_;
  return durable;
}

}  // namespace sl
