// expect runtime error: Line 7: Out of memory: the script needs more than 64 MiB.
var s: String;
begin
  s := 'x';
  try
    while True do
      s := s + s;
  except
    s := '';
  end;
end.
