var n: Integer;
begin
  n := 1;
  Error('Нет решения');
end.
