// node test/probe.js <unpacked extension folder>: used by scripts/check-vsix.sh.
// Loads the packaged extension with a stand-in for the editor's API and records what it starts.
const Module = require('module');
const path = require('path');
const started = [];
// Any other part of the API the client library touches while loading is an empty class.
const api = {
  workspace: { getConfiguration: () => ({ get: (key) => ({ serverPath: process.env.PROBE_SERVER_PATH || '', game: 'mots' })[key] }) },
  window: { showErrorMessage: (text) => started.push(['error', text]) },
};
const stub = new Proxy(api, { get: (target, key) => (key in target ? target[key] : class {}) });
const load = Module._load;
Module._load = function (request, parent, isMain) {
  if (request === 'vscode') return stub;
  if (request === 'vscode-languageclient/node') {
    const real = load.apply(this, arguments);  // the packaged client must load
    if (typeof real.LanguageClient !== 'function') throw new Error('no LanguageClient in the package');
    class LanguageClient {
      constructor(id, name, server, options) { started.push(['client', server.command, options.initializationOptions.game, options.documentSelector[0].language]); }
      start() { return Promise.resolve(); }
      stop() { return Promise.resolve(); }
    }
    return { ...real, LanguageClient };
  }
  return load.apply(this, arguments);
};
const extension = require(path.resolve(process.argv[2], 'extension.js'));
extension.activate({ subscriptions: [] });
console.log(JSON.stringify(started));
