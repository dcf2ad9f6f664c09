// Control flow: if/else, case with ranges and else, for to/downto, while, repeat, break,
// continue, exit.
// expect: grade='B'
// expect: down='54321'
// expect: evens=30
// expect: w=64
// expect: rep=10
// expect: found=7
// expect: early=3
var
  grade, down: String;
  evens, w, rep, found, early, i: Integer;

function FirstOver(limit: Integer): Integer;
var k: Integer;
begin
  for k := 1 to 100 do
    if k * k > limit then
    begin
      Result := k;
      Exit;
    end;
  Result := -1;
end;

begin
  case 85 div 10 of
    9, 10: grade := 'A';
    7..8: grade := 'B';
  else
    grade := 'C';
  end;
  down := '';
  for i := 5 downto 1 do down := down + IntToStr(i);
  evens := 0;
  for i := 1 to 10 do
  begin
    if Odd(i) then Continue;
    evens := evens + i;
  end;
  w := 1;
  while w < 50 do w := w * 2;
  rep := 0;
  repeat
    Inc(rep);
  until rep >= 10;
  found := 0;
  i := 0;
  while True do
  begin
    Inc(i);
    if i = 7 then
    begin
      found := i;
      Break;
    end;
  end;
  early := FirstOver(5);
end.
