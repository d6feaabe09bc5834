-- Run by check.sh in a headless Neovim with the README's recipe (editors/neovim/mirlet.lua) as a
-- user installs it: opens cogs and a UTF-8 file as a user would, uses what the server offers, and
-- writes what the editor got to $MIRLET_RESULT, one fact a line.
local server = os.getenv('MIRLET_LSP')
local result_file = os.getenv('MIRLET_RESULT')
local lines = {}
local function record(...) table.insert(lines, string.format(...)) end

local function finish()
  local file = io.open(result_file, 'w')
  file:write(table.concat(lines, '\n') .. '\n')
  file:close()
  vim.cmd('qall!')
end

local ok, failure = pcall(function()
  vim.o.hidden = true
  vim.g.mapleader = ' '
  local mirlet = require('mirlet')
  mirlet.setup({ cmd = { server }, game = 'jk' })

  local function request(buffer, method, params)
    local responses = vim.lsp.buf_request_sync(buffer, method, params, 10000) or {}
    for _, response in pairs(responses) do return response end
    return {}
  end
  local function at(buffer, line, character)
    return { textDocument = vim.lsp.util.make_text_document_params(buffer), position = { line = line, character = character } }
  end

  -- The first cog: diagnostics and completion at the server's columns.
  vim.cmd('edit door.cog')
  local door = vim.api.nvim_get_current_buf()
  record('encoding door.cog %s', vim.bo.fileencoding)
  local severities = { 'error', 'warning', 'note', 'hint' }
  vim.wait(15000, function() return #vim.diagnostic.get(door) > 0 end, 50)
  for _, d in ipairs(vim.diagnostic.get(door)) do
    local code = d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code) or '?'
    local text = vim.api.nvim_buf_get_lines(door, d.lnum, d.lnum + 1, false)[1] or ''
    record('diagnostic %d %s %s [%s] %s', d.lnum + 1, severities[d.severity], code, string.sub(text, d.col + 1, d.end_col), d.message)
  end
  local completion = request(door, 'textDocument/completion', at(door, 8, 4)).result or {}
  for _, item in ipairs(completion.items or completion) do
    if item.label == 'Sleep' or item.label == 'door' then record('completion %s %s', item.label, item.detail or '') end
  end

  -- A second cog of the same folder, with bytes Windows-1252 has no character for.
  vim.cmd('edit lift.cog')
  local lift = vim.api.nvim_get_current_buf()
  record('encoding lift.cog %s', vim.bo.fileencoding)
  vim.wait(15000, function() return #vim.diagnostic.get(lift) > 0 end, 50)
  record('servers %d', #vim.lsp.get_active_clients())
  for _, key in ipairs({ 'K', 'gd', 'gr', ' rn', ' ca', ' ih', '[d', ']d' }) do
    local mapping = vim.fn.maparg(key, 'n', false, true)
    record('mapping %s %s', key, mapping.buffer == 1 and (mapping.desc or '?') or 'none')
  end

  -- The quick fix of "flex speed 2.0" applied as the code action mapping applies it, then saved.
  -- The findings of the file on disk come first from the server's look at the folder; their fixes
  -- are offered once the open text's own findings are in, a moment later.
  local actions = {}
  vim.wait(10000, function()
    local fixable = {}
    for _, d in ipairs(vim.diagnostic.get(lift, { lnum = 4 })) do
      if d.user_data and d.user_data.lsp then table.insert(fixable, d.user_data.lsp) end
    end
    actions = request(lift, 'textDocument/codeAction', {
      textDocument = vim.lsp.util.make_text_document_params(lift),
      range = { start = { line = 4, character = 0 }, ['end'] = { line = 4, character = 0 } },
      context = { diagnostics = fixable },
    }).result or {}
    return #actions > 0
  end, 100)
  for _, action in ipairs(actions) do
    if action.kind == 'quickfix' and action.isPreferred then
      vim.lsp.util.apply_workspace_edit(action.edit, 'utf-16')
      record('applied %s', action.title)
      break
    end
  end
  record('line 5 %s', vim.api.nvim_buf_get_lines(lift, 4, 5, false)[1])
  vim.cmd('write')

  -- Inlay hints: the server's, then as the toggle mapping shows them.
  local hints = request(lift, 'textDocument/inlayHint', {
    textDocument = vim.lsp.util.make_text_document_params(lift),
    range = { start = { line = 0, character = 0 }, ['end'] = { line = 17, character = 0 } },
  }).result or {}
  for _, hint in ipairs(hints) do
    record('hint %d:%d %s', hint.position.line + 1, hint.position.character, type(hint.label) == 'string' and hint.label or '?')
  end
  mirlet.toggle_inlay_hints(lift)
  local hint_space = vim.api.nvim_create_namespace('mirlet-inlay-hints')
  vim.wait(5000, function() return #vim.api.nvim_buf_get_extmarks(lift, hint_space, 0, -1, {}) > 0 end, 50)
  for _, mark in ipairs(vim.api.nvim_buf_get_extmarks(lift, hint_space, 0, -1, { details = true })) do
    record('shown hints %d %s', mark[2] + 1, mark[4].virt_text[1][1])
  end

  -- Colours from the semantic tokens alone (the recipe asks for them after a pause).
  local colour_space = vim.api.nvim_create_namespace('mirlet-semantic-tokens')
  vim.wait(5000, function() return #vim.api.nvim_buf_get_extmarks(lift, colour_space, 0, -1, {}) > 0 end, 50)
  for _, mark in ipairs(vim.api.nvim_buf_get_extmarks(lift, colour_space, { 10, 0 }, { 10, -1 }, { details = true })) do
    local text = vim.api.nvim_buf_get_lines(lift, 10, 11, false)[1]
    record('colour 11 %s %s', text:sub(mark[3] + 1, mark[4].end_col), mark[4].hl_group)
  end

  local folds = request(lift, 'textDocument/foldingRange', { textDocument = vim.lsp.util.make_text_document_params(lift) }).result or {}
  for _, fold in ipairs(folds) do
    record('fold %d %d %s', fold.startLine + 1, fold.endLine + 1, fold.kind or '')
  end

  local clash = request(lift, 'textDocument/rename', vim.tbl_extend('force', at(lift, 11, 24), { newName = 'lift' }))
  record('rename speed to lift: %s', clash.error and clash.error.message or 'accepted')

  -- A reload keeps the one server.
  vim.cmd('edit!')
  vim.wait(1000, function() return false end, 50)
  record('servers after reload %d', #vim.lsp.get_active_clients())
  local children = vim.fn.systemlist({ 'pgrep', '-P', tostring(vim.fn.getpid()), '-f', 'mirlet-lsp' })
  record('server processes %d', #children)

  -- A UTF-8 file opened after the cogs is read as UTF-8.
  vim.cmd('edit notes.txt')
  record('encoding notes.txt %s: %s', vim.bo.fileencoding, vim.api.nvim_buf_get_lines(0, 0, 1, false)[1])
end)
if not ok then record('failed: %s', tostring(failure)) end
finish()
