// expect runtime error: Line 2: the answer is wrong
procedure Check; begin Error('the answer is wrong'); end;
begin
  Check;
end.
