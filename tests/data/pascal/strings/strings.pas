// Strings: '' inside literals, #nn codes, indexing, comparison and the string library.
// expect: quote='it's'
// expect: codes='AB'
// expect: second='e'
// expect: less=True
// expect: copied='ell'
// expect: at=3
// expect: edited='Hx'
// expect: inserted='Hello there'
// expect: upper='ABC'
// expect: trimmed='x y'
// expect: n=-42
// expect: def=7
// expect: stars='***'
// expect: fmt='[   42|3.14|ab  |FF]'
// expect: len=5
var
  quote, codes, copied, edited, inserted, upper, trimmed, stars, fmt, s: String;
  second: Char;
  less: Boolean;
  at, n, def, len: Integer;
begin
  quote := 'it''s';
  codes := #65#66;
  s := 'Hello';
  second := s[2];
  len := Length(s);
  less := 'abc' < 'abd';
  copied := Copy(s, 2, 3);
  at := Pos('ll', s);
  edited := s;
  Delete(edited, 2, 3);
  edited[2] := 'x';
  inserted := s;
  Insert(' there', inserted, 6);
  upper := UpperCase('abc');
  trimmed := Trim('  x y  ');
  n := StrToInt('-42');
  def := StrToIntDef('zz', 7);
  stars := StringOfChar('*', 3);
  fmt := Format('[%5d|%.2f|%-4s|%x]', [42, 3.14159, 'ab', 255]);
end.
