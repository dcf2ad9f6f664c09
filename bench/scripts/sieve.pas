// The sieve of Eratosthenes on a Boolean array, run several times: Integer and Boolean array
// indexing with range checks.
const
  N = 400000;
var
  flags: array[0..N] of Boolean;
  i, j, k, count: Integer;
begin
  for k := 1 to 8 do
  begin
    for i := 0 to N do flags[i] := True;
    flags[0] := False;
    flags[1] := False;
    i := 2;
    while i * i <= N do
    begin
      if flags[i] then
      begin
        j := i * i;
        while j <= N do
        begin
          flags[j] := False;
          j := j + i;
        end;
      end;
      i := i + 1;
    end;
    count := 0;
    for i := 0 to N do
      if flags[i] then count := count + 1;
  end;
end.
