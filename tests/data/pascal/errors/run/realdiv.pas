// expect runtime error: Line 4: Floating point division by zero.
var r, z: Double;
begin
  z := 0; r := 1 / z;
end.
