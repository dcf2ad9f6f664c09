// Assigning a record or a static array copies the value, whatever the positions of the two
// sides: changing the copy leaves the original alone, and overwriting the original leaves the
// copy alone. Each expectation is one position; the string fields check that managed parts are
// copied too (not shared).
// expect: varFromElement=1
// expect: elementFromVar=2
// expect: elementFromElement=3
// expect: fieldFromVar=4
// expect: varFromField=5
// expect: nestedField=6
// expect: staticArray=7
// expect: arrayOfRecords=8
// expect: byValue=9
// expect: byVar=10
// expect: funcResult=11
// expect: globalInRoutine=12
// expect: outerInNested=13
// expect: stringFromGlobal='abc'
// expect: localRecord=14
// expect: swapped='b a'
// expect: sameShape=21
// expect: calledIndex='n'
// expect: dynShared=5
type
  TItem = record
    Key: Integer;
    Name: String;
  end;
  TPair = record
    First, Second: TItem;
  end;
  TRow = array[1..3] of Integer;
  TBox = record
    Row: TRow;
    Items: array[1..2] of TItem;
  end;
var
  items: array[1..3] of TItem;
  tmp: TItem;
  pair: TPair;
  rowA, rowB: TRow;
  rowC: array[1..3] of Integer;
  boxA, boxB: TBox;
  g: TItem;
  gs: String;
  varFromElement, elementFromVar, elementFromElement, fieldFromVar, varFromField, nestedField,
  staticArray, arrayOfRecords, byValue, byVar, funcResult, globalInRoutine, outerInNested,
  localRecord: Integer;
  stringFromGlobal, swapped: String;
  sameShape, dynShared: Integer;
  calledIndex: String;
  withDyn, withDyn2: record
    D: array of Integer;
  end;

function Pick(i: Integer): Integer;
begin
  items[1].Name := 'changed by Pick';
  Result := i;
end;

function Bump(it: TItem): Integer;
begin
  it.Key := it.Key + 100;
  it.Name := it.Name + '!';
  Result := it.Key;
end;

procedure BumpVar(var it: TItem);
begin
  it.Key := it.Key + 100;
end;

function Make(k: Integer): TItem;
begin
  Result := g;
  Result.Key := k;
end;

procedure FromGlobals;
var
  local: TItem;
  s: String;
begin
  local := items[1];
  local.Key := -1;
  local.Name := 'changed';
  items[2] := local;
  local.Key := -2;
  if (items[1].Key = 1) and (items[1].Name = 'one') and (items[2].Key = -1) then
    globalInRoutine := 12;
  s := gs;
  s[1] := 'X';
  stringFromGlobal := gs;
end;

procedure Outer;
var
  o: TItem;
  procedure Nested;
  var
    n: TItem;
  begin
    n := o;
    n.Key := 99;
    o.Key := o.Key + 1;
    if n.Key = 99 then outerInNested := o.Key;
  end;
begin
  o.Key := 12;
  Nested;
end;

procedure Local;
var
  a, b: TItem;
  arr: array[1..2] of TItem;
begin
  a.Key := 14;
  a.Name := 'x';
  arr[1] := a;
  b := arr[1];
  a.Key := 0;
  arr[1].Key := 0;
  localRecord := b.Key;
end;

procedure Reset;
var
  i: Integer;
begin
  for i := 1 to 3 do
  begin
    items[i].Key := i;
    items[i].Name := 'n';
  end;
  items[1].Name := 'one';
end;

begin
  Reset;
  // variable := element; the element is then overwritten
  tmp := items[1];
  tmp.Key := 50;
  items[1] := items[2];
  if items[2].Key = 2 then varFromElement := tmp.Key - 49;
  // element := variable
  Reset;
  tmp.Key := 2;
  tmp.Name := 't';
  items[3] := tmp;
  tmp.Key := 77;
  tmp.Name := 'u';
  if items[3].Name = 't' then elementFromVar := items[3].Key;
  // element := element
  Reset;
  items[1] := items[3];
  items[3].Key := 40;
  items[3].Name := 'z';
  if items[1].Name = 'n' then elementFromElement := items[1].Key;
  // field := variable and variable := field, nested records
  tmp.Key := 4;
  tmp.Name := 'f';
  pair.First := tmp;
  tmp.Key := 0;
  fieldFromVar := pair.First.Key;
  pair.Second.Key := 5;
  tmp := pair.Second;
  pair.Second.Key := 0;
  varFromField := tmp.Key;
  pair.First := pair.Second;
  pair.Second.Key := 6;
  nestedField := pair.Second.Key - pair.First.Key;
  // static arrays, alone and inside records
  rowA[1] := 7;
  rowB := rowA;
  rowA[1] := 0;
  staticArray := rowB[1];
  boxA.Row := rowB;
  boxA.Items[2].Key := 8;
  boxB := boxA;
  boxA.Items[2].Key := 0;
  boxA.Row[1] := 0;
  if boxB.Row[1] = 7 then arrayOfRecords := boxB.Items[2].Key;
  // parameter by value, by reference
  Reset;
  tmp.Key := 9;
  tmp.Name := 'p';
  if (Bump(tmp) = 109) and (tmp.Name = 'p') then byValue := tmp.Key;
  tmp.Key := -90;  // BumpVar adds 100 to the variable itself
  BumpVar(tmp);
  byVar := tmp.Key;
  // function result
  g.Key := 3;
  tmp := Make(11);
  tmp.Name := 'r';
  if (g.Key = 3) and (g.Name = '') then funcResult := tmp.Key;
  // inside routines: globals through references, outer locals, locals
  Reset;
  gs := 'abc';
  FromGlobals;
  Outer;
  Local;
  // a swap through a temporary
  items[1].Name := 'a';
  items[2].Name := 'b';
  tmp := items[1];
  items[1] := items[2];
  items[2] := tmp;
  swapped := items[1].Name + ' ' + items[2].Name;
  // static arrays of one shape but types of their own
  rowA[1] := 21;
  rowC := rowA;
  rowA[1] := 0;
  rowB := rowC;
  sameShape := rowB[1];
  // the target's index calls a function that changes the source
  Reset;
  items[Pick(3)] := items[2];
  items[2].Name := 'x';
  calledIndex := items[3].Name;
  // a dynamic array inside a record is shared, as dynamic arrays are
  SetLength(withDyn.D, 2);
  withDyn2 := withDyn;
  withDyn.D[1] := 5;
  dynShared := withDyn2.D[1];
end.
