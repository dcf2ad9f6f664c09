-- String building with sub, find and #: words cut from a sentence are appended, searched and
-- measured.
local text = 'the quick brown fox jumps over the lazy dog '
local acc = ''
local total, found = 0, 0
for i = 1, 400000 do
  local s = text:sub((i % 40) + 1, (i % 40) + 44)
  local p = s:find(' ', 1, true) or 0
  local word = text:sub((i % 40) + 1, (i % 40) + p)
  acc = acc .. word
  if #acc > 1000 then
    if acc:find('lazy', 1, true) then found = found + 1 end
    total = total + #acc
    acc = ''
  end
end
print("total\tinteger\t" .. total)
print("found\tinteger\t" .. found)
