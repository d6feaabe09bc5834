#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages) when it is missing, then configures and
# builds into build/ (or $MIRLET_BUILD_DIR). Used by run.sh and test.sh.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIRLET_BUILD_DIR:-$top/build}
build_type=${MIRLET_BUILD_TYPE:-RelWithDebInfo}

source "$top/scripts/packages.sh"
install_missing cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev
# The crash recovery test kills the real program on a virtual X server after typing into it.
install_missing xvfb xdotool

cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${MIRLET_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
