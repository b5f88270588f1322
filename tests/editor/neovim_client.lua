-- Drives resls from a headless Neovim as a person's editor would: opens a
-- dialog file of the copied example, edits it without saving, waits for
-- the diagnostics, then asks hover, definition, completion and symbols.
-- What it got goes to $RESLS_RESULTS as JSON; the Python side checks it.
local resls = os.getenv('RESLS')
local folder = os.getenv('RESLS_FOLDER')
local results_file = os.getenv('RESLS_RESULTS')
local results = { diagnostics = {}, log = {} }

local function finish()
  local f = assert(io.open(results_file, 'w'))
  f:write(vim.fn.json_encode(results))
  f:close()
  vim.cmd('qall!')
end

local ok, err = pcall(function()
  local published = {}
  local client_id = vim.lsp.start_client({
    name = 'resls',
    cmd = { resls, '--stdio' },
    root_dir = folder,
    init_options = { platform = 'O' },
    flags = { debounce_text_changes = 0 },
    handlers = {
      ['textDocument/publishDiagnostics'] = function(_, result)
        published[result.uri] = result.diagnostics
      end,
    },
  })
  assert(client_id, 'the client did not start')
  vim.cmd('edit ' .. vim.fn.fnameescape(folder .. '/russian.dlg'))
  local buf = vim.api.nvim_get_current_buf()
  assert(vim.lsp.buf_attach_client(buf, client_id), 'not attached')
  local uri = vim.uri_from_bufnr(buf)
  assert(vim.wait(10000, function() return published[uri] ~= nil end, 20), 'no diagnostics for the opened file')
  local client = vim.lsp.get_client_by_id(client_id)

  -- The faults, planted in the buffer and never saved.
  local function replace(line, from, to)
    local text = vim.api.nvim_buf_get_lines(buf, line, line + 1, true)[1]
    local s, e = text:find(from, 1, true)
    assert(s, 'line ' .. line .. ' lacks ' .. from)
    vim.api.nvim_buf_set_lines(buf, line, line + 1, true, { text:sub(1, s - 1) .. to .. text:sub(e + 1) })
  end
  published[uri] = nil
  replace(49, "'~Д~ерево'", "'~К~орень'")
  replace(23, "'~O~K'", "'Очень длинный'")
  replace(1064, 'cmOK', 'cmNoSuch')
  local codes = function()
    local seen = {}
    for _, d in ipairs(published[uri] or {}) do seen[d.code] = true end
    return seen['hotkey-conflict'] and seen['text-overflow'] and seen['compile']
  end
  assert(vim.wait(10000, codes, 20), 'the planted faults were not reported')
  for _, d in ipairs(published[uri]) do
    table.insert(results.diagnostics, {
      line = d.range.start.line, character = d.range.start.character, code = d.code,
      severity = d.severity, message = d.message,
    })
  end
  assert(vim.bo[buf].modified, 'the buffer was saved')

  local function at(line, character)
    return { textDocument = { uri = uri }, position = { line = line, character = character } }
  end
  local function ask(method, params)
    local answer = client.request_sync(method, params, 10000, buf)
    assert(answer and not answer.err, method .. ' failed')
    return answer.result
  end
  local hover = ask('textDocument/hover', at(15, 2))
  results.header_hover = hover and hover.contents.value or ''
  local definition = ask('textDocument/definition', at(48, 36))
  if definition and definition[1] then definition = definition[1] end
  results.definition = definition and { uri = definition.uri, line = definition.range.start.line } or {}
  -- A button's command field being typed: "cmO".
  replace(48, 'cmOK', 'cmO')
  local items = ask('textDocument/completion', at(48, 38))
  results.completion = {}
  for _, item in ipairs(items and (items.items or items) or {}) do table.insert(results.completion, item.label) end
  local symbols = ask('textDocument/documentSymbol', { textDocument = { uri = uri } })
  results.symbols = {}
  for _, s in ipairs(symbols or {}) do table.insert(results.symbols, s.name) end
  client.stop()
end)
if not ok then results.error = tostring(err) end
finish()
