#!/usr/bin/env bash
# Takes docs/lsp-kate.png afresh: Kate (from Debian) under a virtual X server, with the syntax
# definition and server settings of editors/kate/, attached to the built mirlet-lsp, showing the
# diagnostics of tests/lsp/neovim/door.cog and a completion list.
#   scripts/lsp-screenshot.sh        (after a build into build/ or $MIRLET_BUILD_DIR)
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir=${MIRLET_BUILD_DIR:-$top/build}
server=$build_dir/src/lsp/mirlet-lsp
[ -x "$server" ] || { echo "build mirlet-lsp first: $server is missing"; exit 1; }

source "$top/scripts/packages.sh"
install_missing kate xvfb xauth xdotool imagemagick optipng

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home=$work/home
mkdir -p "$home/.config/kate/lspclient" "$home/.local/share/org.kde.syntax-highlighting/syntax" "$work/bin" "$work/run"
chmod 700 "$work/run"
cp "$top/editors/kate/cog.xml" "$home/.local/share/org.kde.syntax-highlighting/syntax/"
cp "$top/editors/kate/lspclient-settings.json" "$home/.config/kate/lspclient/settings.json"
cp "$server" "$work/bin/"
cp "$top/tests/lsp/neovim/door.cog" "$home/"
# The LSP Client plugin on, and the server allowed to start without Kate asking.
cat >"$home/.config/katerc" <<KATERC
[General]
Show welcome view for new window=false

[Plugins]
lspclientplugin=true

[lspclient]
AllowedServerCommandLines=$work/bin/mirlet-lsp
KATERC

cat >"$work/shoot.sh" <<'SHOOT'
cd "$HOME"
kate -n --encoding windows-1252 door.cog >/dev/null 2>&1 &
sleep 10
window=$(xdotool search --name door | head -1)
xdotool windowmove "$window" 0 0 windowsize "$window" 1100 700
sleep 3
# The end of line 9, after "Sl", and the completion list there.
xdotool key --window "$window" ctrl+Home Down Down Down Down Down Down Down Down End
sleep 1
xdotool key --window "$window" ctrl+space
sleep 3
import -window root "$SHOT"
kill %1
SHOOT
HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share XDG_RUNTIME_DIR=$work/run \
  PATH=$work/bin:$PATH SHOT=$work/shot.png \
  timeout 120 xvfb-run -a -s "-screen 0 1100x700x24" bash "$work/shoot.sh"
convert "$work/shot.png" -crop 1100x565+0+0 +repage -strip "$top/docs/lsp-kate.png"
optipng -quiet "$top/docs/lsp-kate.png"
echo "docs/lsp-kate.png taken"
