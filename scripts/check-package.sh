#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of an existing build:
# validators, a staged install, then `cpack -G DEB` unpacked into a scratch root.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIRLET_BUILD_DIR:-$top/build}

source "$top/scripts/packages.sh"
install_missing desktop-file-utils appstream dpkg-dev libxml2-utils

desktop-file-validate "$top/data/mirlet.desktop"
appstreamcli validate --no-net "$top/data/io.github.mirlet.Mirlet.metainfo.xml"
xmllint --noout "$top/data/mirlet-mime.xml"

expected=(
  bin/mirlet
  bin/mirlet-check
  bin/mirlet-lsp
  share/applications/mirlet.desktop
  share/icons/hicolor/scalable/apps/mirlet.svg
  share/mime/packages/mirlet.xml
  share/metainfo/io.github.mirlet.Mirlet.metainfo.xml
  share/doc/mirlet/copyright
)
check_tree() {
  local root=$1
  for file in "${expected[@]}"; do
    [ -f "$root/$file" ] || { echo "missing from $root: $file"; exit 1; }
  done
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

DESTDIR="$scratch/stage" cmake --install "$build_dir" --prefix /usr >/dev/null
check_tree "$scratch/stage/usr"

(cd "$build_dir" && cpack -G DEB -B "$scratch/package" >/dev/null)
deb=$(ls "$scratch"/package/*.deb)
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || { echo "the package does not depend on the Qt runtime"; exit 1; }
dpkg -x "$deb" "$scratch/unpacked"
check_tree "$scratch/unpacked/usr"
"$scratch/unpacked/usr/bin/mirlet" --version | grep -q '^mirlet '
"$scratch/unpacked/usr/bin/mirlet-check" --version | grep -q '^mirlet-check '
"$scratch/unpacked/usr/bin/mirlet-lsp" --version | grep -q '^mirlet-lsp '
echo "package check passed: $(basename "$deb")"
