#!/usr/bin/env bash
# Neovim, with the README's recipe (editors/neovim/mirlet.lua) installed as a user installs it,
# attaches mirlet-lsp to cogs written in Windows-1252: what the editor shows and does with the
# server's answers must be right, and the recipe must leave other files and the bytes of a cog alone.
# Usage: check.sh <mirlet-lsp>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$(realpath "$1")

source "$here/../../../scripts/packages.sh"
install_missing neovim procps

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/config/nvim/lua" "$scratch/cogs"
cp "$here/../../../editors/neovim/mirlet.lua" "$scratch/config/nvim/lua/mirlet.lua"
cp "$here/door.cog" "$here/lift.cog" "$here/notes.txt" "$scratch/cogs/"
cd "$scratch/cogs"
MIRLET_LSP="$server" MIRLET_RESULT="$scratch/result.txt" HOME="$scratch" XDG_CONFIG_HOME="$scratch/config" \
  XDG_DATA_HOME="$scratch/data" XDG_STATE_HOME="$scratch/state" \
  timeout 120 nvim --headless -n -u NONE --cmd "set runtimepath^=$scratch/config/nvim" \
  -c "luafile $here/probe.lua" </dev/null >/dev/null 2>&1 || true
[ -f "$scratch/result.txt" ] || { echo "Neovim wrote no result"; exit 1; }
cat "$scratch/result.txt"

expect() {
  grep -qxF -- "$1" "$scratch/result.txt" || { echo "missing: $1"; exit 1; }
}
expect_start() {
  grep -qF -- "$1" "$scratch/result.txt" || { echo "missing: $1"; exit 1; }
}
expect 'encoding door.cog cp1252'
expect_start 'diagnostic 8 warning unknown-verb [Frobnicate] Unknown verb "Frobnicate"'
expect_start 'diagnostic 8 warning non-ascii-in-code [é]'
expect 'completion Sleep Sleep(flex_delay);'
expect 'completion door thing'
# Bytes without a Windows-1252 character: read as Latin-1, written back unchanged.
expect 'encoding lift.cog latin1'
expect 'servers 1'
for key in K gd gr ' rn' ' ca' ' ih' '[d' ']d'; do
  grep -qF -- "mapping $key Cog: " "$scratch/result.txt" || { echo "no mapping for \"$key\""; exit 1; }
done
expect 'applied Write speed=2.0'
expect 'line 5 flex        speed=2.0     local'
sed '5s/speed 2.0/speed=2.0/' "$here/lift.cog" | cmp - "$scratch/cogs/lift.cog" ||
  { echo "lift.cog was not written back byte for byte with the fix"; exit 1; }
# Inlay hints from the server, and as the toggle mapping shows them on this Neovim.
expect 'hint 11:17 sound:'
expect 'hint 11:28 volume:'
expect 'shown hints 11 sound=hum  thing=lift  volume=1.0  min_dist=-1  max_dist=-1  flags=0'
# Colours from the semantic tokens alone.
expect 'colour 11 PlaySoundThing Function'
expect 'colour 11 1.0 Number'
# Folds: the symbols section and each handler.
expect 'fold 2 8 region'
expect 'fold 10 13 region'
expect 'fold 14 16 region'
expect_start 'rename speed to lift: "lift" is already a declared symbol of this cog'
expect 'servers after reload 1'
expect 'server processes 1'
expect 'encoding notes.txt utf-8: Notes in UTF-8: déjà vu'
echo "Neovim with the recipe: encodings, one server, mappings, diagnostics, completion, a quick fix, inlay hints, colours, folds and a refused rename"
