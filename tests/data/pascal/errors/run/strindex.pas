// expect runtime error: Line 5: String index out of range.
var s: String; c: Char;
begin
  s := 'ab';
  c := s[3];
end.
