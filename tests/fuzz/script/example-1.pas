// amplify by the a knob
var
   i, j : integer;
   s    : single;
begin
  for i := 0 to Sample_GetLength(EditorSample)-1 do
  begin
    if i mod 10000=0 then ProgressMsg('Testing', i, Sample_GetLength(EditorSample));
    for j := 0 to Sample_GetNumChans(EditorSample)-1 do
    begin
      s := Sample_GetSampleAt(EditorSample, i, j);
      s := s * a;
      Sample_SetSampleAt(EditorSample, i, j, s);
    end;
  end;
end.
