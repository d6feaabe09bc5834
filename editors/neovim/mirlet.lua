-- Cogs in Neovim (0.7 and later) with mirlet-lsp: copy this file to ~/.config/nvim/lua/mirlet.lua
-- and put `require('mirlet').setup()` in ~/.config/nvim/init.lua.
--
-- * Cogs are read in Windows-1252, or Latin-1 when a byte has no Windows-1252 character (0x81,
--   0x8D, 0x8F, 0x90, 0x9D), so every byte comes back unchanged when the cog is written. Other
--   files are read as before.
-- * One mirlet-lsp per folder of cogs, shared by its buffers and kept across reloads.
-- * In cog buffers: K hover, gd definition, gr references, <leader>rn rename, <leader>ca code
--   actions, <leader>ih inlay hints on and off, [d and ]d the previous and next finding.
-- * Colours from the server's semantic tokens: Neovim 0.9 and later do it themselves; on older
--   versions this file asks for the tokens after each pause in typing and colours with them.
local M = {}

local options = {
  cmd = { 'mirlet-lsp' },
  game = 'detect',
  keys = {
    hover = 'K',
    definition = 'gd',
    references = 'gr',
    rename = '<leader>rn',
    code_action = '<leader>ca',
    inlay_hints = '<leader>ih',
    previous_finding = '[d',
    next_finding = ']d',
  },
}

local clients = {} -- folder -> client id
local hints = vim.api.nvim_create_namespace('mirlet-inlay-hints')
local colours = vim.api.nvim_create_namespace('mirlet-semantic-tokens')
local hints_shown = {} -- buffer -> true

-- The highlight groups of the standard token types, for versions that do not colour by tokens.
local token_groups = {
  ['function'] = 'Function',
  method = 'Function',
  variable = 'Identifier',
  parameter = 'Identifier',
  property = 'Identifier',
  enumMember = 'Constant',
  event = 'Special',
  type = 'Type',
  keyword = 'Keyword',
  number = 'Number',
  string = 'String',
  comment = 'Comment',
  operator = 'Operator',
  label = 'Label',
  macro = 'Macro',
  namespace = 'Type',
  class = 'Type',
}

local function byte_column(buffer, line, utf16_column)
  local text = vim.api.nvim_buf_get_lines(buffer, line, line + 1, false)[1] or ''
  local ok, column = pcall(vim.str_byteindex, text, utf16_column, true)
  return ok and column or #text
end

local function whole_buffer_range(buffer)
  local last = vim.api.nvim_buf_line_count(buffer)
  return { start = { line = 0, character = 0 }, ['end'] = { line = last, character = 0 } }
end

-- Inlay hints as end-of-line text, "name=argument ...", on versions without inline virtual text;
-- Neovim 0.10 and later show them in place.
local function show_inlay_hints(buffer)
  if vim.lsp.inlay_hint then
    vim.lsp.inlay_hint.enable(true, { bufnr = buffer })
    return
  end
  local params = { textDocument = vim.lsp.util.make_text_document_params(buffer), range = whole_buffer_range(buffer) }
  vim.lsp.buf_request(buffer, 'textDocument/inlayHint', params, function(error, result)
    if error or not result or not vim.api.nvim_buf_is_valid(buffer) then return end
    vim.api.nvim_buf_clear_namespace(buffer, hints, 0, -1)
    local by_line = {}
    for _, hint in ipairs(result) do
      local label = type(hint.label) == 'string' and hint.label or ''
      if type(hint.label) == 'table' then
        for _, part in ipairs(hint.label) do label = label .. (part.value or '') end
      end
      local line = hint.position.line
      local text = vim.api.nvim_buf_get_lines(buffer, line, line + 1, false)[1] or ''
      -- The argument the hint names: from its place to the next comma or closing parenthesis.
      local start = byte_column(buffer, line, hint.position.character) + 1
      local depth, finish = 0, #text
      for i = start, #text do
        local c = text:sub(i, i)
        if c == '(' then depth = depth + 1
        elseif c == ')' then
          if depth == 0 then finish = i - 1 break end
          depth = depth - 1
        elseif c == ',' and depth == 0 then finish = i - 1 break end
      end
      local argument = vim.trim(text:sub(start, finish))
      by_line[line] = by_line[line] or {}
      table.insert(by_line[line], vim.trim(label):gsub(':$', '') .. '=' .. argument)
    end
    for line, parts in pairs(by_line) do
      vim.api.nvim_buf_set_extmark(buffer, hints, line, 0,
        { virt_text = { { table.concat(parts, '  '), 'Comment' } }, virt_text_pos = 'eol' })
    end
  end)
end

local function hide_inlay_hints(buffer)
  if vim.lsp.inlay_hint then
    vim.lsp.inlay_hint.enable(false, { bufnr = buffer })
  else
    vim.api.nvim_buf_clear_namespace(buffer, hints, 0, -1)
  end
end

function M.toggle_inlay_hints(buffer)
  buffer = buffer or vim.api.nvim_get_current_buf()
  hints_shown[buffer] = not hints_shown[buffer]
  if hints_shown[buffer] then show_inlay_hints(buffer) else hide_inlay_hints(buffer) end
end

-- Colours the buffer from the server's semantic tokens (for versions that do not).
function M.colour(buffer, client)
  local provider = client.server_capabilities.semanticTokensProvider
  if not provider or not provider.full then return end
  local legend = provider.legend
  local params = { textDocument = vim.lsp.util.make_text_document_params(buffer) }
  client.request('textDocument/semanticTokens/full', params, function(error, result)
    if error or not result or not vim.api.nvim_buf_is_valid(buffer) then return end
    vim.api.nvim_buf_clear_namespace(buffer, colours, 0, -1)
    local data = result.data or {}
    local line, character = 0, 0
    for i = 1, #data, 5 do
      if data[i] > 0 then character = 0 end
      line = line + data[i]
      character = character + data[i + 1]
      local group = token_groups[legend.tokenTypes[data[i + 3] + 1]]
      if group then
        local from = byte_column(buffer, line, character)
        local to = byte_column(buffer, line, character + data[i + 2])
        pcall(vim.api.nvim_buf_set_extmark, buffer, colours, line, from, { end_col = to, hl_group = group })
      end
    end
  end, buffer)
end

local function map_keys(client, buffer)
  local function map(key, action, what)
    if key then vim.keymap.set('n', key, action, { buffer = buffer, desc = what }) end
  end
  local keys = options.keys
  map(keys.hover, vim.lsp.buf.hover, 'Cog: hover')
  map(keys.definition, vim.lsp.buf.definition, 'Cog: go to definition')
  map(keys.references, vim.lsp.buf.references, 'Cog: references')
  map(keys.rename, vim.lsp.buf.rename, 'Cog: rename')
  map(keys.code_action, vim.lsp.buf.code_action, 'Cog: code actions')
  map(keys.inlay_hints, function() M.toggle_inlay_hints(buffer) end, 'Cog: inlay hints on/off')
  map(keys.previous_finding, vim.diagnostic.goto_prev, 'Cog: previous finding')
  map(keys.next_finding, vim.diagnostic.goto_next, 'Cog: next finding')

  if vim.lsp.semantic_tokens then return end
  local pending = vim.loop.new_timer()
  local function colour_later()
    pending:stop()
    pending:start(200, 0, vim.schedule_wrap(function()
      if vim.api.nvim_buf_is_valid(buffer) then M.colour(buffer, client) end
    end))
  end
  colour_later()
  vim.api.nvim_create_autocmd({ 'TextChanged', 'InsertLeave' }, {
    group = vim.api.nvim_create_augroup('mirlet-colour-' .. buffer, { clear = true }),
    buffer = buffer,
    callback = function()
      colour_later()
      if hints_shown[buffer] then show_inlay_hints(buffer) end
    end,
  })
end

-- The running server of the cog's folder, started when there is none.
function M.attach(buffer)
  local name = vim.api.nvim_buf_get_name(buffer)
  if name == '' then return end
  local folder = vim.fn.fnamemodify(name, ':p:h')
  local id = clients[folder]
  local client = id and vim.lsp.get_client_by_id(id)
  if not client or client.is_stopped() then
    id = vim.lsp.start_client({
      name = 'mirlet-lsp',
      cmd = options.cmd,
      root_dir = folder,
      init_options = { game = options.game },
      on_attach = map_keys,
    })
    clients[folder] = id
  end
  if id then vim.lsp.buf_attach_client(buffer, id) end
  return id
end

function M.setup(user_options)
  options = vim.tbl_deep_extend('force', options, user_options or {})
  local group = vim.api.nvim_create_augroup('mirlet', { clear = true })
  local saved_encodings
  vim.api.nvim_create_autocmd('BufReadPre', {
    group = group,
    pattern = '*.cog',
    callback = function()
      saved_encodings = vim.o.fileencodings
      vim.o.fileencodings = 'cp1252,latin1'
    end,
  })
  vim.api.nvim_create_autocmd('BufReadPost', {
    group = group,
    pattern = '*',
    callback = function()
      if saved_encodings then
        vim.o.fileencodings = saved_encodings
        saved_encodings = nil
      end
    end,
  })
  vim.api.nvim_create_autocmd('BufNewFile', {
    group = group,
    pattern = '*.cog',
    callback = function() vim.bo.fileencoding = 'cp1252' end,
  })
  vim.api.nvim_create_autocmd({ 'BufRead', 'BufNewFile' }, {
    group = group,
    pattern = '*.cog',
    callback = function() vim.bo.filetype = 'cog' end,
  })
  vim.api.nvim_create_autocmd('FileType', {
    group = group,
    pattern = 'cog',
    callback = function(event)
      vim.bo[event.buf].commentstring = '# %s'
      M.attach(event.buf)
    end,
  })
end

return M
