// Starts mirlet-lsp for the cogs that are open and keeps it told which game they are for.
const vscode = require('vscode');
const { LanguageClient, TransportKind } = require('vscode-languageclient/node');

let client;

function activate(context) {
  const settings = vscode.workspace.getConfiguration('mirlet');
  const command = settings.get('serverPath') || 'mirlet-lsp';
  const server = { command, transport: TransportKind.stdio };
  client = new LanguageClient('mirlet', 'Mirlet cog language server', server, {
    documentSelector: [{ language: 'cog' }],
    initializationOptions: { game: settings.get('game') },
    // Sends {"mirlet": {...}} on every change of these settings.
    synchronize: { configurationSection: 'mirlet' },
  });
  client.start().catch((error) => {
    vscode.window.showErrorMessage(
      `Cog: cannot start "${command}" (${error.message}). Install mirlet-lsp or set "mirlet.serverPath".`);
  });
  context.subscriptions.push({ dispose: () => client && client.stop() });
}

function deactivate() {
  return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
