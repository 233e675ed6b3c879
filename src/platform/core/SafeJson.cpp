/*
 * Turns JSON text into a document, and document values into range-checked numbers, with each
 * refusal raised as a JsonError. A file is checked for kind and size, loaded whole and handed to
 * the text parser, which drives a depth-counting DOM builder. That builder only records what went
 * wrong; the function that started the parse turns the record into one message with a place in the
 * text. The number readers and the value printer work on a finished document and share no state.
 */
#include "platform/core/SafeJson.hpp"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace sl::safejson {
using nlohmann::json;

namespace {

std::string fmt(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Builds the document as nlohmann's own DOM reader does, but stops at a nesting limit and
// keeps the place of an error instead of throwing from inside the parser.
class LimitedDom : public nlohmann::detail::json_sax_dom_parser<json> {
  using Base = nlohmann::detail::json_sax_dom_parser<json>;

 public:
  LimitedDom(json& out, int maxDepth) : Base(out, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

  // Returning false from a callback makes the parser stop, so a refused opening never reaches the
  // base class and nothing deeper is built.
  bool start_object(std::size_t n) { return enter() && Base::start_object(n); }
  bool start_array(std::size_t n) { return enter() && Base::start_array(n); }
  bool end_object() { --depth_; return Base::end_object(); }
  bool end_array() { --depth_; return Base::end_array(); }

  // Called for syntax errors and for numbers out of range. It hides the base class's handler and
  // keeps only the position and the text, which parse() words later; false ends the parse.
  template <class Exception> bool parse_error(std::size_t offset, const std::string&, const Exception& e) {
    failed_ = true;
    offset_ = offset;
    message_ = e.what();
    return false;
  }

  bool tooDeep() const { return tooDeep_; }
  bool failed() const { return failed_; }
  size_t offset() const { return offset_; }
  const std::string& message() const { return message_; }

 private:
  bool enter() {
    // The count rises before the test, so with a limit of 2 the text [[[ is refused at its third
    // bracket.
    if (++depth_ > maxDepth_) {
      tooDeep_ = true;
      return false;
    }
    return true;
  }
  int depth_ = 0;
  int maxDepth_;
  bool tooDeep_ = false, failed_ = false;
  size_t offset_ = 0;
  std::string message_;
};

// Where nesting first passes `maxDepth` (outside strings and comments); the cold path of a refusal.
size_t deepestOpening(std::string_view t, int maxDepth) {
  int depth = 0;
  for (size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c == '"') {
      // A backslash skips the character after it, so an escaped quote does not end the string and
      // brackets inside strings stay uncounted.
      for (++i; i < t.size() && t[i] != '"'; ++i)
        if (t[i] == '\\') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '/') {
      while (i < t.size() && t[i] != '\n') ++i;
    } else if (c == '/' && i + 1 < t.size() && t[i + 1] == '*') {
      size_t end = t.find("*/", i + 2);
      // Lands on the comment's closing slash; the loop's own ++i then steps past it. An unclosed
      // comment ends the scan.
      i = end == std::string_view::npos ? t.size() : end + 1;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return t.size();
}

// nlohmann's messages start "[json.exception.parse_error.101] "; the reader needs only the rest.
std::string withoutTag(const std::string& m) {
  if (m.rfind("[json.exception.", 0) == 0)
    if (size_t close = m.find("] "); close != std::string::npos) return m.substr(close + 2);
  return m;
}

}  // namespace

std::string placeOf(std::string_view text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  size_t line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    if (text[i] == '\n') { ++line; column = 1; }
    else ++column;
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

json parse(std::string_view text, int maxDepth) {
  json out;
  LimitedDom dom(out, maxDepth);
  bool ok = json::sax_parse(text, &dom, json::input_format_t::json, /*strict=*/true, /*ignore_comments=*/true);
  // A stop for depth is not a parse error, so failed() stays false then; without this test the
  // refusal would lose its reason and place.
  if (dom.tooDeep())
    throw JsonError("arrays and objects nest deeper than " + std::to_string(maxDepth) + " levels (at " +
                    placeOf(text, deepestOpening(text, maxDepth)) + ")");
  if (dom.failed()) {
    std::string why = withoutTag(dom.message());
    // A parse error already says where; an out-of-range number (1e999) does not.
    if (why.find("line ") == std::string::npos) why += " (at " + placeOf(text, dom.offset()) + ")";
    throw JsonError("not valid JSON: " + why);
  }
  if (!ok) throw JsonError("not valid JSON");
  return out;
}

json readFile(const std::filesystem::path& file, int maxDepth) {
  std::error_code ec;
  auto status = std::filesystem::status(file, ec);
  if (ec || !std::filesystem::exists(status)) throw JsonError(file.string() + ": cannot be read (missing)");
  if (!std::filesystem::is_regular_file(status)) throw JsonError(file.string() + ": cannot be read (not a file)");
  auto size = std::filesystem::file_size(file, ec);
  if (!ec && size > kMaxFileBytes)
    throw JsonError(file.string() + ": too large (" + std::to_string(size) + " bytes; at most " +
                    std::to_string(kMaxFileBytes) + ")");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw JsonError(file.string() + ": cannot be read (unreadable)");
  std::ostringstream buf;
  buf << in.rdbuf();
  // An empty file sets the fail bit on buf, not on in, so it gets past this test and parse()
  // refuses the empty text.
  if (in.bad()) throw JsonError(file.string() + ": cannot be read (read error)");
  try {
    return parse(buf.str(), maxDepth);
  } catch (const JsonError& e) {
    throw JsonError(file.string() + ": " + e.what());
  }
}

double number(const json& j, double lo, double hi) {
  auto refuse = [&] { return JsonError("expected a number from " + fmt(lo) + " to " + fmt(hi) + ", got " + shortDump(j)); };
  if (!j.is_number()) throw refuse();
  double v = j.get<double>();
  // NaN compares false against both limits, so only the finite test catches it.
  if (!std::isfinite(v) || v < lo || v > hi) throw refuse();
  return v;
}

long long whole(const json& j, long long lo, long long hi) {
  auto refuse = [&] {
    return JsonError("expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                     shortDump(j));
  };
  if (j.is_number_unsigned()) {
    auto u = j.get<std::uint64_t>();
    // The parser stores non-negative integers as unsigned. A negative hi is tested first because
    // its cast would become a huge limit; once u is at most hi it fits a long long, so the cast
    // for the lower limit keeps its value.
    if (hi < 0 || u > static_cast<std::uint64_t>(hi) || static_cast<long long>(u) < lo) throw refuse();
    return static_cast<long long>(u);
  }
  // Negative integers go on from here; 3.0 and 1e3 are stored as floating point and are refused.
  if (!j.is_number_integer()) throw refuse();
  auto v = j.get<std::int64_t>();
  if (v < lo || v > hi) throw refuse();
  return v;
}

std::string shortDump(const json& j, size_t max) {
  // Invalid UTF-8 is replaced, because the default handler would throw while a message is being
  // put together.
  std::string shown = j.dump(-1, ' ', false, json::error_handler_t::replace);
  // With max at 40, a 50-byte dump keeps 37 bytes plus the dots. The guard stops max - 3 from
  // wrapping round, as size_t is unsigned.
  if (shown.size() > max) shown = shown.substr(0, max > 3 ? max - 3 : 0) + "...";
  return shown;
}

}  // namespace sl::safejson
