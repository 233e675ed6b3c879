#pragma once
// The player's saved progress: integers and floats by key, kept in memory for the frame's
// thread and written to an SQLite file by a writer thread, in transactions of whole frames.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace sl {

enum class ValueType : std::uint8_t { Int, Float };

namespace kvstore {
class Writer;
struct Change;
}  // namespace kvstore

/// One saved value as the enumeration hands it out.
struct StoreEntry {
  std::string key;
  ValueType type;
  std::int32_t intValue;  ///< meaningful when type == Int
  float floatValue;       ///< meaningful when type == Float
};

/// Not thread-safe: every call comes from the frame's thread. Reads and writes never wait
/// for the disk; only flush() (and the destructor, which flushes) does.
class KeyValueStore {
 public:
  /// Opens or creates the progress file (and missing parent directories). A damaged file is
  /// moved aside and the store starts empty; an unwritable location gives a store that lives
  /// in memory only, holding whatever could still be read there. Never null.
  static std::unique_ptr<KeyValueStore> open(const std::filesystem::path& file);
  /// A store that is never written anywhere (headless runs, tests).
  static std::unique_ptr<KeyValueStore> inMemory();
  /// Flushes, then stops the writer thread and closes the file.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  /// Stores v under key (case-sensitive); the key becomes an integer key. Visible at once.
  void setInt(std::string_view key, std::int32_t v);
  /// The integer under key, or def if the key is absent or holds a float.
  std::int32_t getInt(std::string_view key, std::int32_t def = 0) const;
  /// Stores v under key bit for bit (NaN payloads, -0.0 kept); the key becomes a float key.
  void setFloat(std::string_view key, float v);
  /// The float under key, or def if the key is absent or holds an integer.
  float getFloat(std::string_view key, float def = 0.f) const;
  /// True if any value, of either type, is stored under key.
  bool hasKey(std::string_view key) const;
  /// Every stored value, sorted by key (for dumps and debugging).
  std::vector<StoreEntry> entries() const;

  /// Once per frame: hands this frame's changes to the writer as one transaction.
  /// Takes a short lock at most, never waits for the disk; free when nothing changed.
  void endFrame();
  /// Blocks until every change made so far (including this frame's) is committed to disk,
  /// or the writer has failed on it (logged). No-op on a memory-only store.
  void flush();
  /// Number of endFrame() calls whose changes, and all earlier ones, are durably on disk.
  /// Always 0 on a memory-only store.
  std::uint64_t committedFrames() const;
  /// Number of endFrame() calls so far.
  std::uint64_t frames() const { return frames_; }
  /// False when the store runs on memory only (inMemory(), or the file could not be used).
  bool persistent() const { return writer_ != nullptr; }

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept {
      return std::hash<std::string_view>{}(s);
    }
  };
  struct Slot {
    ValueType type;
    std::uint32_t bits;       // the int32 or the float, as raw bits
    std::uint32_t changePos;  // index into changes_ while not yet handed over, else kUnchanged
  };
  static constexpr std::uint32_t kUnchanged = 0xffffffffu;

  KeyValueStore();
  const Slot* find(std::string_view key) const;
  void set(std::string_view key, ValueType type, std::uint32_t bits);
  void handOver(std::uint64_t frameTag);

  std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>> index_;
  std::vector<Slot> slots_;  // by key id, ids handed out in order of first write
  std::vector<kvstore::Change> changes_;  // changed since the last hand-over, one per key
  std::vector<std::string> newKeys_;      // names of ids created since the last hand-over
  std::unique_ptr<kvstore::Writer> writer_;
  std::uint64_t frames_ = 0;
  std::uint64_t lastHandedFrame_ = 0;
};

}  // namespace sl
