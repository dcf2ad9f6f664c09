// expect runtime error: Line 5: Array index out of range.
var a: array[1..3] of Integer; i: Integer;
begin
  i := 4;
  a[i] := 1;
end.
