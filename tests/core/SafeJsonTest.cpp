// Reading outside JSON safely: numbers out of a double's range, deep nesting, broken text,
// folders and huge files are refused with a place; values are checked finite and in range.
#include <gtest/gtest.h>

#include <string>

#include "TempAssets.hpp"
#include "platform/core/SafeJson.hpp"

namespace sj = sl::safejson;

namespace {
std::string nested(int n, char open, char close) { return std::string(size_t(n), open) + std::string(size_t(n), close); }

// Gives the message of the refusal, or an empty string when the text was accepted, which then
// fails the search for the expected words. An exception of another type escapes and fails the
// test.
std::string refusal(const std::string& text) {
  try {
    sj::parse(text);
  } catch (const sl::JsonError& e) {
    return e.what();
  }
  return "";
}
}  // namespace

TEST(SafeJson, BadTextsAreRefusedWithTheirPlace) {
  struct Case { const char* name; std::string text; const char* says; };
  const Case cases[] = {
      {"overflowing number", "{\n  \"a\": [1, 1e999]\n}", "number overflow parsing '1e999' (at line 2, column"},
      {"broken", "{\"a\": [1, 2}", "not valid JSON: parse error at line 1, column 12"},
      {"arrays 20000 deep", nested(20000, '[', ']'), "nest deeper than 256 levels (at line 1, column 257)"},
      {"objects one too deep", [] { std::string s; for (int i = 0; i < 257; ++i) s += "{\"a\":"; return s + "1" + std::string(257, '}'); }(),
       "nest deeper than 256 levels"},
      {"brackets in strings and comments do not count", "// [[[[\n[\"[[[[\", /* {{{{ */ " + nested(300, '[', ']') + "]",
       "(at line 2, column 276)"},
  };
  for (const auto& c : cases) EXPECT_NE(refusal(c.text).find(c.says), std::string::npos) << c.name << ": " << refusal(c.text);
}

TEST(SafeJson, NestingUpToTheLimitAndCommentsAreRead) {
  // The object is level 1 and the 255 arrays bring the depth to exactly 256, the deepest that is
  // accepted. 1e308 is still within a double's range, unlike the 1e999 refused above.
  auto doc = sj::parse("/* header */ {\"deep\": " + nested(255, '[', ']') + ", \"n\": 1e308} // end");
  EXPECT_EQ(doc["n"].get<double>(), 1e308);
  EXPECT_TRUE(doc["deep"].is_array());
}

TEST(SafeJson, NumbersAndWholeNumbersAreCheckedFiniteAndInRange) {
  using nlohmann::json;
  EXPECT_EQ(sj::number(json(2.5), 0, 3), 2.5);
  EXPECT_EQ(sj::whole(json(-7), -10, 10), -7);
  // The largest signed 64-bit value, held here as an unsigned number. It must come back exact,
  // which a detour through double would spoil by rounding it up to 2^63.
  EXPECT_EQ(sj::whole(json(9223372036854775807ull), 0, 9223372036854775807ll), 9223372036854775807ll);
}

TEST(SafeJson, OutOfRangeValuesAreRefusedWithTheRange) {
  using nlohmann::json;
  struct Case { const char* name; json value; bool whole; const char* says; };
  // A string of digits is not converted to a number. The huge unsigned value is 2^64 - 1, which
  // would turn into -1 as a signed number and pass as in range, so it has to be refused by its
  // unsigned value.
  const Case cases[] = {
      {"above", json(1e300), false, "expected a number from -10 to 10, got 1e+300"},
      {"string", json("3"), false, "expected a number from -10 to 10, got \"3\""},
      {"null", json(nullptr), false, "got null"},
      {"fraction for whole", json(2.5), true, "expected a whole number from -10 to 10, got 2.5"},
      {"huge unsigned", json(18446744073709551615ull), true, "got 18446744073709551615"},
      {"below", json(-11), true, "got -11"},
  };
  for (const auto& c : cases) {
    try {
      if (c.whole) sj::whole(c.value, -10, 10);
      else sj::number(c.value, -10, 10);
      // Reached only when nothing was thrown. The failure does not end the test, so the remaining
      // cases still run.
      ADD_FAILURE() << c.name << ": taken";
    } catch (const sl::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(SafeJson, FilesThatCannotBeReadNameThemselves) {
  sltest::TempAssets dir;
  dir.write("good.json", "{\"a\": 1}");
  EXPECT_EQ(sj::readFile(dir.root() / "good.json")["a"], 1);
  struct Case { const char* name; std::filesystem::path file; const char* says; };
  // The folder case relies on TempAssets having made "scenes" in its constructor.
  const Case cases[] = {
      {"missing", dir.root() / "none.json", "none.json: cannot be read (missing)"},
      {"a folder", dir.root() / "scenes", "scenes: cannot be read (not a file)"},
  };
  for (const auto& c : cases) {
    try {
      sj::readFile(c.file);
      ADD_FAILURE() << c.name << ": read";
    } catch (const sl::JsonError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << c.name << ": " << e.what();
    }
  }
}
