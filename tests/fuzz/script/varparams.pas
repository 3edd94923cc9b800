var
  a, b: integer;
  s: string;
  d: double;
  arr: array[1..3] of integer;

procedure Swap(var x, y: integer);
var t: integer;
begin
  t := x; x := y; y := t;
end;

procedure Twice(var x: integer);
begin
  Swap(x, x);
  x := x * 2;
end;

procedure Keep(x: integer);
begin
  x := x + 100;
end;

procedure Append(var t: string; const u: string);
begin
  t := t + u;
end;

procedure Scale(var v: double; k: double);
begin
  v := v * k;
end;

function Fib(n: integer): integer;
begin
  if n < 2 then
    Fib := n
  else
    Fib := Fib(n - 1) + Fib(n - 2);
end;

function Sum3(x, y, z: integer): integer;
begin
  Result := x + y;
  Result := Result + z;
  if Result > 100 then exit;
  Result := Result * 2;
end;

begin
  a := 1; b := 2;
  Swap(a, b);
  ShowMessage(IntToStr(a) + ' ' + IntToStr(b));
  Twice(a);
  ShowMessage(IntToStr(a));
  Keep(a);
  ShowMessage(IntToStr(a));
  arr[1] := 10; arr[2] := 20; arr[3] := 30;
  Swap(arr[1], arr[3]);
  Twice(arr[2]);
  ShowMessage(IntToStr(arr[1]) + ' ' + IntToStr(arr[2]) + ' ' + IntToStr(arr[3]));
  s := 'ab';
  Append(s, 'cd');
  Append(s, s);
  ShowMessage(s);
  d := 1.5;
  Scale(d, 4);
  ShowMessage(FloatToStr(d));
  ShowMessage(IntToStr(Fib(15)));
  ShowMessage(IntToStr(Sum3(1, 2, 3)) + ' ' + IntToStr(Sum3(50, 50, 50)));
end.
