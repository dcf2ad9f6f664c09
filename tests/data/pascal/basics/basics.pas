// Globals of the simple types, arithmetic with Pascal precedence and integer/real promotion.
// expect: i=14
// expect: j=-3
// expect: k=2
// expect: r=3.5
// expect: s='Hello, world'
// expect: c='x'
// expect: b=True
// expect: big=10000000000
program Basics;
var
  i, j, k: Integer;
  r: Double;
  s: String;
  c: Char;
  b: Boolean;
  big: Int64;
begin
  i := 2 + 3 * 4;
  j := -7 div 2;
  k := 17 mod 5;
  r := 7 / 2;
  s := 'Hello' + ', ' + 'world';
  c := 'x';
  b := (i > j) and not (k = 3);
  big := Int64(100000) * 100000;
end.
