// Record typed constants, alone, nested in arrays, holding arrays and records, with fields
// left out (they keep their zero values); array typed constants of arrays.
// expect: px=1
// expect: py=2
// expect: named='Ann'
// expect: age=0
// expect: secondY=20
// expect: pathSum=66
// expect: lastName='Bob'
// expect: itemSum=9
// expect: cornerX=-5
// expect: cell=4
// expect: changed=7
type
  TPoint = record
    X, Y: Integer;
  end;
  TPerson = record
    Name: String;
    Age: Integer;
  end;
  TShape = record
    Title: String;
    Items: array[1..3] of Integer;
    Corner: TPoint;
  end;
const
  Origin: TPoint = (X: 1; Y: 2);
  Someone: TPerson = (Name: 'Ann');
  Path: array[1..3] of TPoint = ((X: 1; Y: 10), (X: 2; Y: 20), (X: 3; Y: 30;));
  People: array[0..1] of TPerson = ((Name: 'Al'; Age: 3), (Name: 'Bob'; Age: 4));
  Shape: TShape = (Title: 'box'; Items: (2, 3, 4); Corner: (X: -5; Y: 6));
  Grid: array[1..2, 1..2] of Integer = ((1, 2), (3, 4));
var
  px, py, age, secondY, pathSum, itemSum, cornerX, cell, changed, i: Integer;
  named, lastName: String;
  p: TPoint;
begin
  px := Origin.X;
  py := Origin.Y;
  named := Someone.Name;
  age := Someone.Age;
  secondY := Path[2].Y;
  pathSum := 0;
  for i := 1 to 3 do pathSum := pathSum + Path[i].X + Path[i].Y;
  lastName := People[1].Name;
  itemSum := 0;
  for i := 1 to 3 do itemSum := itemSum + Shape.Items[i];
  cornerX := Shape.Corner.X;
  cell := Grid[2, 2];
  p := Origin;
  p.X := 7;
  changed := p.X + Origin.X - 1;
end.
