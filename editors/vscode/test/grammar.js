// Tokenizes cog lines with the extension's grammar, as VS Code does, and checks the scopes of the
// words that matter: an unterminated string must end at its line, not colour the lines after it.
// Usage: node grammar.js <folder of the extension>
const fs = require('fs');
const path = require('path');
const textmate = require('vscode-textmate');
const oniguruma = require('vscode-oniguruma');

const extension = process.argv[2];
const wasm = fs.readFileSync(require.resolve('vscode-oniguruma/release/onig.wasm'));
const onigLib = oniguruma.loadWASM(wasm.buffer).then(() => ({
  createOnigScanner: (patterns) => new oniguruma.OnigScanner(patterns),
  createOnigString: (text) => new oniguruma.OnigString(text),
}));
const registry = new textmate.Registry({
  onigLib,
  loadGrammar: async () => {
    const file = path.join(extension, 'syntaxes', 'cog.tmLanguage.json');
    return textmate.parseRawGrammar(fs.readFileSync(file, 'utf8'), file);
  },
});

// Each case: the lines, then [line, word, scope the word must carry].
const cases = [
  [['  Print("unterminated);', '  Sleep(1.0);'], [1, 'Sleep', 'support.function.verb.cog']],
  [['  Print("a # b");', '  Sleep(1.0);'], [0, '# b', 'string.quoted.double.cog'], [1, '1.0', 'constant.numeric.cog']],
  [['flex speed=2.0 local # remark'], [0, 'flex', 'storage.type.cog'], [0, '# remark', 'comment.line.number-sign.cog']],
];

registry.loadGrammar('source.cog').then((grammar) => {
  let failures = 0;
  for (const [lines, ...checks] of cases) {
    let state = textmate.INITIAL;
    const tokenized = lines.map((line) => {
      const result = grammar.tokenizeLine(line, state);
      state = result.ruleStack;
      return result.tokens.map((token) => ({ text: line.slice(token.startIndex, token.endIndex), scopes: token.scopes }));
    });
    for (const [line, word, scope] of checks) {
      const token = tokenized[line].find((t) => t.text.includes(word));
      if (!token || !token.scopes.includes(scope)) {
        console.error(`"${word}" in ${JSON.stringify(lines[line])}: ${token ? token.scopes.join(' ') : 'no token'}, not ${scope}`);
        ++failures;
      }
    }
  }
  if (failures) process.exit(1);
  console.log('grammar: every checked word has its scope');
});
