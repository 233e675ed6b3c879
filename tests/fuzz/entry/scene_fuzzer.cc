// libFuzzer entry for the scene/prefab loader (built by scripts/fuzz.sh).
#include "fuzz/FuzzTargets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sltest::fuzzSceneFile(data, size);
}
