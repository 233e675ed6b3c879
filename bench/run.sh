#!/usr/bin/env bash
# Builds and runs every benchmark; prints one line per figure: NAME VALUE UNIT.
# The renderer's figures need a display: an Xvfb server is started when none is set.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -- -j"$(nproc)" >/dev/null

for b in build/bench/*; do
  [ -x "$b" ] || continue
  "$b" --figures
done

. ./scripts/xvfb.sh
# Process start to the first menu frame in a window, fresh data folder (warm and cold cache).
python3 bench/launch_bench.py build/stuntline || echo "launch bench: failed" >&2
showcase() {  # prefix... : runs the 500-object look-book for 300 frames and prints its figures
  local data out
  data=$(mktemp -d)
  out=$("$@" ./build/stuntline --scene ShowcaseCrowd --frames 330 --fps --data-dir "$data" 2>/dev/null || true)
  rm -rf "$data"
  echo "$out"
}
median_fps() {  # prefix... : the middle of three runs' frame rates
  for _ in 1 2 3; do showcase "$@" | awk '$1 == "fps" {print $2}'; done | sort -n | sed -n 2p
}
out=$(showcase env)
echo "showcase_fps_1280x720 $(median_fps env) fps"
echo "showcase_render_setup_cpu_ms $(awk '$1 == "render_setup_cpu_ms" {print $2}' <<<"$out") ms"
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
  echo "showcase_fps_1280x720_2cores $(median_fps taskset -c 0,1 env LP_NUM_THREADS=2) fps"
fi
level_fps() {  # prefix... : level 0 ridden at full throttle in a 1280x720 window; its frame rate
  local data ride
  data=$(mktemp -d)
  ride="$data/throttle.txt"
  echo "0.0 key-down up" >"$ride"
  "$@" ./build/stuntline --level 0 --input "$ride" --size 1280x720 --frames 330 --fps --data-dir "$data" 2>/dev/null |
    awk '$1 == "fps" {print $2}' || true
  rm -rf "$data"
}
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
  echo "level_fps_1280x720_2cores $(for _ in 1 2 3; do level_fps taskset -c 0,1 env LP_NUM_THREADS=2; done | sort -n | sed -n 2p) fps"
fi
# The browser build's figures, when it has been built (scripts/web-build.sh); never required.
if [ -f build-web/stuntline.wasm ] && command -v chromium >/dev/null; then
  scripts/web-bench.sh || echo "web-bench: failed (see above)" >&2
fi
