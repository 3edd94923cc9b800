var
  i, j: integer;
  drive, x: double;

function Shape(v: double): double;
begin
  // a curve that passes small values and bends large ones toward 1
  Result := v / (1 + Abs(v));
end;

begin
  drive := 1 + 9 * b;
  for i := 0 to Sample_GetLength(EditorSample) - 1 do
    for j := 0 to Sample_GetNumChans(EditorSample) - 1 do
    begin
      x := Sample_GetSampleAt(EditorSample, i, j);
      Sample_SetSampleAt(EditorSample, i, j, Shape(x * drive) / Shape(drive));
    end;
end.
