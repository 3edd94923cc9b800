var
  i, j: integer;
  line: string;
  nums: array[0..5] of integer;
  dens: array[0..3] of integer;
begin
  nums[0] := -7; nums[1] := -6; nums[2] := 7; nums[3] := 6; nums[4] := -1; nums[5] := 0;
  dens[0] := 2; dens[1] := -2; dens[2] := 3; dens[3] := -3;
  for i := 0 to 5 do
  begin
    line := IntToStr(nums[i]) + ':';
    for j := 0 to 3 do
      line := line + ' ' + IntToStr(nums[i] div dens[j]) + '/' + IntToStr(nums[i] mod dens[j]);
    Print(line);
  end;
  i := -2147483647 - 1;
  Print(IntToStr(i div 2) + ' ' + IntToStr(i mod 3) + ' ' + IntToStr(i div 2147483647));
end.
