#!/usr/bin/env bash
# Builds and runs every benchmark; prints one line per figure: NAME VALUE UNIT.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -- -j"$(nproc)" >/dev/null
for b in build/bench/*; do
  [ -x "$b" ] || continue
  "$b" --figures
done
