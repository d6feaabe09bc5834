#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless. The desktop tests start the real
# program on an X server of their own (Xvfb with the openbox window manager); the rest run on the
# offscreen platform.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
source "$top/scripts/packages.sh"
# The file tests set ACL entries on the files they save; the real-display tests (and the crash
# recovery test, which kills the real program after typing into it) run on a virtual X server.
install_missing acl xvfb openbox xdotool x11-utils imagemagick
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${MIRLET_BUILD_DIR:-$top/build}" --output-on-failure -j"$(nproc)"
