#!/usr/bin/env bash
# Installs what the build needs (Debian 12 packages) when it is missing, then configures and
# builds into build/ (or $MIRLET_BUILD_DIR). Used by run.sh and test.sh.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIRLET_BUILD_DIR:-$top/build}
build_type=${MIRLET_BUILD_TYPE:-RelWithDebInfo}

source "$top/scripts/packages.sh"
# libqt6svg6 draws the program's icon into PNG files during the build; QScintilla is the cog text
# box. Python runs the checks of the layers' includes and links (binutils' nm reads the libraries'
# symbols) and clang-format the check of the code's form, all among the tests.
install_missing cmake ninja-build g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libqt6svg6 libqscintilla2-qt6-dev \
    python3 binutils clang-format

cmake -S "$top" -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" ${MIRLET_CMAKE_ARGS:-} >/dev/null
cmake --build "$build_dir" -j"$(nproc)"
