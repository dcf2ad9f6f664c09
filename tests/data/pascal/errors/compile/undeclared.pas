// expect compile error: Line 3, column 3: Undeclared identifier: 'y'.
begin
  y := 1;
end.
