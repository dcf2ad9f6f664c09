// Reals: Single, Double, Extended, the math library and the host functions.
// expect: sq=1.4142135623730951
// expect: tr=3
// expect: rounded=3
// expect: negRounded=-3
// expect: fr=0.25
// expect: pw=1024
// expect: e1=2.718281828459045
// expect: half=0.5
// expect: text='3.14'
// expect: mx=7.5
// expect: absv=2.5
// expect: pi4=3.1416
// expect: sinz=0
// expect: single=0.10000000149011612
var
  sq, fr, pw, e1, half, mx, absv, pi4, sinz: Double;
  single: Single;
  tr, rounded, negRounded: Integer;
  text: String;
  x: Extended;
begin
  sq := Sqrt(2);
  tr := Trunc(3.99);
  rounded := Round(2.5);
  negRounded := Round(-2.5);
  fr := Frac(3.25);
  pw := Power(2, 10);
  e1 := Exp(1);
  x := 1;
  half := x / 2;
  text := FloatToString(3.14159, 2);
  mx := Max(7.5, 2);
  absv := Abs(-2.5);
  pi4 := Round(Pi * 10000) / 10000;
  sinz := Sin(0);
  single := 0.1;
end.
