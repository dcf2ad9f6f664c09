// expect runtime error: Line 2: Stack overflow: calls are nested too deeply.
function Deep(n: Integer): Integer; begin Result := Deep(n + 1) + 1; end;
var x: Integer;
begin
  try
    x := Deep(0);
  except
    x := -1;
  end;
end.
