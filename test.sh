#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors and runs every test.
# Tests that need a display run on an Xvfb server started here.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTUNTLINE_WERROR=ON >/dev/null
jobs=$(nproc); [ "$jobs" -gt 4 ] && jobs=4
cmake --build build -- -j"$jobs"

. ./scripts/xvfb.sh
cd build
ctest --output-on-failure -j2 --timeout 300
