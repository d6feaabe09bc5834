#!/usr/bin/env bash
# Takes the pictures of the documentation from the real program under a virtual X server (Xvfb):
#   docs/screenshot.png          the whole screen: the MDI frame with two cogs tiled, the Verb list
#                                and the Hex calculator beside it
#   docs/screens/<window>-100.png and <window>-200.png
#                                every window on its own, at 100% and at 200% (QT_SCALE_FACTOR=2)
# Each run starts on a fresh settings folder. The tab order of every window is printed.
#   scripts/screenshots.sh
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIRLET_SHOTS_BUILD_DIR:-$top/build-shots}

source "$top/scripts/packages.sh"
install_missing xvfb xauth optipng

MIRLET_BUILD_DIR=$build_dir MIRLET_CMAKE_ARGS=-DMIRLET_BUILD_TESTS=OFF "$top/scripts/setup.sh" >/dev/null
cmake --build "$build_dir" --target mirlet_screenshots -j"$(nproc)" >/dev/null
harness=$build_dir/tools/screenshots/mirlet_screenshots

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The cogs are opened by their bare names from their own folder, so no machine's paths show.
mkdir -p "$work/cog" "$work/screens"
cp "$top/tests/data/cogs/00_dualelev.cog" "$top/tests/data/cogs/disco.cog" "$work/cog/"

# shoot <scale> <harness arguments...>: one run of the program on a fresh settings folder, on a
# screen of 1400x900 logical pixels.
shoot() {
  local scale=$1
  shift
  rm -rf "$work/config" "$work/runtime"
  mkdir -p "$work/config"
  mkdir -m 700 "$work/runtime"
  (cd "$work/cog" &&
    env -u QT_QPA_PLATFORM -u QT_SCREEN_SCALE_FACTORS -u QT_AUTO_SCREEN_SCALE_FACTOR \
      XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" QT_SCALE_FACTOR="$scale" \
      xvfb-run -a -s "-screen 0 $((1400 * scale))x$((900 * scale))x24 -dpi 96" "$harness" "$@")
}

shoot 1 overview "$work/screenshot.png" 00_dualelev.cog disco.cog
for scale in 1 2; do
  echo "== $((scale * 100))%"
  shoot "$scale" frame "$work/screens" "$((scale * 100))" 00_dualelev.cog disco.cog
  shoot "$scale" classic "$work/screens" "$((scale * 100))" disco.cog
done

optipng -quiet -o2 "$work/screenshot.png" "$work"/screens/*.png
mkdir -p "$top/docs/screens"
rm -f "$top"/docs/screens/*.png
cp "$work"/screens/*.png "$top/docs/screens/"
cp "$work/screenshot.png" "$top/docs/screenshot.png"
echo "wrote docs/screenshot.png and $(ls "$top"/docs/screens/*.png | wc -l) pictures in docs/screens/"
