#!/usr/bin/env bash
# Checks the desktop integration and the Debian package of an existing build:
# validators, a staged install, then `cpack -G DEB` unpacked into a scratch root; then the
# source archive. Neither carries the community cogs of tests/data/cogs, test fixtures only.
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
# The program ships no cog: none by name, and no copy of a test cog under another name.
fixture_sums=$(find "$top/tests/data/cogs" -type f -size +0 -exec sha256sum {} + | cut -d' ' -f1 | sort -u)
[ -n "$fixture_sums" ] || { echo "no test cogs in tests/data/cogs"; exit 1; }
shipped=$( (find "$scratch/unpacked" -type f -iname '*.cog'
  find "$scratch/unpacked" -type f -size +0 -exec sha256sum {} + | grep -F -f <(echo "$fixture_sums") | cut -d' ' -f3- || true) )
[ -z "$shipped" ] || { echo "the package carries cogs:"; echo "$shipped"; exit 1; }

cpack --config "$build_dir/CPackSourceConfig.cmake" -G TGZ -B "$scratch/source" >/dev/null
archive=$(ls "$scratch"/source/*.tar.gz)
mkdir "$scratch/sources"
tar -xzf "$archive" -C "$scratch/sources"
sources=$(ls -d "$scratch"/sources/*/)
for file in CMakeLists.txt src/core/CogFile.cpp tests/data/engine-verbs.tsv; do
  [ -f "$sources/$file" ] || { echo "missing from the source archive: $file"; exit 1; }
done
[ ! -e "$sources/tests/data/cogs" ] || { echo "the source archive has tests/data/cogs"; exit 1; }
# Nor a copy of one elsewhere, whole or behind the one byte a fuzz seed begins with.
copies=$(find "$sources" -type f -size +0 | while read -r file; do
  for sum in "$(sha256sum <"$file" | cut -d' ' -f1)" "$(tail -c +2 "$file" | sha256sum | cut -d' ' -f1)"; do
    grep -qxF "$sum" <<<"$fixture_sums" && echo "$file"
  done
done || true)
[ -z "$copies" ] || { echo "the source archive carries copies of test cogs:"; echo "$copies"; exit 1; }
[ -z "$(find "$sources" -name CMakeCache.txt)" ] || { echo "the source archive carries a build folder"; exit 1; }
echo "package check passed: $(basename "$deb"), $(basename "$archive")"
