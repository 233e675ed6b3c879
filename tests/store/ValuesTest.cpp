// What a read returns: defaults, types, exact values, whether or not the value went to disk.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "StoreTestUtil.hpp"
#include "platform/store/KeyValueStore.hpp"

namespace sl {
namespace {

using Bits = std::uint32_t;
// Carries an int or a float as its raw 32 bits, so one table column can hold either. I(-1) is
// 0xffffffff and F(1.f) is 0x3f800000.
Bits I(std::int32_t v) { return std::bit_cast<Bits>(v); }
Bits F(float v) { return std::bit_cast<Bits>(v); }

// One set call: type says whether bits is handed over as an int or as a float.
struct Write {
  std::string key;
  ValueType type;
  Bits bits;
};

// A list of writes followed by one read, run by several tests against different kinds of store.
// def is ignored when passDefault is false, and the getter is then called without a default.
struct Case {
  const char* name;
  std::vector<Write> writes;
  std::string key;
  ValueType readAs;
  bool passDefault;
  Bits def;
  Bits expected;  // compared bit for bit, so -0.0 is not 0.0 and NaN payloads count
  // Separate from the value read: a key stored with the other type gives the default, yet it still
  // exists.
  bool expectHas;
};

// The length is given because a string built from the bare literal would stop at the NUL and hold
// just "a". It has to stay above kCases, which copies it during static initialisation.
const std::string kNulKey("a\0b", 3);

// The file-backed tests use each name as a file name inside one shared directory. Names therefore
// have to be unique and free of slashes, or a case would start with another's data or fail to
// open.
const std::vector<Case> kCases = {
    {"absent int reads 0", {}, "TotalScore", ValueType::Int, false, 0, I(0), false},
    {"absent float reads +0.0", {}, "CheckPoint", ValueType::Float, false, 0, F(0.f), false},
    {"absent int with default", {}, "TotalScore", ValueType::Int, true, I(-7), I(-7), false},
    {"absent float with default", {}, "TotalTime", ValueType::Float, true, F(12.5f), F(12.5f), false},
    {"int reads back", {{"l3", ValueType::Int, I(1)}}, "l3", ValueType::Int, true, I(9), I(1), true},
    {"float reads back", {{"CheckPointX", ValueType::Float, F(-81.25f)}}, "CheckPointX",
     ValueType::Float, false, 0, F(-81.25f), true},
    {"int key read as float gives the float default", {{"coincount", ValueType::Int, I(3)}},
     "coincount", ValueType::Float, true, F(7.5f), F(7.5f), true},
    {"float key read as int gives the int default", {{"TotalTime", ValueType::Float, F(3.f)}},
     "TotalTime", ValueType::Int, true, I(-3), I(-3), true},
    {"float key read as int without default gives 0", {{"TotalTime", ValueType::Float, F(3.f)}},
     "TotalTime", ValueType::Int, false, 0, I(0), true},
    {"keys are case-sensitive", {{"TotalScore", ValueType::Int, I(5)}}, "totalscore",
     ValueType::Int, true, I(-1), I(-1), false},
    {"differently cased keys are separate",
     {{"TotalScore", ValueType::Int, I(5)}, {"totalScore", ValueType::Int, I(6)}}, "TotalScore",
     ValueType::Int, false, 0, I(5), true},
    {"later write of the other type retypes the key",
     {{"MusicVolume", ValueType::Int, I(1)}, {"MusicVolume", ValueType::Float, F(0.f)}},
     "MusicVolume", ValueType::Int, true, I(42), I(42), true},
    {"retyping with the same bit pattern still retypes",
     {{"CheckPoint", ValueType::Int, I(0)}, {"CheckPoint", ValueType::Float, F(0.f)}}, "CheckPoint",
     ValueType::Float, true, F(5.f), F(0.f), true},
    {"last write wins", {{"TotalScore", ValueType::Int, I(10)}, {"TotalScore", ValueType::Int, I(-90)}},
     "TotalScore", ValueType::Int, false, 0, I(-90), true},
    {"negative int", {{"TotalScore", ValueType::Int, I(-123456)}}, "TotalScore", ValueType::Int,
     false, 0, I(-123456), true},
    {"int minimum", {{"m", ValueType::Int, I(std::numeric_limits<std::int32_t>::min())}}, "m",
     ValueType::Int, false, 0, I(std::numeric_limits<std::int32_t>::min()), true},
    {"int maximum", {{"m", ValueType::Int, I(std::numeric_limits<std::int32_t>::max())}}, "m",
     ValueType::Int, false, 0, I(std::numeric_limits<std::int32_t>::max()), true},
    {"negative zero stays negative", {{"z", ValueType::Float, F(-0.f)}}, "z", ValueType::Float,
     true, F(1.f), F(-0.f), true},
    {"NaN keeps its payload", {{"n", ValueType::Float, 0x7fc12345u}}, "n", ValueType::Float, false,
     0, 0x7fc12345u, true},
    {"negative signalling NaN", {{"n", ValueType::Float, 0xff800001u}}, "n", ValueType::Float,
     false, 0, 0xff800001u, true},
    {"smallest denormal", {{"d", ValueType::Float, 0x00000001u}}, "d", ValueType::Float, false, 0,
     0x00000001u, true},
    {"infinity", {{"i", ValueType::Float, F(-std::numeric_limits<float>::infinity())}}, "i",
     ValueType::Float, false, 0, F(-std::numeric_limits<float>::infinity()), true},
    {"largest float", {{"x", ValueType::Float, F(std::numeric_limits<float>::max())}}, "x",
     ValueType::Float, false, 0, F(std::numeric_limits<float>::max()), true},
    {"a tenth is not rounded through double", {{"t", ValueType::Float, F(0.1f)}}, "t",
     ValueType::Float, false, 0, F(0.1f), true},
    {"empty key is a key", {{"", ValueType::Int, I(4)}}, "", ValueType::Int, false, 0, I(4), true},
    {"embedded NUL is part of the key", {{kNulKey, ValueType::Int, I(8)}}, "a", ValueType::Int,
     true, I(-2), I(-2), false},
    {"key with embedded NUL reads back", {{kNulKey, ValueType::Int, I(8)}}, kNulKey,
     ValueType::Int, false, 0, I(8), true},
    {"unicode key", {{"Münze ✓", ValueType::Int, I(77)}}, "Münze ✓", ValueType::Int, false, 0,
     I(77), true},
};

// Replays the writes in order, which matters where a case writes the same key twice. The bits go
// through bit_cast, not a numeric conversion, which would change the value.
void apply(KeyValueStore& store, const std::vector<Write>& writes) {
  for (const Write& w : writes) {
    if (w.type == ValueType::Int)
      store.setInt(w.key, std::bit_cast<std::int32_t>(w.bits));
    else
      store.setFloat(w.key, std::bit_cast<float>(w.bits));
  }
}

// Makes the single read of a case and compares it as an integer. As floats, a NaN would not equal
// itself and -0.0 would equal 0.0.
void check(const KeyValueStore& store, const Case& c) {
  Bits got;
  if (c.readAs == ValueType::Int)
    got = I(c.passDefault ? store.getInt(c.key, std::bit_cast<std::int32_t>(c.def)) : store.getInt(c.key));
  else
    got = F(c.passDefault ? store.getFloat(c.key, std::bit_cast<float>(c.def)) : store.getFloat(c.key));
  EXPECT_EQ(got, c.expected) << std::hex << "got 0x" << got << ", want 0x" << c.expected;
  // Holds whatever the getter returned. For "coincount", stored as int 3 and read as float, the
  // read gives the default 7.5 while hasKey is true.
  EXPECT_EQ(store.hasKey(c.key), c.expectHas);
}

TEST(StoreValues, InMemory) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto store = KeyValueStore::inMemory();
    apply(*store, c.writes);
    check(*store, c);
    store->endFrame();
    // Checked again because handing over the frame must not change what a read returns.
    check(*store, c);
  }
}

// Reads come from memory at once, before the frame has been handed to the writer.
TEST(StoreValues, FileBackedBeforeEndFrame) {
  test::ScratchDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // Each case opens a file of its own, so no earlier case can supply the key.
    auto store = KeyValueStore::open(dir / c.name);
    ASSERT_TRUE(store->persistent());
    apply(*store, c.writes);
    check(*store, c);
  }
}

TEST(StoreValues, AfterReopen) {
  test::ScratchDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      // There is no flush() here. The end of the scope closes the store, and that has to put the
      // frame on disk before the file is opened again.
      auto store = KeyValueStore::open(dir / c.name);
      apply(*store, c.writes);
      store->endFrame();
    }
    auto reopened = KeyValueStore::open(dir / c.name);
    check(*reopened, c);
  }
}

// The same writes spread over frames, so some go out coalesced and some one per frame.
TEST(StoreValues, AfterReopenWithWritesInSeparateFrames) {
  test::ScratchDir dir;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    {
      auto store = KeyValueStore::open(dir / c.name);
      for (std::size_t i = 0; i < c.writes.size(); ++i) {
        // Wraps one write in a list of its own, so each write becomes a separate frame.
        apply(*store, {c.writes[i]});
        store->endFrame();
        // Even-numbered writes are forced out at once and odd ones are left for the close. In
        // "last write wins", 10 is flushed by itself and -90 follows in a later frame, so the
        // second write has to replace a row already saved.
        if (i % 2 == 0) store->flush();
      }
    }
    auto reopened = KeyValueStore::open(dir / c.name);
    check(*reopened, c);
  }
}

TEST(StoreValues, EntriesListEveryKeyOnceWithItsTypeSortedByKey) {
  test::ScratchDir dir;
  const auto file = dir / "progress.db";
  {
    auto store = KeyValueStore::open(file);
    store->setInt("u2", 1);
    store->setFloat("TotalTime", 14.5f);
    store->setInt("TotalScore", -40);
    store->setInt("MusicVolume", 1);
    store->setFloat("MusicVolume", 0.f);  // retyped: listed once, as a float
  }
  // The order matters: the first pass adds c4 and saves it by closing at the end of the pass, and
  // the second expects to find it in the file.
  for (const bool reopened : {false, true}) {
    SCOPED_TRACE(reopened ? "after reopen" : "before close");
    auto store = KeyValueStore::open(file);
    if (!reopened) store->setInt("c4", 1);  // unsaved yet, still listed; saved by the close
    auto entries = store->entries();
    std::vector<std::string> keys;
    for (const auto& e : entries) keys.push_back(e.key);
    // Sorted by byte value, so capitals come before small letters and "TotalTime" stands ahead of
    // "c4".
    EXPECT_EQ(keys, (std::vector<std::string>{"MusicVolume", "TotalScore", "TotalTime", "c4", "u2"}));
    // Fatal, because the checks below index up to entries[4].
    ASSERT_EQ(entries.size(), 5u);
    EXPECT_EQ(entries[0].type, ValueType::Float);
    // Compared as bits, so a stored -0.0 would fail.
    EXPECT_EQ(F(entries[0].floatValue), F(0.f));
    EXPECT_EQ(entries[1].type, ValueType::Int);
    EXPECT_EQ(entries[1].intValue, -40);
    EXPECT_EQ(entries[2].type, ValueType::Float);
    EXPECT_EQ(entries[2].floatValue, 14.5f);
    EXPECT_EQ(entries[4].intValue, 1);
  }
}

}  // namespace
}  // namespace sl
