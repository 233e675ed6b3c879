#!/usr/bin/env bash
# Tests the browser build in a real browser: serves build-web/ on 127.0.0.1 only, opens it in
# headless Chromium (Debian's chromium) over the DevTools protocol, clicks from the menu through
# the garage into level 0, rides it to the finish with key events (retrying after three crashes,
# as a player would), saves docs/screenshots/web-menu.png, web-level0.png and web-finish.png,
# reloads the page and checks that the saved progress (level 1 open) is still there; then opens
# the privacy link, holds the on-screen throttle with one finger while two others tap pause and
# resume (multi-touch), tips the device (tilt) and turns a phone-sized page upright and back
# (web-phone-upright.png, web-phone.png).
# Build first with scripts/web-build.sh. Not part of ./test.sh. Extra arguments go to the driver
# (scripts/web_driver.py test --help).
set -euo pipefail
cd "$(dirname "$0")/.."
if ! dpkg-query -W -f='${Status}' chromium 2>/dev/null | grep -q "install ok installed"; then
  echo "web-test: installing chromium"
  SUDO=""; if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends chromium
fi
exec python3 scripts/web_driver.py test "$@"
