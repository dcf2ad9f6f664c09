// expect runtime error: Line 4: Invalid floating point operation.
var r: Double;
begin
  r := Sqrt(-1);
end.
