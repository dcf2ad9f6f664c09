// Takeuchi's function: deep recursion, calls and returns with three Integer parameters.
function Tak(x, y, z: Integer): Integer;
begin
  if y < x then
    Result := Tak(Tak(x - 1, y, z), Tak(y - 1, z, x), Tak(z - 1, x, y))
  else
    Result := z;
end;

var
  r, k: Integer;
begin
  for k := 1 to 80 do r := Tak(18, 12, 6);
end.
