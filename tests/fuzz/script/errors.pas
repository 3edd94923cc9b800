program Faults;
const N = 3; S = 'a' + #13;
var x: array[1..N, 0..1] of string; i: integer; p: pointer;
function F(var k: integer; const t: string): boolean;
begin k := k * 2; Result := (Length(t) > k) or Odd(k); end;
begin
  case i of 1..2: i := 1 div i; else i := $FF shl 2 end;
  repeat inc(i) until F(i, x[1, 0]) and (p = nil);
  while not False do begin inc(i); if i > 10 then break else continue end;
  a := a / 0 + Sqrt(-1) * Pi;
end.
