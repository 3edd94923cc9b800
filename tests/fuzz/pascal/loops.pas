var
  i, j, n, count: integer;
  line: string;
begin
  count := 0;
  for i := 5 to 4 do count := count + 1;
  Print('empty up ' + IntToStr(count));
  for i := 4 downto 5 do count := count + 1;
  Print('empty down ' + IntToStr(count));
  for i := 3 to 3 do count := count + 1;
  Print('single ' + IntToStr(count));
  n := 3;
  line := '';
  for i := 1 to n do
  begin
    n := n + 10;
    line := line + IntToStr(i);
  end;
  Print('end read once ' + line + ' n=' + IntToStr(n));
  line := '';
  for i := 3 downto -2 do line := line + IntToStr(i) + ',';
  Print(line);
  count := 0;
  for i := 2147483645 to 2147483647 do count := count + 1;
  Print('top ' + IntToStr(count));
  count := 0;
  for i := -2147483647 - 1 to -2147483646 do count := count + 1;
  Print('bottom ' + IntToStr(count));
  line := '';
  for i := 1 to 4 do
  begin
    for j := 1 to 4 do
    begin
      if j = 3 then break;
      if i = 2 then continue;
      line := line + IntToStr(i * 10 + j) + ' ';
    end;
  end;
  Print(line);
  i := 0;
  while i < 10 do
  begin
    i := i + 3;
    if i = 6 then continue;
    if i > 8 then break;
  end;
  Print('while ' + IntToStr(i));
  i := 0;
  repeat
    i := i + 1;
  until i * i > 50;
  Print('repeat ' + IntToStr(i));
  case i of
    1..7: Print('low');
    8, 9: Print('eight or nine');
  else
    Print('high');
  end;
end.
