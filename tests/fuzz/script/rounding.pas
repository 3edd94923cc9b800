var
  i: integer;
  s: single;
  d: double;
  e: extended;
  xs: array[0..9] of double;
begin
  xs[0] := 0.5; xs[1] := 1.5; xs[2] := 2.5; xs[3] := -0.5; xs[4] := -1.5;
  xs[5] := -2.5; xs[6] := 2.4999; xs[7] := 2.5000001; xs[8] := -2.7; xs[9] := 1e9;
  xs[9] := xs[9] + 0.5;
  for i := 0 to 9 do
    ShowMessage(FloatToStr(xs[i]) + ' ' + IntToStr(Round(xs[i])) + ' ' + IntToStr(Trunc(xs[i])) + ' ' +
      FloatToStr(Frac(xs[i])) + ' ' + FloatToStr(Int(xs[i])));
  s := 3.5;
  ShowMessage(IntToStr(Round(s)) + ' ' + IntToStr(Round(s + 1)));
  d := 1 / 3;
  ShowMessage(FloatToStr(d));
  e := 2;
  ShowMessage(FloatToStr(Sqrt(e)));
  ShowMessage(FloatToStr(Sqr(1.5)) + ' ' + IntToStr(Sqr(-7)) + ' ' + IntToStr(Abs(-9)) + ' ' + FloatToStr(Abs(-0.25)));
  ShowMessage(FloatToStr(1e20) + ' ' + FloatToStr(1.5e-7) + ' ' + FloatToStr(0.0001) + ' ' + FloatToStr(123456.789));
  ShowMessage(FloatToStr(Round(Pi * 1000) / 1000) + ' ' + FloatToStr(Exp(0)) + ' ' + FloatToStr(Ln(1)));
end.
