var
  a, b, c: integer;
  x: double;
begin
  a := 2; b := 3; c := 4;
  Print(IntToStr(a + b * c));
  Print(IntToStr(-a * b + 1));
  Print(IntToStr(10 - a - b));
  Print(IntToStr(a * b div c));
  Print(IntToStr(7 div a * a));
  Print(IntToStr(1 + a shl b));
  Print(IntToStr(not a));
  Print(IntToStr(5 and b or 8));
  Print(IntToStr(1 xor b + 1));
  Print(IntToStr(-c mod b));
  Print(IntToStr(a - -b));
  Print(IntToStr(c shr 1 + 1));
  if (a < b) and (b < c) then Print('and');
  if (a > b) or not (c = b) then Print('or not');
  x := a / c + b * 0.5;
  Print(FloatToStr(x));
  Print(FloatToStr(-x * x));
  Print(FloatToStr(a + b / c * a));
end.
