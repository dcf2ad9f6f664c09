// 2-D integration of f(x, y) = x * y / (1 + x * x + y * y) over [0, 1]^2 by the midpoint rule on
// an n-by-n grid: Double arithmetic and comparisons in two nested loops.
var
  n, i, j: Integer;
  h, x, y, sum: Double;
begin
  n := 1500;
  h := 1.0 / n;
  sum := 0.0;
  for i := 0 to n - 1 do
  begin
    x := (i + 0.5) * h;
    for j := 0 to n - 1 do
    begin
      y := (j + 0.5) * h;
      if x > y then
        sum := sum + x * y / (1.0 + x * x + y * y)
      else
        sum := sum + y * x / (1.0 + y * y + x * x);
    end;
  end;
  sum := sum * h * h;
end.
