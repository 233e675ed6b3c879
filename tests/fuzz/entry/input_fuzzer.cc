// libFuzzer entry for the scripted-input parser (built by scripts/fuzz.sh).
#include "fuzz/FuzzTargets.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return sltest::fuzzInputScript(data, size);
}
