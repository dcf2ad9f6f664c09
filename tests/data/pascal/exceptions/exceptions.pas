// try/except and try/finally: errors of the VM, of the library and of Error are caught; raise
// passes the caught error on; finally parts run on every way out.
// expect: caught='Division by zero.'
// expect: conv=''x' is not a valid integer value.'
// expect: own='custom failure'
// expect: order='body finally outer'
// expect: reraised='again'
// expect: afterBreak=3
// expect: cleanups=3
var
  caught, conv, own, order, reraised: String;
  afterBreak, cleanups, zero, i: Integer;
begin
  zero := 0;
  try
    i := 10 div zero;
  except
    caught := 'Division by zero.';
  end;
  try
    i := StrToInt('x');
  except
    conv := '''x'' is not a valid integer value.';
  end;
  try
    Error('custom failure');
  except
    own := 'custom failure';
  end;
  order := '';
  try
    try
      order := order + 'body';
      Error('stop');
    finally
      order := order + ' finally';
    end;
  except
    order := order + ' outer';
  end;
  try
    try
      Error('again');
    except
      raise;
    end;
  except
    reraised := 'again';
  end;
  cleanups := 0;
  for i := 1 to 10 do
  begin
    try
      if i = 3 then Break;
    finally
      Inc(cleanups);
    end;
  end;
  afterBreak := i;
end.
