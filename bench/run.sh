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

xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 130 160); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
      xvfb_pid=$!
      export DISPLAY=":$n"
      for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      break
    fi
  done
fi
export LIBGL_ALWAYS_SOFTWARE=1
showcase() {  # prefix... : runs the 500-object look-book for 300 frames and prints its figures
  local data out
  data=$(mktemp -d)
  out=$("$@" ./build/stuntline --scene ShowcaseCrowd --frames 330 --fps --data-dir "$data" 2>/dev/null || true)
  rm -rf "$data"
  echo "$out"
}
out=$(showcase env)
echo "showcase_fps_1280x720 $(awk '$1 == "fps" {print $2}' <<<"$out") fps"
echo "showcase_render_setup_cpu_ms $(awk '$1 == "render_setup_cpu_ms" {print $2}' <<<"$out") ms"
if command -v taskset >/dev/null && [ "$(nproc)" -ge 2 ]; then
  out=$(showcase taskset -c 0,1 env LP_NUM_THREADS=2)
  echo "showcase_fps_1280x720_2cores $(awk '$1 == "fps" {print $2}' <<<"$out") fps"
fi
