// expect runtime error: Line 5: Array index out of range.
var d: array of Integer;
begin
  SetLength(d, 2);
  d[2] := 1;
end.
