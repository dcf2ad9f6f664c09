{ Every kind of value the tool lists, and a few it leaves out. }
type TColor = (Red, Green);
var
  Count: Integer;
  Sum: Real;
  Name: String;
  Raw: String;
  Letter: Char;
  Done: Boolean;
  Color: TColor;
  Big: Int64;
begin
  Count := 3 * 4;
  Sum := 0.1 + 0.2;
  Name := 'Ёлка № 1';
  Raw := 'a\b' + #9 + 'c' + #13#10 + 'd';
  Letter := 'ж';
  Done := True;
  Color := Green;
  Big := -Round(2.5) * 1000000000000;
end.
