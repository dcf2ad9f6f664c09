// expect runtime error: Line 6: Floating point overflow.
var x: Extended; i: Integer;
begin
  x := 10;
  for i := 1 to 20 do
    x := x * x;
end.
