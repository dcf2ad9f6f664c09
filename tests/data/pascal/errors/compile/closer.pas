// expect compile error: Line 6, column 1: 'end' expected (to close 'begin' at line 3)
var i: Integer;
begin
  i := 1;

.
