-- A bubble sort of an array of records (tables), swapping whole records.
-- A real as the script engine's AsText writes it: three decimals at most, no trailing zeros,
-- a decimal comma.
local function astext(x)
  local s = string.format("%.3f", x):gsub("0+$", ""):gsub("%.$", ""):gsub("%.", ",")
  return s
end
local N = 1500
local items = {}
local seed = 12345
for i = 1, N do
  seed = (seed * 1103515245 + 12345) % 2147483648
  if seed < 0 then seed = -seed end
  items[i] = { Key = seed % 100000, Weight = i * 0.5 }
end
for i = 1, N - 1 do
  for j = 1, N - i do
    if items[j].Key > items[j + 1].Key then
      local tmp = items[j]
      items[j] = items[j + 1]
      items[j + 1] = tmp
    end
  end
end
local check = items[1].Key + items[N].Key + items[N // 2].Weight
print("check\treal\t" .. astext(check))
