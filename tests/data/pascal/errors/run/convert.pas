// expect runtime error: Line 4: '12a' is not a valid integer value.
var n: Integer;
begin
  n := StrToInt('12a');
end.
