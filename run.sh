#!/usr/bin/env bash
# Sets everything up, builds and starts the editor, on a cog when one is given.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/setup.sh"
exec "${MIRLET_BUILD_DIR:-$top/build}/src/mirlet" "$@"
