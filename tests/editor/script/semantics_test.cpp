// Programs on precedence, div and mod of negatives, rounding, loop bounds and parameters, with the
// output that Free Pascal prints for them (in its object Pascal mode, with Print as WriteLn and the
// same IntToStr and FloatToStr). Our compiler and machine must print the same.
#include <gtest/gtest.h>

#include <string>

#include "editor/script/script_manager.h"

namespace orv {
namespace {

// Each record pairs one script with the exact text it must print. The table below holds the
// records, Printed compiles and runs a script in a script manager of its own and collects what its
// Print calls produce, and the test compares that text with the expected one. Compile and run
// errors come back in the same string, so a failure of any kind shows up as a text mismatch under
// the record's name.
struct TReference {
  const char* Name;
  const char* Script;
  // Compared byte for byte: every printed line ends in a newline, the last one too, and a trailing
  // space counts, as after "42" in the loops output.
  const char* Expected;
};

// The operands are picked so that a wrong rule changes the output. 1 + a shl b is 1 + (2 shl 3) =
// 17, where C's precedence would give 24. Division truncates toward zero and mod takes the
// dividend's sign, so -7 div 2 is -3 and -7 mod 2 is -1. Round sends halves to the even neighbour:
// 1.5 and 2.5 both give 2. A for loop reads its end once, so n growing from 3 to 33 still leaves
// three passes, and a loop ending at 2147483647 must stop without stepping beyond it.
const TReference References[] = {
    {"precedence",
     R"(var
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
)",
     R"(14
-5
5
1
6
17
-3
9
3
-1
5
3
and
or not
2
-4
3.5
)"},
    {"divmod",
     R"(var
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
)",
     R"(-7: -3/-1 3/-1 -2/-1 2/-1
-6: -3/0 3/0 -2/0 2/0
7: 3/1 -3/1 2/1 -2/1
6: 3/0 -3/0 2/0 -2/0
-1: 0/-1 0/-1 0/-1 0/-1
0: 0/0 0/0 0/0 0/0
-1073741824 -2 -1
)"},
    {"rounding",
     R"(var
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
    Print(FloatToStr(xs[i]) + ' ' + IntToStr(Round(xs[i])) + ' ' + IntToStr(Trunc(xs[i])) + ' ' +
      FloatToStr(Frac(xs[i])) + ' ' + FloatToStr(Int(xs[i])));
  s := 3.5;
  Print(IntToStr(Round(s)) + ' ' + IntToStr(Round(s + 1)));
  d := 1 / 3;
  Print(FloatToStr(d));
  e := 2;
  Print(FloatToStr(Sqrt(e)));
  Print(FloatToStr(Sqr(1.5)) + ' ' + IntToStr(Sqr(-7)) + ' ' + IntToStr(Abs(-9)) + ' ' + FloatToStr(Abs(-0.25)));
  Print(FloatToStr(1e20) + ' ' + FloatToStr(1.5e-7) + ' ' + FloatToStr(0.0001) + ' ' + FloatToStr(123456.789));
  Print(FloatToStr(Round(Pi * 1000) / 1000) + ' ' + FloatToStr(Exp(0)) + ' ' + FloatToStr(Ln(1)));
end.
)",
     R"(0.5 0 0 0.5 0
1.5 2 1 0.5 1
2.5 2 2 0.5 2
-0.5 0 0 -0.5 0
-1.5 -2 -1 -0.5 -1
-2.5 -2 -2 -0.5 -2
2.4999 2 2 0.4999 2
2.5000001 3 2 0.5000001 2
-2.7 -3 -2 -0.7 -2
1000000000.5 1000000000 1000000000 0.5 1000000000
4 4
0.333333333333333
1.4142135623731
2.25 49 9 0.25
1E20 1.5E-7 0.0001 123456.789
3.142 1 0
)"},
    {"loops",
     R"(var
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
)",
     R"(empty up 0
empty down 0
single 1
end read once 123 n=33
3,2,1,0,-1,-2,
top 3
bottom 3
11 12 31 32 41 42 
while 9
repeat 8
eight or nine
)"},
    {"varparams",
     R"(var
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
  Print(IntToStr(a) + ' ' + IntToStr(b));
  Twice(a);
  Print(IntToStr(a));
  Keep(a);
  Print(IntToStr(a));
  arr[1] := 10; arr[2] := 20; arr[3] := 30;
  Swap(arr[1], arr[3]);
  Twice(arr[2]);
  Print(IntToStr(arr[1]) + ' ' + IntToStr(arr[2]) + ' ' + IntToStr(arr[3]));
  s := 'ab';
  Append(s, 'cd');
  Append(s, s);
  Print(s);
  d := 1.5;
  Scale(d, 4);
  Print(FloatToStr(d));
  Print(IntToStr(Fib(15)));
  Print(IntToStr(Sum3(1, 2, 3)) + ' ' + IntToStr(Sum3(50, 50, 50)));
end.
)",
     R"(2 1
4
4
30 40 10
abcdabcd
6
610
12 150
)"},
};

// Runs one script and returns everything it printed, or the error text. The order matters:
// routines are declared between BeginCompile and Compile so that the script can name them, and
// their host addresses are bound after Compile and before Run.
std::string Printed(const std::string& Script) {
  TScriptManager m;
  std::string out;
  m.BeginCompile();
  RegisterBuiltinFunctions(m);
  RegisterWavFunctions(m);
  // The returned id ties the parameter and the script-visible name to this one routine. The
  // declaration has to agree with the host function bound below: one string in, nothing out.
  const int print = m.Compiler().RegisterRoutine(0, "Print", PaxTypeVoid, PaxCallRegister);
  m.Compiler().RegisterParameter(print, PaxTypeString, {}, false);
  m.AddName("Print", print);
  // Returning here keeps a script that failed to compile from being bound or run. Only the first
  // error is reported, with its line.
  if (!m.Compile(Script))
    return "compile error: " + m.Compiler().ErrorMessage(0) + " at " +
           std::to_string(m.Compiler().ErrorLine(0));
  BindBuiltinFunctions(m);
  BindWavFunctions(m);
  // The lambda holds a reference to out, so out has to stay alive for as long as the program may
  // call Print. It adds the newline that WriteLn would write.
  m.Program().SetAddress(m.OffsetOf("Print"),
                         TPaxHostRoutine([&out](const std::string& S) { out += S + "\n"; }));
  // The error goes after the lines already printed, so the mismatch also shows how far the script
  // got.
  if (!m.Run()) out += "run error: " + m.ErrorText;
  return out;
}

TEST(Semantics, PrintsWhatTheReferenceCompilerPrints) {
  // EXPECT rather than ASSERT lets the remaining programs run after one fails. Each call builds a
  // new manager, so no globals or registrations carry over from one program to the next.
  for (const TReference& r : References) EXPECT_EQ(Printed(r.Script), r.Expected) << r.Name;
}

}  // namespace
}  // namespace orv
