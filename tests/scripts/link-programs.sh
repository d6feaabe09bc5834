#!/usr/bin/env bash
# scripts/link-programs.sh links the three programs into a folder, leaves a stranger's file of the
# same name alone, and --remove takes away its own links only.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export MIRLET_BIN_DIR=$scratch/bin MIRLET_BUILD_DIR=$scratch/build
fail() { echo "$*"; exit 1; }

mkdir -p "$MIRLET_BIN_DIR"
echo 'not ours' >"$MIRLET_BIN_DIR/mirlet"
ln -s /usr/bin/true "$MIRLET_BIN_DIR/mirlet-check-other"
messages=$("$top/scripts/link-programs.sh" 2>&1)
[ "$(readlink "$MIRLET_BIN_DIR/mirlet-check")" = "$scratch/build/src/cli/mirlet-check" ] || fail "mirlet-check not linked"
[ "$(readlink "$MIRLET_BIN_DIR/mirlet-lsp")" = "$scratch/build/src/lsp/mirlet-lsp" ] || fail "mirlet-lsp not linked"
[ "$(cat "$MIRLET_BIN_DIR/mirlet")" = 'not ours' ] || fail "a stranger's mirlet was replaced"
grep -q "left alone: $MIRLET_BIN_DIR/mirlet" <<<"$messages" || fail "no word about the stranger's file: $messages"
grep -q "undo: MIRLET_BIN_DIR=$MIRLET_BIN_DIR .*link-programs.sh --remove" <<<"$messages" || fail "no undo: $messages"

[ -z "$("$top/scripts/link-programs.sh" 2>&1 | grep -v '^left alone')" ] || fail "a second run is not quiet"

ln -sf /usr/bin/true "$MIRLET_BIN_DIR/mirlet-lsp"
"$top/scripts/link-programs.sh" --remove >/dev/null
[ ! -e "$MIRLET_BIN_DIR/mirlet-check" ] && [ ! -L "$MIRLET_BIN_DIR/mirlet-check" ] || fail "our link stayed"
[ "$(readlink "$MIRLET_BIN_DIR/mirlet-lsp")" = /usr/bin/true ] || fail "--remove took a link that was not ours"
[ -f "$MIRLET_BIN_DIR/mirlet" ] && [ -L "$MIRLET_BIN_DIR/mirlet-check-other" ] || fail "--remove took a stranger's file"
echo "link-programs: links made, strangers left alone, own links removed"
