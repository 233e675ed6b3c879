#pragma once
// The loaders as fuzz targets: any bytes in, never a crash, a hang or a leak out.
// Built into libFuzzer binaries by scripts/fuzz.sh (tests/fuzz/entry/) and replayed over the
// corpus and every crash ever found by the regression test in this folder.
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace sltest {

/// Reads `data` as a scene file and builds it (prefabs come from the shipped assets).
int fuzzSceneFile(const std::uint8_t* data, std::size_t size);
/// Reads `data` as a scripted-input timeline and plays all of it into an input state.
int fuzzInputScript(const std::uint8_t* data, std::size_t size);
/// The assets folder the scene target reads prefabs from ($SL_ASSETS, else the source tree).
std::filesystem::path fuzzAssets();

}  // namespace sltest
