#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/,
# runs every test and a set of headless rides with random input, and fails on any finding.
# Leaks that belong to system libraries (libdbus under SDL's init, Mesa's llvmpipe, the X
# and GL loaders) are suppressed in scripts/sanitize.supp, so a finding in our code stands out.
# Not part of ./test.sh (it takes several minutes); run it before handing in engine work.
#
#   scripts/sanitize.sh            build, every test, the random rides
#   SL_RIDES=0 scripts/sanitize.sh skip the rides
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
./scripts/setup.sh

build=build-asan
flags="-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer -Wno-maybe-uninitialized"
# Warnings are errors in the normal build; under ASan, GCC warns falsely (maybe-uninitialized).
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=OFF \
  -DSTUNTLINE_BENCH=OFF -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
  $(command -v ccache >/dev/null && echo -DCMAKE_CXX_COMPILER_LAUNCHER=ccache) >/dev/null
jobs=$(nproc); [ "$jobs" -gt 8 ] && jobs=8
cmake --build "$build" -- -j"$jobs"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$root/scripts/sanitize.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
. ./scripts/xvfb.sh

# Mesa unloads its driver before LeakSanitizer reports, so the driver's leaks come back with
# no module to suppress them by. Every test runs once without a display and with leak checks;
# the tests that draw through GL run again on the display with every check but leaks.
gl_tests='^(GlRenderer|ShowcaseScreenshot|Window)[.]'
echo "sanitize: every test (no display, leak checks on)"
(cd "$build" && env -u DISPLAY ctest -j"$jobs" --timeout 900 --output-on-failure) ||
  { echo "sanitize: a test failed"; exit 1; }
if [ -n "${DISPLAY:-}" ]; then
  echo "sanitize: the GL tests on the display (leak checks off)"
  (cd "$build" && ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=0" ctest -j"$jobs" --timeout 900 --output-on-failure \
    -R "$gl_tests") || { echo "sanitize: a GL test failed"; exit 1; }
fi

if [ "${SL_RIDES:-1}" != 0 ]; then
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/sl-sanitize-XXXXXX")
  trap 'rm -rf "$scratch"; stop_xvfb' EXIT
  # Scenes by name, and levels of the riding scene as --level opens them.
  scenes=(RideTest BikeLineup Main Garage)
  [ -f assets/scenes/GamePlay.json ] && scenes+=(GamePlay level-0 level-15 level-29)
  failed=0
  for scene in "${scenes[@]}"; do
    start=(--scene "$scene")
    [[ $scene == level-* ]] && start=(--level "${scene#level-}")
    for seed in 1 2 3; do
      ride="$scratch/$scene-$seed.txt"
      python3 - "$seed" >"$ride" <<'PY'
import random, sys
r = random.Random(int(sys.argv[1]))
keys = ["up", "down", "left", "right", "space", "escape", "w", "a", "s", "d"]
t = 0.0
for _ in range(400):
    t += r.uniform(0, 0.08)
    k = r.random()
    if k < 0.5:
        print(f"{t:.3f} {r.choice(['key-down', 'key-up'])} {r.choice(keys)}")
    elif k < 0.6:
        print(f"{t:.3f} tilt {r.uniform(-1.5, 1.5):.3f}")
    elif k < 0.9:
        i = r.randrange(6)
        v = r.choice(["touch-down", "touch-move", "touch-up"])
        print(f"{t:.3f} {v} {i}" + ("" if v == "touch-up" else f" {r.uniform(0, 1280):.0f} {r.uniform(0, 720):.0f}"))
    else:
        print(f"{t:.3f} {r.choice(['press', 'release', 'click'])} {r.choice(['Pause', 'Resume', 'Restart', 'Play', 'Back', 'Nothing'])}")
PY
      for mode in "--headless" ""; do
        [ -z "$mode" ] && [ -z "${DISPLAY:-}" ] && continue
        log="$scratch/$scene-$seed${mode:+-headless}.log"
        set +e
        leaks=1; [ -z "$mode" ] && leaks=0  # windowed: the GL driver's leaks, as above
        ASAN_OPTIONS="$ASAN_OPTIONS:detect_leaks=$leaks" "$build/stuntline" $mode "${start[@]}" --frames 900 --frame-time 0.0166667 --seed "$seed" \
          --input "$ride" --data-dir "$scratch/data-$scene-$seed" --dump-state "$scratch/dump.json" >"$log" 2>&1
        rc=$?
        set -e
        if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$log" || [ $rc -ge 128 ] || [ $rc -eq 1 ]; then
          echo "sanitize: ride $scene seed $seed ${mode:-windowed} failed (exit $rc):"
          grep -E -A30 "Sanitizer|runtime error:" "$log" | head -60 || true
          failed=1
        elif [ $rc -ne 0 ]; then
          # A refused scene is the loader's answer, not a finding; the tests cover the scenes.
          echo "sanitize: ride $scene seed $seed ${mode:-windowed} not ridden (exit $rc): $(tail -1 "$log")"
        else
          echo "sanitize: ride $scene seed $seed ${mode:-windowed}: clean"
        fi
      done
    done
  done
  [ $failed -eq 0 ] || { echo "sanitize: findings in the rides"; exit 1; }
fi
echo "sanitize: no findings"
