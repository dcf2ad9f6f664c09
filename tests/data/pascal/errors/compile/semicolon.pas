// expect compile error: Line 5, column 3: ';' or 'end' expected but identifier 'i' found.
var i: Integer;
begin
  i := 1
  i := 2;
end.
