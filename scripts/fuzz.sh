#!/usr/bin/env bash
# Fuzzes the scene/prefab loader and the scripted-input parser with libFuzzer (from Debian's
# clang package, installed here if missing; ./test.sh does not need it) for SECONDS each,
# both targets side by side, under AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/fuzz.sh 600
#
# Seeds come from tests/fuzz/corpus/{scene,input} (the shipped scenes, prefabs and rides, and
# what earlier runs found); new inputs that reach new code are merged back there (minimised). A crashing input is written to tests/fuzz/crashes/{scene,input}/,
# where the regression test (test_fuzz) replays it on every ./test.sh run. Exit 1 on a crash.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-60}
case "$seconds" in ''|*[!0-9]*) echo "usage: scripts/fuzz.sh SECONDS" >&2; exit 2 ;; esac
./scripts/setup.sh

if ! command -v clang++ >/dev/null || ! clang++ -fsanitize=fuzzer -x c++ - -o /dev/null 2>/dev/null <<<'
#include <cstdint>
#include <cstddef>
extern "C" int LLVMFuzzerTestOneInput(const uint8_t*, size_t) { return 0; }'; then
  echo "fuzz: installing clang (libFuzzer)"
  SUDO=""; [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends clang libclang-rt-dev
fi

build=build-fuzz
san="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The engine is instrumented for coverage; the entry points link libFuzzer's main.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DSTUNTLINE_TESTS=OFF -DSTUNTLINE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $san" \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" --target stuntline_engine stuntline_game -- -j"$jobs"

libs=$(pkg-config --libs sdl2 openal sqlite3 bullet epoxy stb)
for target in scene input; do
  clang++ -std=c++20 -O1 -g -fsanitize=fuzzer $san -I src -I tests \
    -DSL_SOURCE_ASSETS="\"$root/assets\"" -DGLM_ENABLE_EXPERIMENTAL \
    tests/fuzz/entry/${target}_fuzzer.cc tests/fuzz/FuzzTargets.cpp \
    -Wl,--whole-archive "$build/libstuntline_game.a" "$build/libstuntline_engine.a" -Wl,--no-whole-archive \
    $libs -lpthread -o "$build/${target}_fuzzer"
done

export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SL_ASSETS="$root/assets"
mkdir -p tests/fuzz/crashes/scene tests/fuzz/crashes/input
pids=()
for target in scene input; do
  work="$build/corpus-$target"
  rm -rf "$work"; mkdir -p "$work"
  # Each target logs to its own file; the figures are read from there afterwards.
  "$build/${target}_fuzzer" "$work" "tests/fuzz/corpus/$target" -max_total_time="$seconds" \
    -max_len=65536 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="tests/fuzz/crashes/$target/" >"$build/fuzz-$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in 0 1; do wait "${pids[$i]}" || status=1; done

for target in scene input; do
  log="$build/fuzz-$target.log"
  execs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
  # Keep only what adds coverage, cut to 1 KB: the committed corpus stays small (the shipped
  # files among the seeds keep the long inputs).
  before=$(ls "tests/fuzz/corpus/$target" | wc -l)
  "$build/${target}_fuzzer" -merge=1 -max_len=1024 "tests/fuzz/corpus/$target" "$build/corpus-$target" \
    >"$build/merge-$target.log" 2>&1 || true
  after=$(ls "tests/fuzz/corpus/$target" | wc -l)
  echo "fuzz $target: $execs executions in ${seconds} s, corpus $before -> $after files"
  if grep -qE "ERROR: libFuzzer|SUMMARY: (Address|Undefined|Leak)Sanitizer|deadly signal|timeout" "$log"; then
    echo "fuzz $target: CRASH, see $log; the input is in tests/fuzz/crashes/$target/"
    grep -E -A25 "ERROR|SUMMARY|deadly" "$log" | head -60
    status=1
  fi
done
[ $status -eq 0 ] && echo "fuzz: no crash"
exit $status
