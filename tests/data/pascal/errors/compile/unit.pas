// expect compile error: Line 2, column 6: Unit "CLASSES" not found.
uses Classes;
begin
end.
