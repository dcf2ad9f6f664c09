// expect compile error: Line 6, column 26: Field 'X' is out of order or given twice.
type
  TPoint = record
    X, Y: Integer;
  end;
const P: TPoint = (Y: 2; X: 1);
begin
end.
