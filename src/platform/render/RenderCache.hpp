#pragma once
// A disk cache for what the renderer would otherwise rebuild at every launch (glyph distance
// fields, icon atlases, procedural textures, linked shader programs). Each entry is keyed by a
// hash of everything it was made from; a file that is short, damaged, from another key or from
// another build of the program is ignored and made again, never trusted.
//
// Entry file: "SLCACHE1", key (8 bytes), payload size (8), payload, hash of the payload (8).
// Written to a temporary name and renamed, so a reader never sees half a file.
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/render/Image.hpp"

namespace sl::gfx::cache {

/// Where entries go; empty (the default) turns the cache off.
void setFolder(const std::filesystem::path& folder);
const std::filesystem::path& folder();
/// The usual place: $STUNTLINE_CACHE_DIR, else $XDG_CACHE_HOME/stuntline, else ~/.cache/stuntline.
std::filesystem::path defaultFolder();
/// Uses a folder of this build's own under `root` ("build-HASH") and removes the folders of
/// older builds beyond the `keep` most recently used, so rebuilds never pile up on the disk.
void useBuildFolder(const std::filesystem::path& root, int keep = 4);

/// A 64-bit hash in the manner of FNV-1a.
class Hasher {
 public:
  /// Eight bytes a step (FNV-1a over words, then the tail byte by byte): fast on megabytes.
  Hasher& bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, b + i, 8);
      h_ = (h_ ^ w) * 1099511628211ull;
      h_ ^= h_ >> 29;
    }
    for (; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    return *this;
  }
  Hasher& text(std::string_view s) { return value(std::uint64_t(s.size())).bytes(s.data(), s.size()); }
  template <class T> Hasher& value(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return bytes(&v, sizeof v);
  }
  std::uint64_t done() const { return h_; }

 private:
  std::uint64_t h_ = 14695981039346656037ull;
};

/// Identifies this build of the program (its file's size and time), so a new build never
/// reads what an older one wrote.
std::uint64_t programIdentity();

/// The payload stored under (kind, key), if a sound entry is there.
std::optional<std::vector<std::uint8_t>> load(std::string_view kind, std::uint64_t key);
/// Stores a payload; failures (read-only disk, no folder) are logged at debug level only.
void store(std::string_view kind, std::uint64_t key, const std::vector<std::uint8_t>& payload);

/// An RGBA image stored under (kind, key), if a sound one of that size (any size up to 4096
/// square for 0) is there.
std::optional<Image> loadImage(std::string_view kind, std::uint64_t key, int width, int height);
void storeImage(std::string_view kind, std::uint64_t key, const Image& image);
/// The image under (kind, key), made by `make` and stored when the cache has none.
template <class Make> Image image(std::string_view kind, std::uint64_t key, int width, int height, Make&& make) {
  if (auto hit = loadImage(kind, key, width, height)) return std::move(*hit);
  Image made = make();
  storeImage(kind, key, made);
  return made;
}

/// Little helpers to write and read payloads field by field.
class Writer {
 public:
  template <class T> Writer& put(const T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&v);
    out.insert(out.end(), b, b + sizeof v);
    return *this;
  }
  Writer& raw(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    out.insert(out.end(), b, b + n);
    return *this;
  }
  std::vector<std::uint8_t> out;
};

class Reader {
 public:
  explicit Reader(const std::vector<std::uint8_t>& in) : in_(in) {}
  template <class T> bool get(T& v) {
    static_assert(std::is_trivially_copyable_v<T>);
    return raw(&v, sizeof v);
  }
  bool raw(void* p, std::size_t n) {
    if (n > in_.size() - at_) return false;
    std::memcpy(p, in_.data() + at_, n);
    at_ += n;
    return true;
  }
  std::size_t left() const { return in_.size() - at_; }

 private:
  const std::vector<std::uint8_t>& in_;
  std::size_t at_ = 0;
};

}  // namespace sl::gfx::cache
