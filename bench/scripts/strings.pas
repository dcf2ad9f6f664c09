// String building with Copy, Pos and Length: words cut from a sentence are appended, searched
// and measured.
var
  text, word, acc: String;
  i, p, total, found: Integer;
begin
  text := 'the quick brown fox jumps over the lazy dog ';
  total := 0;
  found := 0;
  for i := 1 to 400000 do
  begin
    p := Pos(' ', Copy(text, (i mod 40) + 1, 44));
    word := Copy(text, (i mod 40) + 1, p);
    acc := acc + word;
    if Length(acc) > 1000 then
    begin
      if Pos('lazy', acc) > 0 then found := found + 1;
      total := total + Length(acc);
      acc := '';
    end;
  end;
end.
