var s: String;
begin
  s := 'Привет';
end.
