// expect runtime error: Line 6: Out of memory: the script needs more than 64 MiB.
var s: String;
begin
  s := 'x';
  try
    SetLength(s, 2147483647);
  except
    s := '';
  end;
end.
