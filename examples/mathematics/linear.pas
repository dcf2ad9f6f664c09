// Уравнение k·x + m = n с целым корнем x.
var k, x, m, n: Integer;
begin
  k := Random(8) + 2;
  x := Random(19) - 9;
  m := Random(30) - 15;
  n := k * x + m;
end.
