-- Run by check.sh in a headless Neovim: attaches mirlet-lsp to the open cog through Neovim's own
-- client, then writes what the editor received to $MIRLET_RESULT, one finding or item a line.
local server = os.getenv('MIRLET_LSP')
local result_file = os.getenv('MIRLET_RESULT')
local buffer = vim.api.nvim_get_current_buf()
local lines = {}

local function finish()
  local file = io.open(result_file, 'w')
  file:write(table.concat(lines, '\n') .. '\n')
  file:close()
  vim.cmd('qall!')
end

local client_id = vim.lsp.start_client({
  name = 'mirlet-lsp',
  cmd = { server },
  root_dir = vim.fn.getcwd(),
  init_options = { game = 'jk' },
})
if not client_id or not vim.lsp.buf_attach_client(buffer, client_id) then
  table.insert(lines, 'not attached')
  finish()
  return
end

local severities = { 'error', 'warning', 'note', 'hint' }
vim.wait(15000, function() return #vim.diagnostic.get(buffer) > 0 end, 50)
for _, d in ipairs(vim.diagnostic.get(buffer)) do
  local code = d.code or (d.user_data and d.user_data.lsp and d.user_data.lsp.code) or '?'
  -- The text the editor marks, cut from its own copy of the line.
  local line = vim.api.nvim_buf_get_lines(buffer, d.lnum, d.lnum + 1, false)[1] or ''
  local marked = string.sub(line, d.col + 1, d.end_col)
  table.insert(lines, string.format('diagnostic %d %s %s [%s] %s', d.lnum + 1, severities[d.severity], code, marked, d.message))
end

-- Completion after "Sl" on line 9.
local params = { textDocument = { uri = vim.uri_from_bufnr(buffer) }, position = { line = 8, character = 4 } }
local responses = vim.lsp.buf_request_sync(buffer, 'textDocument/completion', params, 10000) or {}
for _, response in pairs(responses) do
  local items = response.result and (response.result.items or response.result) or {}
  for _, item in ipairs(items) do
    if item.label == 'Sleep' or item.label == 'door' then
      table.insert(lines, string.format('completion %s %s', item.label, item.detail or ''))
    end
  end
end
finish()
