#!/usr/bin/env bash
# The browser build's figures, one line each (NAME VALUE UNIT): the gzipped size of the game's
# WebAssembly, the time from asking for the page to its first drawn frame (a fresh browser
# profile, so the wasm is compiled cold), the frame rate riding level 0 at 1280x720 (the keyboard
# rider of the browser test) and the milliseconds each of those frames spends in the game's own
# code, in headless Chromium (software WebGL: SwiftShader draws in the browser's GPU process, so a
# frame rate under 60 with a small game cost means the rasteriser, not the game, is short of CPU).
# Needs build-web/ (scripts/web-build.sh); bench/run.sh calls this only when build-web/ exists.
# Extra arguments go to the driver, e.g. --size 640x360 or --seconds 20.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/stuntline.wasm ] || { echo "web-bench: build-web/ is missing: run scripts/web-build.sh" >&2; exit 1; }
echo "web_wasm_gzip_kb $(( $(gzip -9c build-web/stuntline.wasm | wc -c) / 1024 )) kB"
python3 scripts/web_driver.py bench "$@"
# The frame rate depends on how busy the machine is (the software rasteriser needs the CPU).
echo "web_bench_load_1min $(cut -d' ' -f1 /proc/loadavg) on $(nproc) cores"
