#!/usr/bin/env bash
# Builds Stuntline for the browser into build-web/: stuntline.html, .js, .wasm and .data (the
# assets and the two fonts, preloaded). Uses Debian's emscripten, offline. SDL2, Bullet and SQLite
# are built for the browser from Debian's own source packages; those builds are cached in
# build-web-cache/ and reused while the source version and the compiler stay the same.
#
#   scripts/web-build.sh            # build (installs what is missing first)
#   WEB_JOBS=4 scripts/web-build.sh # fewer parallel jobs
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
CACHE=$ROOT/build-web-cache
OUT=$ROOT/build-web
JOBS=${WEB_JOBS:-$(nproc)}

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

# --- what the build needs from Debian -------------------------------------------------------
PACKAGES=(emscripten cmake ninja-build dpkg-dev tcl nlohmann-json3-dev libglm-dev libstb-dev
          fonts-dejavu-core)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "web-build: installing ${missing[*]}"
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- source lists: the machine's own package sources, as deb-src ---------------------------
have_sources() { apt-get indextargets --format '$(CREATED_BY)' 2>/dev/null | grep -qx Sources; }
enable_sources() {
  local codename list=/etc/apt/sources.list.d/stuntline-deb-src.sources
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  local tmp
  tmp=$(mktemp)
  # deb822 files: every stanza of type deb whose suites are this release's becomes a deb-src one.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && [ "$f" != "$list" ] || continue
    awk -v codename="$codename" '
      function flush() {
        if (stanza != "" && isdeb && suites ~ ("(^| )" codename "([- ]|$)")) print stanza "\n"
        stanza = ""; isdeb = 0; suites = ""
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { isdeb = ($0 ~ /(^|[ :])deb( |$)/); stanza = stanza "Types: deb-src\n"; next }
      /^Suites:/ { suites = $0; sub(/^Suites:[[:space:]]*/, "", suites) }
      { stanza = stanza $0 "\n" }
      END { flush() }' "$f" >>"$tmp"
  done
  # one-line lists: "deb URI SUITE..." lines become "deb-src URI SUITE...".
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v codename="$codename" '$1 == "deb" && $0 ~ (" " codename "([- ]|$)") { $1 = "deb-src"; print }' "$f" \
      >>"$tmp.list"
  done
  if [ -s "$tmp" ]; then $SUDO install -m 644 "$tmp" "$list"; fi
  if [ -s "$tmp.list" ]; then $SUDO install -m 644 "$tmp.list" /etc/apt/sources.list.d/stuntline-deb-src.list; fi
  rm -f "$tmp" "$tmp.list"
  echo "web-build: enabled source lists derived from the machine's package sources"
  $SUDO apt-get update -qq
}
have_sources || enable_sources

# --- emscripten's own system libraries (wasm exceptions) go to a writable cache -------------
export EM_CACHE=$CACHE/emcache
# emcc's JavaScript tools need Debian's node modules (node-acorn), which a node from elsewhere
# does not look for by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_FROZEN_CACHE=""  # Debian's config freezes its read-only cache; ours may grow
mkdir -p "$EM_CACHE"
EMCC_VERSION=$(emcc --version | sed -n 1p)
PREFIX=$CACHE/prefix
mkdir -p "$PREFIX/include" "$PREFIX/lib" "$CACHE/src"
# Everything, libraries included, is built with wasm exceptions: a JS-based throw changes
# signalling-NaN floats on their way through the call wrappers, and no exceptions at all aborts.
WEB_FLAGS="-fwasm-exceptions -O2"

# src_dir PKG: unpacks Debian's source package PKG (once per version); prints its folder.
src_dir() {
  local pkg=$1 ver dir
  ver=$(apt-cache showsrc "$pkg" | awk '/^Version:/ {print $2; exit}')
  [ -n "$ver" ] || { echo "web-build: no source package $pkg" >&2; exit 1; }
  dir=$CACHE/src/$pkg-$ver
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" && mkdir -p "$dir"
    (cd "$dir" && apt-get source -qq "$pkg=$ver" >/dev/null)
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}
# emcmake's default emulator flag (--experimental-wasm-threads) is refused by node 20.
emcmake_() { emcmake cmake -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" "$@"; }
# fresh NAME KEY: true when the cached build NAME was made from KEY.
fresh() { [ -f "$PREFIX/.built-$1" ] && [ "$(cat "$PREFIX/.built-$1")" = "$2" ]; }

build_sdl() {
  local d src key
  d=$(src_dir libsdl2); key="$(basename "$d") $EMCC_VERSION $WEB_FLAGS"
  fresh sdl2 "$key" && return
  echo "web-build: SDL2 from $(basename "$d")"
  src=$(find "$d" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "$CACHE/b-sdl2"
  emcmake_ -S "$src" -B "$CACHE/b-sdl2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS="$WEB_FLAGS" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >"$CACHE/sdl2.log" 2>&1
  cmake --build "$CACHE/b-sdl2" -j"$JOBS" >>"$CACHE/sdl2.log" 2>&1
  cmake --install "$CACHE/b-sdl2" >>"$CACHE/sdl2.log" 2>&1
  echo "$key" >"$PREFIX/.built-sdl2"
}

build_bullet() {
  local d src key
  d=$(src_dir bullet); key="$(basename "$d") $EMCC_VERSION $WEB_FLAGS"
  fresh bullet "$key" && return
  echo "web-build: Bullet from $(basename "$d")"
  src=$(find "$d" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "$CACHE/b-bullet"
  emcmake_ -S "$src" -B "$CACHE/b-bullet" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="$WEB_FLAGS" -DCMAKE_C_FLAGS="$WEB_FLAGS" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DBUILD_SHARED_LIBS=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF \
    -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF \
    -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DUSE_GRAPHICAL_BENCHMARK=OFF >"$CACHE/bullet.log" 2>&1
  cmake --build "$CACHE/b-bullet" -j"$JOBS" >>"$CACHE/bullet.log" 2>&1
  cmake --install "$CACHE/b-bullet" >>"$CACHE/bullet.log" 2>&1
  echo "$key" >"$PREFIX/.built-bullet"
}

build_sqlite() {
  local d src key
  d=$(src_dir sqlite3); key="$(basename "$d") $EMCC_VERSION $WEB_FLAGS"
  fresh sqlite3 "$key" && return
  echo "web-build: SQLite from $(basename "$d")"
  src=$(find "$d" -mindepth 1 -maxdepth 1 -type d | head -1)
  rm -rf "$CACHE/b-sqlite3" && mkdir -p "$CACHE/b-sqlite3"
  # The single-file build (sqlite3.c) is generated by the host's tools, then compiled for the web
  # without threads: the browser build runs the store on the frame's thread.
  (cd "$CACHE/b-sqlite3" && "$src/configure" >"$CACHE/sqlite3.log" 2>&1 &&
    make -j"$JOBS" sqlite3.c >>"$CACHE/sqlite3.log" 2>&1)
  emcc $WEB_FLAGS -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DQS=0 \
    -c "$CACHE/b-sqlite3/sqlite3.c" -o "$CACHE/b-sqlite3/sqlite3.o"
  emar rcs "$PREFIX/lib/libsqlite3.a" "$CACHE/b-sqlite3/sqlite3.o"
  cp "$CACHE/b-sqlite3/sqlite3.h" "$CACHE/b-sqlite3/sqlite3ext.h" "$PREFIX/include/"
  echo "$key" >"$PREFIX/.built-sqlite3"
}

build_sdl &
sdl_pid=$!
build_bullet
build_sqlite
wait "$sdl_pid"

# Header-only libraries come from Debian's desktop packages as they are.
mkdir -p "$PREFIX/include"
for h in nlohmann glm stb; do ln -sfn "/usr/include/$h" "$PREFIX/include/$h"; done

# --- the game ----------------------------------------------------------------------------
# Warnings are errors here too: clang finds a few that g++ lets pass (an unused constant).
emcmake_ -S . -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTUNTLINE_WERROR=ON \
  -DSTUNTLINE_TESTS=OFF -DSTUNTLINE_BENCH=OFF -DSL_WEB_PREFIX="$PREFIX" >"$CACHE/game-cmake.log" 2>&1 ||
  { cat "$CACHE/game-cmake.log"; exit 1; }
cmake --build "$OUT" --target stuntline -- -j"$JOBS"
ls -l "$OUT"/stuntline.html "$OUT"/stuntline.js "$OUT"/stuntline.wasm "$OUT"/stuntline.data
echo "web-build: open build-web/stuntline.html through a web server (scripts/web-test.sh serves and tests it)"
