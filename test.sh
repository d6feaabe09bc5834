#!/usr/bin/env bash
# Sets everything up, builds and runs every test headless.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
# The file tests set ACL entries on the files they save.
source "$top/scripts/packages.sh"
install_missing acl
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "${MIRLET_BUILD_DIR:-$top/build}" --output-on-failure -j"$(nproc)"
