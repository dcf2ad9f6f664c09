// Enumerations, subranges, sets, static (also multi-dimensional) and dynamic arrays, records,
// type aliases and typed constants.
// expect: day=2
// expect: weekend=True
// expect: small=[1,3,5,7]
// expect: diag=15
// expect: dynSum=45
// expect: dynLen=10
// expect: who='Ann, 31'
// expect: prime=13
// expect: lastDay=6
type
  TDay = (Mon, Tue, Wed, Thu, Fri, Sat, Sun);
  TDigit = 0..9;
  TMatrix = array[1..5, 1..5] of Integer;
  TPerson = record
    Name: String;
    Age: Integer;
  end;
  TCount = Integer;
const
  Primes: array[1..6] of Integer = (2, 3, 5, 7, 11, 13);
var
  day, lastDay: Integer;
  weekend: Boolean;
  small: set of TDigit;
  m: TMatrix;
  diag, dynSum, dynLen, prime: TCount;
  d: array of Integer;
  p: TPerson;
  who: String;
  i, j: Integer;
  today: TDay;
begin
  today := Wed;
  day := Ord(today);
  weekend := Sun in [Sat, Sun];
  small := [1, 3] + [5..7] - [6];
  for i := 1 to 5 do
    for j := 1 to 5 do
      m[i, j] := i * 10 + j;
  diag := 0;
  for i := 1 to 5 do diag := diag + m[i][i] mod 10;
  SetLength(d, 10);
  for i := 0 to High(d) do d[i] := i;
  dynSum := 0;
  for i := 0 to Length(d) - 1 do dynSum := dynSum + d[i];
  dynLen := Length(d);
  p.Name := 'Ann';
  p.Age := 31;
  who := p.Name + ', ' + IntToStr(p.Age);
  prime := Primes[6];
  lastDay := Ord(High(TDay));
end.
