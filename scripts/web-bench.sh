#!/usr/bin/env bash
# The browser build's figures, one line each (NAME VALUE UNIT): the gzipped size of the game's
# WebAssembly, the time from asking for the page to its first drawn frame, and the frame rate
# riding level 0 at 1280x720, both in headless Chromium (software WebGL). Needs build-web/
# (scripts/web-build.sh); bench/run.sh calls this only when build-web/ exists.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -f build-web/stuntline.wasm ] || { echo "web-bench: build-web/ is missing: run scripts/web-build.sh" >&2; exit 1; }
echo "web_wasm_gzip_kb $(( $(gzip -9c build-web/stuntline.wasm | wc -c) / 1024 )) kB"
python3 scripts/web_driver.py bench "$@"
