-- 2-D integration of f(x, y) = x * y / (1 + x * x + y * y) over [0, 1]^2 by the midpoint rule.
-- A real as the script engine's AsText writes it: three decimals at most, no trailing zeros,
-- a decimal comma.
local function astext(x)
  local s = string.format("%.3f", x):gsub("0+$", ""):gsub("%.$", ""):gsub("%.", ",")
  return s
end
local n = 1500
local h = 1.0 / n
local sum = 0.0
for i = 0, n - 1 do
  local x = (i + 0.5) * h
  for j = 0, n - 1 do
    local y = (j + 0.5) * h
    if x > y then
      sum = sum + x * y / (1.0 + x * x + y * y)
    else
      sum = sum + y * x / (1.0 + y * y + x * x)
    end
  end
end
sum = sum * h * h
print("sum\treal\t" .. astext(sum))
