#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it. Extra arguments go to the game
# (for example: ./play.sh --scene RideTest).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build --target stuntline -- -j"$(nproc)" >/dev/null
exec ./build/stuntline "$@"
