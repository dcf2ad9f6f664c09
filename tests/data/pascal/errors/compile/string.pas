// expect compile error: Line 3, column 8: Unterminated string.
begin
  x := 'abc
end.
