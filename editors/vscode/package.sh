#!/usr/bin/env bash
# Builds the VS Code extension into editors/vscode/mirlet-cog.vsix with the locked npm packages
# (Node.js and npm installed through apt when missing; npm's cache is used before the registry).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../../scripts/packages.sh"
# Node.js 20 or later (the packaging tool's dependencies ask for it); its own npm when it brings
# one, Debian's otherwise.
command -v node >/dev/null || install_missing nodejs
command -v npm >/dev/null || install_missing npm
cd "$here"
npm ci --no-audit --no-fund --prefer-offline --loglevel=error
npm run --silent package
