#pragma once
// Reading JSON that comes from outside the program (scene, prefab and level files, saved
// settings): nothing in the text can end the process. Every refusal is a JsonError whose
// message says where ("line 3, column 14") and why; callers prefix their file name.
//
//   json doc = sl::safejson::readFile(path);                 // throws JsonError
//   float mass = float(sl::safejson::number(doc["mass"], 1e-3, 1e6));
//   int count = int(sl::safejson::whole(doc["count"], 0, 1000));
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace sl {

/// A refused JSON text or value; what() is a one-line reason without the file name.
class JsonError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace safejson {

/// Arrays and objects may nest this deep in a file; deeper texts are refused before any
/// recursive code (dumps, builders, path walks) sees them.
constexpr int kMaxDepth = 256;
/// Files larger than this are refused unread.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

/// Parses `text` (with // and /* */ comments allowed). Refuses broken JSON, numbers too
/// large for a double (1e999) and nesting deeper than `maxDepth`. Throws JsonError.
nlohmann::json parse(std::string_view text, int maxDepth = kMaxDepth);
/// Reads and parses a file; throws JsonError "FILE: reason" for a missing, unreadable,
/// oversized or broken file (a folder counts as unreadable).
nlohmann::json readFile(const std::filesystem::path& file, int maxDepth = kMaxDepth);

/// A number that is finite and within [lo, hi]; throws JsonError "expected a number from
/// LO to HI, got X" otherwise (strings, booleans and nulls included).
double number(const nlohmann::json& j, double lo, double hi);
/// A whole number within [lo, hi] (no fraction, no exponent); throws JsonError otherwise.
long long whole(const nlohmann::json& j, long long lo, long long hi);
/// The value as JSON text cut to `max` characters ("[1, 2, ..."), for messages.
std::string shortDump(const nlohmann::json& j, size_t max = 40);
/// "line L, column C" of a byte offset into `text` (both counted from 1).
std::string placeOf(std::string_view text, size_t offset);

}  // namespace safejson
}  // namespace sl
