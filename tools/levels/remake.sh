#!/bin/sh
# Re-makes levels after a design change: writes their files, lets the ride bot ride and store
# them, then plays every stored ride in the game binary and prints the table.
#   tools/levels/remake.sh 0 15 21        (build folder: $BUILD, default build)
set -e
cd "$(dirname "$0")/../.."
BUILD=${BUILD:-build}
python3 tools/levels/make_levels.py "$@"
for n in "$@"; do "$BUILD/tools/ride_bot" "$n" 2>/dev/null | tail -4; done
"$BUILD/tools/level_check" "$@" 2>/dev/null
