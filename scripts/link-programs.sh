#!/usr/bin/env bash
# Puts the built mirlet, mirlet-check and mirlet-lsp where a shell finds them, as symbolic links
# into the build folder: in $MIRLET_BIN_DIR when set, else /usr/local/bin for root and ~/.local/bin
# for anyone else. A file or a link of another program by the same name is left alone.
# With --remove, takes away the links this checkout made, and nothing else.
# Usage: link-programs.sh [--remove]
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=$(realpath -m "${MIRLET_BUILD_DIR:-$top/build}")
if [ -n "${MIRLET_BIN_DIR:-}" ]; then
  bin_dir=$MIRLET_BIN_DIR
elif [ "$(id -u)" = 0 ]; then
  bin_dir=/usr/local/bin
else
  bin_dir=$HOME/.local/bin
fi

declare -A built=(
  [mirlet]=$build_dir/src/mirlet
  [mirlet-check]=$build_dir/src/cli/mirlet-check
  [mirlet-lsp]=$build_dir/src/lsp/mirlet-lsp
)

if [ "${1:-}" = --remove ]; then
  for name in "${!built[@]}"; do
    link=$bin_dir/$name
    if [ -L "$link" ] && [ "$(readlink "$link")" = "${built[$name]}" ]; then
      rm -f "$link"
      echo "removed $link"
    fi
  done
  exit 0
fi
[ $# -eq 0 ] || { echo "usage: $0 [--remove]" >&2; exit 2; }

mkdir -p "$bin_dir"
made=()
for name in mirlet mirlet-check mirlet-lsp; do
  link=$bin_dir/$name
  if [ -L "$link" ] && [ "$(readlink "$link")" = "${built[$name]}" ]; then
    continue
  fi
  if [ -e "$link" ] || [ -L "$link" ]; then
    echo "left alone: $link is not a link to this build (remove it to have it linked)" >&2
    continue
  fi
  ln -s "${built[$name]}" "$link"
  made+=("$name")
done
[ ${#made[@]} -eq 0 ] && exit 0
undo="$top/scripts/link-programs.sh --remove"
[ -z "${MIRLET_BIN_DIR:-}" ] || undo="MIRLET_BIN_DIR=$bin_dir $undo"
echo "linked ${made[*]} into $bin_dir (undo: $undo)" >&2
case ":$PATH:" in
  *":$bin_dir:"*) ;;
  *) echo "$bin_dir is not on this shell's PATH: log in again, or run: export PATH=\"$bin_dir:\$PATH\"" >&2 ;;
esac
