#!/usr/bin/env bash
# Neovim's built-in client attaches mirlet-lsp to a cog written in Windows-1252; the editor's own
# diagnostics and a completion request must show the server's answers at the right columns.
# Usage: check.sh <mirlet-lsp>
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
server=$(realpath "$1")

source "$here/../../../scripts/packages.sh"
install_missing neovim

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp "$here/door.cog" "$scratch/door.cog"
cd "$scratch"
MIRLET_LSP="$server" MIRLET_RESULT="$scratch/result.txt" HOME="$scratch" \
  timeout 60 nvim --headless --clean -n -c "luafile $here/attach.lua" door.cog </dev/null >/dev/null 2>&1 || true
[ -f result.txt ] || { echo "Neovim wrote no result"; exit 1; }
cat result.txt

expect() {
  grep -qF -- "$1" result.txt || { echo "missing: $1"; exit 1; }
}
expect 'diagnostic 8 warning unknown-verb [Frobnicate] Unknown verb "Frobnicate"'
expect 'diagnostic 8 warning non-ascii-in-code [é]'
expect 'completion Sleep Sleep('
expect 'completion door thing'
echo "Neovim attached mirlet-lsp: diagnostics and completion received"
