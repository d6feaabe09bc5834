#!/usr/bin/env bash
# Builds the VS Code extension and checks its manifest: the cog language and grammar it
# contributes, its entry point and the language client it needs are all in the .vsix, and the
# extension loads and starts mirlet-lsp.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$top/scripts/packages.sh"
install_missing unzip

bash "$top/editors/vscode/package.sh"
vsix="$top/editors/vscode/mirlet-cog.vsix"
listing=$(unzip -Z1 "$vsix")
for file in extension.vsixmanifest extension/package.json extension/extension.js extension/language-configuration.json \
            extension/syntaxes/cog.tmLanguage.json extension/node_modules/vscode-languageclient/package.json; do
  grep -qxF "$file" <<<"$listing" || { echo "missing from the .vsix: $file"; exit 1; }
done
grep -q 'extension/node_modules/@vscode/vsce/' <<<"$listing" && { echo "the .vsix carries the packaging tool"; exit 1; }

unzip -p "$vsix" extension/package.json | node -e '
  const manifest = JSON.parse(require("fs").readFileSync(0, "utf8"));
  const fail = (what) => { console.error("manifest: " + what); process.exit(1); };
  const language = (manifest.contributes.languages || []).find((l) => l.id === "cog");
  if (!language || !language.extensions.includes(".cog")) fail("no cog language for *.cog");
  if (!language.configuration) fail("no comment and bracket rules");
  const grammar = (manifest.contributes.grammars || []).find((g) => g.language === "cog");
  if (!grammar || grammar.scopeName !== "source.cog") fail("no grammar for cog");
  if (manifest.main !== "./extension.js") fail("entry point " + manifest.main);
  if (!manifest.dependencies["vscode-languageclient"]) fail("no language client");
  for (const key of ["mirlet.serverPath", "mirlet.game", "mirlet.trace.server"])
    if (!manifest.contributes.configuration.properties[key]) fail("no setting " + key);
'
unzip -p "$vsix" extension.vsixmanifest | grep -q 'Identity Language="en-US" Id="mirlet-cog"' || { echo "vsixmanifest: wrong identity"; exit 1; }
# The packaged extension loads, with its language client, and starts the server it is told to.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$vsix" -d "$unpacked"
probe="$top/editors/vscode/test/probe.js"
[ "$(node "$probe" "$unpacked/extension")" = '[["client","mirlet-lsp","mots","cog"]]' ] ||
  { echo "the extension does not start mirlet-lsp from the PATH"; exit 1; }
[ "$(PROBE_SERVER_PATH=/opt/cog/mirlet-lsp node "$probe" "$unpacked/extension")" = '[["client","/opt/cog/mirlet-lsp","mots","cog"]]' ] ||
  { echo "the extension does not start the server of its setting"; exit 1; }
# The packaged grammar colours cogs as meant (tokenized with VS Code's own TextMate engine).
node "$top/editors/vscode/test/grammar.js" "$unpacked/extension"
echo "vsix check passed: $(basename "$vsix") ($(wc -c <"$vsix") bytes)"
