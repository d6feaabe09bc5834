#!/usr/bin/env bash
# Sets everything up, builds, links mirlet, mirlet-check and mirlet-lsp where a shell finds them
# (scripts/link-programs.sh; MIRLET_NO_LINK=1 leaves that out) and starts the editor, on a cog when
# one is given.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
[ -n "${MIRLET_NO_LINK:-}" ] || "$top/scripts/link-programs.sh"
exec "${MIRLET_BUILD_DIR:-$top/build}/src/mirlet" "$@"
