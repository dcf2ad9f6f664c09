-- The sieve of Eratosthenes on a Boolean array, run several times.
local N = 400000
local flags = {}
local count = 0
for k = 1, 8 do
  for i = 0, N do flags[i] = true end
  flags[0] = false
  flags[1] = false
  local i = 2
  while i * i <= N do
    if flags[i] then
      local j = i * i
      while j <= N do
        flags[j] = false
        j = j + i
      end
    end
    i = i + 1
  end
  count = 0
  for i = 0, N do
    if flags[i] then count = count + 1 end
  end
end
print("count\tinteger\t" .. count)
