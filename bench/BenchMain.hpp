#pragma once
// The shared entry point of every benchmark: `--figures` prints the NAME VALUE UNIT lines
// that bench/run.sh collects; anything else runs Google Benchmark as usual.
#include <benchmark/benchmark.h>

#include <cstring>

inline int benchMain(int argc, char** argv, int (*figures)()) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--figures") == 0) return figures();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
