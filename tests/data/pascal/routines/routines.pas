// Procedures and functions: value, var, const and open-array parameters, Result and the
// function name, recursion, forward declarations, nested routines reaching outer locals.
// expect: f=832040
// expect: total=15
// expect: swapped='2 1'
// expect: nested=42
// expect: even=True
// expect: joined='a-b-c'
program Routines;
var
  f, total, nested: Integer;
  swapped, joined: String;
  even: Boolean;

function Fib(n: Integer): Integer;
begin
  if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2);
end;

function Sum(const a: array of Integer): Integer;
var i: Integer;
begin
  Sum := 0;
  for i := Low(a) to High(a) do Sum := Result + a[i];
end;

procedure Swap(var x, y: Integer);
var t: Integer;
begin
  t := x; x := y; y := t;
end;

function IsOdd(n: Integer): Boolean; forward;

function IsEven(n: Integer): Boolean;
begin
  if n = 0 then Result := True else Result := IsOdd(n - 1);
end;

function IsOdd(n: Integer): Boolean;
begin
  if n = 0 then Result := False else Result := IsEven(n - 1);
end;

function Outer(k: Integer): Integer;
var acc: Integer;
  procedure Add(v: Integer);
  begin
    acc := acc + v * k;
  end;
begin
  acc := 0;
  Add(1); Add(2); Add(4);
  Result := acc;
end;

function Join(const parts: array of String; const sep: String): String;
var i: Integer;
begin
  Result := '';
  for i := 0 to High(parts) do
  begin
    if i > 0 then Result := Result + sep;
    Result := Result + parts[i];
  end;
end;

var a, b: Integer;
begin
  f := Fib(30);
  total := Sum([1, 2, 3, 4, 5]);
  a := 1; b := 2;
  Swap(a, b);
  swapped := IntToStr(a) + ' ' + IntToStr(b);
  nested := Outer(6);
  even := IsEven(10);
  joined := Join(['a', 'b', 'c'], '-');
end.
