-- Takeuchi's function: deep recursion, calls and returns with three parameters.
local function tak(x, y, z)
  if y < x then
    return tak(tak(x - 1, y, z), tak(y - 1, z, x), tak(z - 1, x, y))
  else
    return z
  end
end
local r
for k = 1, 80 do r = tak(18, 12, 6) end
print("r\tinteger\t" .. r)
