/*
 * Keeps each payload as one file in a process-wide folder and checks it on the way back in.
 * store() writes header, payload and checksum to a temporary file and renames it; load() reads the
 * same fields in the same order and returns nothing at the first mismatch, so the caller rebuilds.
 * The image functions put a width and height in front of the pixels, and useBuildFolder() selects
 * a folder for the running executable while pruning others.
 */
#include "platform/render/RenderCache.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

#include <unistd.h>

#include "platform/core/Log.hpp"

namespace sl::gfx::cache {
namespace {
// Eight raw bytes with no terminator. A change to the entry layout needs a new value here, so that
// load() turns old files away.
constexpr char kMagic[8] = {'S', 'L', 'C', 'A', 'C', 'H', 'E', '1'};
// An entry bigger than this is not ours (the largest, a glyph atlas, is under 1 MB).
constexpr std::uint64_t kMaxPayload = 64ull << 20;

// A function-local static is constructed on first use, so even a call during static initialisation
// finds a valid, empty path.
std::filesystem::path& folderRef() {
  static std::filesystem::path f;
  return f;
}

std::filesystem::path entryPath(std::string_view kind, std::uint64_t key) {
  // Sixteen hex digits plus the terminator: kind "texture" with key 255 gives
  // "texture-00000000000000ff.bin".
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key));
  return folderRef() / (std::string(kind) + "-" + hex + ".bin");
}

std::uint64_t checksum(const std::vector<std::uint8_t>& p) { return Hasher().bytes(p.data(), p.size()).done(); }
}  // namespace

void setFolder(const std::filesystem::path& f) { folderRef() = f; }
const std::filesystem::path& folder() { return folderRef(); }

std::filesystem::path defaultFolder() {
  // A variable set to an empty string counts as unset; if none is usable, the empty result leaves
  // the cache off.
  if (const char* e = std::getenv("STUNTLINE_CACHE_DIR"); e && *e) return e;
  if (const char* x = std::getenv("XDG_CACHE_HOME"); x && *x) return std::filesystem::path(x) / "stuntline";
  if (const char* h = std::getenv("HOME"); h && *h) return std::filesystem::path(h) / ".cache" / "stuntline";
  return {};
}

void useBuildFolder(const std::filesystem::path& root, int keep) {
  if (root.empty()) return;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(programIdentity()));
  const auto mine = root / (std::string("build-") + hex);
  std::error_code ec;
  std::filesystem::create_directories(mine, ec);
  // Creating a folder that already exists does not refresh its time, so it is set here, before the
  // scan below sorts builds by it.
  std::filesystem::last_write_time(mine, std::filesystem::file_time_type::clock::now(), ec);  // used now
  setFolder(mine);
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> builds;
  for (auto it = std::filesystem::directory_iterator(root, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->is_directory(ec) && it->path().filename().string().rfind("build-", 0) == 0)
      builds.emplace_back(std::filesystem::last_write_time(it->path(), ec), it->path());
  }
  std::sort(builds.begin(), builds.end(), [](auto& a, auto& b) { return a.first > b.first; });
  // Newest come first, so with keep 4 and six builds, indexes 4 and 5 go. A keep below 1 acts as
  // 1, and the running build's folder is spared wherever it sorts.
  for (std::size_t i = std::size_t(std::max(keep, 1)); i < builds.size(); ++i)
    if (builds[i].second != mine) std::filesystem::remove_all(builds[i].second, ec);
}

std::uint64_t programIdentity() {
  // Worked out once, so the identity stays the same for the whole run even if the executable is
  // replaced on disk meanwhile. The path is hashed too, so copies in two places differ.
  static const std::uint64_t id = [] {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    Hasher h;
    if (ec) return h.text("unknown build").done();
    auto size = std::filesystem::file_size(exe, ec);
    auto time = std::filesystem::last_write_time(exe, ec).time_since_epoch().count();
    return h.text(exe.string()).value(std::uint64_t(size)).value(static_cast<long long>(time)).done();
  }();
  return id;
}

std::optional<std::vector<std::uint8_t>> load(std::string_view kind, std::uint64_t key) {
  if (folderRef().empty()) return std::nullopt;
  const auto path = entryPath(kind, key);
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  char magic[8];
  std::uint64_t storedKey = 0, size = 0, sum = 0;
  // The size is checked before the payload is allocated, so a corrupt length cannot ask for a huge
  // buffer.
  if (!in.read(magic, 8) || std::memcmp(magic, kMagic, 8) != 0 ||
      !in.read(reinterpret_cast<char*>(&storedKey), 8) || storedKey != key ||
      !in.read(reinterpret_cast<char*>(&size), 8) || size > kMaxPayload) {
    log::info("render cache: ", path.string(), " is not a sound entry; making it again");
    return std::nullopt;
  }
  std::vector<std::uint8_t> payload(size);
  // The peek() also rejects a file with extra bytes after the checksum.
  if (!in.read(reinterpret_cast<char*>(payload.data()), std::streamsize(size)) ||
      !in.read(reinterpret_cast<char*>(&sum), 8) || sum != checksum(payload) || in.peek() != EOF) {
    log::info("render cache: ", path.string(), " is damaged; making it again");
    return std::nullopt;
  }
  return payload;
}

void store(std::string_view kind, std::uint64_t key, const std::vector<std::uint8_t>& payload) {
  if (folderRef().empty()) return;
  std::error_code ec;
  std::filesystem::create_directories(folderRef(), ec);
  const auto path = entryPath(kind, key);
  // A name of our own for the half-written file: two launches may write the same entry.
  auto tmp = path;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    const std::uint64_t size = payload.size(), sum = checksum(payload);
    out.write(kMagic, 8);
    out.write(reinterpret_cast<const char*>(&key), 8);
    out.write(reinterpret_cast<const char*>(&size), 8);
    out.write(reinterpret_cast<const char*>(payload.data()), std::streamsize(payload.size()));
    out.write(reinterpret_cast<const char*>(&sum), 8);
    if (!out) {
      log::debug("render cache: cannot write ", tmp.string());
      out.close();
      std::filesystem::remove(tmp, ec);
      return;
    }
  }
  // The temporary file sits in the same folder, so the rename stays on one filesystem and replaces
  // an existing entry in a single step.
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    log::debug("render cache: cannot store ", path.string(), ": ", ec.message());
    std::filesystem::remove(tmp, ec);
  }
}

std::optional<Image> loadImage(std::string_view kind, std::uint64_t key, int width, int height) {
  auto payload = load(kind, key);
  if (!payload) return std::nullopt;
  Reader r(*payload);
  Image img;
  if (!r.get(img.width) || !r.get(img.height)) return std::nullopt;
  // A positive width demands an exact match on both sides; otherwise the stored size only has to
  // be in range, which also bounds the resize below.
  const bool sizeOk = width > 0 ? img.width == width && img.height == height
                                : img.width > 0 && img.height > 0 && img.width <= 4096 && img.height <= 4096;
  if (!sizeOk) return std::nullopt;
  img.rgba.resize(std::size_t(img.width) * std::size_t(img.height) * 4);
  // The pixels must fill the rest of the payload exactly: a 256 x 256 image needs 262144 bytes
  // after the two dimensions.
  if (r.left() != img.rgba.size() || !r.raw(img.rgba.data(), img.rgba.size())) return std::nullopt;
  return img;
}

void storeImage(std::string_view kind, std::uint64_t key, const Image& image) {
  if (folderRef().empty()) return;
  Writer w;
  w.put(image.width).put(image.height).raw(image.rgba.data(), image.rgba.size());
  store(kind, key, w.out);
}

}  // namespace sl::gfx::cache
