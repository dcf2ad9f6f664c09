// A bubble sort of an array of records, swapping whole records through a temporary: record
// field access, element indexing and record copies.
type
  TItem = record
    Key: Integer;
    Weight: Double;
  end;
const
  N = 1500;
var
  items: array[1..N] of TItem;
  tmp: TItem;
  i, j: Integer;
  seed: Int64;
  check: Double;
begin
  seed := 12345;
  for i := 1 to N do
  begin
    seed := (seed * 1103515245 + 12345) mod 2147483648;
    if seed < 0 then seed := -seed;
    items[i].Key := seed mod 100000;
    items[i].Weight := i * 0.5;
  end;
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if items[j].Key > items[j + 1].Key then
      begin
        tmp := items[j];
        items[j] := items[j + 1];
        items[j + 1] := tmp;
      end;
  check := items[1].Key + items[N].Key + items[N div 2].Weight;
end.
