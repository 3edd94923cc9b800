const
  MaxDelay = 88200;
var
  delay: array[0..MaxDelay - 1] of single;
  i, j, n, pos: integer;
  s: single;
begin
  n := Round(c * 2 * Sample_GetSamplerate(EditorSample));
  if n > MaxDelay then n := MaxDelay;
  if n < 1 then exit;
  for j := 0 to Sample_GetNumChans(EditorSample) - 1 do
  begin
    for i := 0 to n - 1 do delay[i] := 0;
    pos := 0;
    for i := 0 to Sample_GetLength(EditorSample) - 1 do
    begin
      s := Sample_GetSampleAt(EditorSample, i, j) + 0.5 * delay[pos];
      delay[pos] := s;
      Sample_SetSampleAt(EditorSample, i, j, s);
      pos := (pos + 1) mod n;
    end;
  end;
  RunningMsg('Echo of ' + IntToStr(n) + ' frames');
end.
