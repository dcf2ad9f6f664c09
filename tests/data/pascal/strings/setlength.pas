// SetLength of a string cuts it or lengthens it with #0 characters, in a variable, a var
// parameter or a record field, leaving other copies of the text alone.
// expect: grownLen=8
// expect: kept='Hello'
// expect: pad=0
// expect: written='Z'
// expect: cut='He'
// expect: zeroLen=0
// expect: negLen=0
// expect: filled='abc'
// expect: original='xyz'
// expect: copyLen=5
// expect: viaParam=4
// expect: inField=6
type
  TBox = record
    Text: String;
  end;
var
  s, kept, cut, filled, original, copy5, e: String;
  written: Char;
  grownLen, pad, zeroLen, negLen, copyLen, viaParam, inField, i: Integer;
  box: TBox;

procedure Grow(var x: String);
begin
  SetLength(x, 4);
end;

begin
  s := 'Hello';
  SetLength(s, 8);
  grownLen := Length(s);
  kept := Copy(s, 1, 5);
  pad := Ord(s[6]) + Ord(s[7]) + Ord(s[8]);
  s[8] := 'Z';
  written := s[8];
  SetLength(s, 2);
  cut := s;
  SetLength(s, 0);
  zeroLen := Length(s);
  s := 'abc';
  SetLength(s, -3);
  negLen := Length(s);
  e := '';
  SetLength(e, 3);
  for i := 1 to 3 do e[i] := Chr(Ord('a') + i - 1);
  filled := e;
  original := 'xyz';
  copy5 := original;
  SetLength(copy5, 5);
  copyLen := Length(copy5);
  s := 'a';
  Grow(s);
  viaParam := Length(s);
  SetLength(box.Text, 6);
  inField := Length(box.Text);
end.
