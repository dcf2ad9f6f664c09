// A bubble sort that swaps whole records through a temporary: every record keeps its own key
// and name, so the sorted keys come with their names.
// expect: keys='1 2 3 4 5 6'
// expect: names='a b c d e f'
type
  TItem = record
    Key: Integer;
    Name: String;
  end;
var
  items: array[1..6] of TItem;
  tmp: TItem;
  i, j: Integer;
  keys, names: String;
begin
  for i := 1 to 6 do
  begin
    items[i].Key := (i * 5) mod 7;
    items[i].Name := Chr(Ord('a') + items[i].Key - 1);
  end;
  for i := 1 to 5 do
    for j := 1 to 6 - i do
      if items[j].Key > items[j + 1].Key then
      begin
        tmp := items[j];
        items[j] := items[j + 1];
        items[j + 1] := tmp;
      end;
  keys := IntToStr(items[1].Key);
  names := items[1].Name;
  for i := 2 to 6 do
  begin
    keys := keys + ' ' + IntToStr(items[i].Key);
    names := names + ' ' + items[i].Name;
  end;
end.
