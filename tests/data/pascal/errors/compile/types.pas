// expect compile error: Line 4, column 8: Incompatible types: 'Integer' and 'String'.
var i: Integer;
begin
  i := 'ab';
end.
