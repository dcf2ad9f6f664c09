// expect runtime error: Line 4: Division by zero.
var a, b: Integer;
begin
  b := 0; a := 1 div b;
end.
