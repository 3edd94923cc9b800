// What scripts print for the parts of the language beyond arithmetic: strings, comments and case,
// constants, short-circuit Booleans, arrays, routines and their parameters, the standard functions.
#include <gtest/gtest.h>

#include "script_runner.h"

namespace orv {
namespace {

using pax_test::RunScript;

// One script with the exact output it must print. A new language feature is covered by adding an
// entry to the table; the test below needs no change.
struct TCase {
  const char* Name;
  // The raw strings keep their line breaks, which matters to the scripts as well: a // comment
  // inside one ends only at the line break.
  const char* Script;
  // Everything that the script prints, with "\n" after each Print. Values joined in one call run
  // together: "10013142" is 100 for the sine, 1 for the cosine and 3142 for the arc tangent.
  const char* Expected;
};

// Some results hang on finer rules. The skipped operands leave 0 + 1 + 1 + 2 = 4 calls of Touch.
// In "standard functions", m shr 28 shifts in zeros and gives 15, while -16 shr 28 negates 16 shr
// 28 and gives 0; Abs of the lowest integer wraps to itself. The case selector runs 0, 2, 4 up to
// 12, hence z, two l, two m and two h. Skip sets the counter to 15 on the third pass, so a loop
// that tested only for equality with its end value 5 would miss it.
const TCase Cases[] = {
    {"strings",
     R"(var s, t: string;
        begin
          s := 'It''s'; t := s + #32 + 'ok';
          Print(t); Print(IntToStr(Length(t)));
          if ('abc' < 'abd') and (s <> t) and ('b' > 'abc') then Print('ordered');
        end.)",
     "It's ok\n7\nordered\n"},
    {"comments and names in any case",
     R"(PROGRAM Mixed; { braces }
        VAR Count: INTEGER; (* parens
        over lines *)
        BEGIN // to the end of the line
          count := 3; COUNT := Count + 1; print(inttostr(cOuNt));
        END.)",
     "4\n"},
    {"constants fold",
     R"(const N = 4; Half = N div 2; Name = 'n' + 'm'; Big = $7FFFFFFF; Neg = -2147483648;
        var a: array[1..N] of integer;
        begin
          Print(IntToStr(Half * 10 + Length(a)) + Name + IntToStr(Big) + IntToStr(Neg));
        end.)",
     "24nm2147483647-2147483648\n"},
    {"and and or skip their right side",
     R"(var calls: integer;
        function Touch(v: boolean): boolean; begin calls := calls + 1; Result := v; end;
        begin
          if False and Touch(True) then Print('no');
          if Touch(False) and Touch(True) then Print('no');
          if Touch(True) or Touch(True) then Print('yes');
          if not (Touch(False) or Touch(False)) then Print('neither');
          Print(IntToStr(calls));
        end.)",
     "yes\nneither\n4\n"},
    {"arrays of several dimensions and of strings",
     R"(var m: array[0..2, -1..1] of integer; names: array[1..2] of string; i, j: integer;
        begin
          for i := 0 to 2 do for j := -1 to 1 do m[i, j] := i * 10 + j;
          Print(IntToStr(m[2][-1]) + ' ' + IntToStr(m[1, 1]));
          names[1] := 'left'; names[2] := names[1] + 'right';
          Print(names[2]);
        end.)",
     "19 11\nleftright\n"},
    {"routines: results, exit, const and var parameters, globals from inside",
     R"(var total: integer; text: string;
        function Clip(x: integer): integer;
        begin
          Result := x;
          if x > 10 then begin Result := 10; exit; end;
          Result := Result * 2;
        end;
        procedure Add(const x: integer; var t: string);
        begin total := total + x; t := t + IntToStr(x); end;
        function Greeting: string; begin Greeting := 'hi'; end;
        begin
          Add(Clip(3), text); Add(Clip(30), text);
          Print(IntToStr(total) + ' ' + text + ' ' + Greeting);
        end.)",
     "16 610 hi\n"},
    {"locals start at zero on every call",
     R"(function Count(n: integer): integer;
        var local: integer;
        begin local := local + 1; if n > 0 then Result := Count(n - 1) + local else Result := local; end;
        begin Print(IntToStr(Count(5))); end.)",
     "6\n"},
    {"standard functions",
     R"(var r, m: integer; d: double;
        begin
          Print(IntToStr(Round(Sin(Pi / 2) * 100)) + IntToStr(Round(Cos(0))) + IntToStr(Round(ArcTan(1) * 4000)));
          Print(IntToStr(Round(Exp(Ln(8)))) + IntToStr(Trunc(Sqrt(99))) + IntToStr(Round(Frac(-1.25) * 100)));
          if Odd(-3) and not Odd(4) then Print('odd');
          d := Random; r := Random(6);
          if (d >= 0) and (d < 1) and (r >= 0) and (r < 6) and (Random(0) = 0) then Print('random');
          m := -16;
          Print(IntToStr(1 shl 31) + ' ' + IntToStr(m shr 28) + ' ' + IntToStr(-16 shr 28) + ' ' +
                IntToStr(Abs(-2147483647 - 1)));
        end.)",
     "10013142\n89-25\nodd\nrandom\n-2147483648 15 0 -2147483648\n"},
    {"case with ranges, lists and else",
     R"(var i: integer; s: string;
        begin
          for i := 0 to 6 do
            case i * 2 of
              0: s := s + 'z';
              2, 4: s := s + 'l';
              5..8: s := s + 'm';
            else s := s + 'h';
            end;
          case i > 3 of True: s := s + '!'; False: s := s + '?'; end;
          Print(s);
        end.)",
     "zllmmhh!\n"},
    {"a routine that moves the main loop's counter past its end ends the loop",
     R"(var i, passes: integer; buf: array[0..9] of single;
        procedure Skip; begin passes := passes + 1; if i = 2 then i := Length(buf) + 5; end;
        begin for i := 0 to 5 do Skip; Print(IntToStr(passes)); end.)",
     "3\n"},
    {"exit ends the main block", R"(begin Print('before'); exit; Print('after'); end.)", "before\n"},
    {"a while loop whose condition is False at once, and repeat that runs once",
     R"(var i: integer; begin while i > 0 do i := i - 1; repeat i := i + 1 until True; Print(IntToStr(i)); end.)",
     "1\n"},
};

// The checks inside are all EXPECT, so a failing script does not hide the ones after it, and the
// name streamed with each check tells which entry failed.
TEST(Language, ScriptsPrintWhatTheyShould) {
  for (const TCase& c : Cases) {
    // RunScript builds a new compiler and program on each call, so no declaration or variable of
    // one script can reach the next.
    const pax_test::Outcome out = RunScript(c.Script);
    EXPECT_TRUE(out.Compiled) << c.Name << ": " << out.Error << " at " << out.ErrorLine << ": "
                              << out.ErrorLineText;
    // A run-time error still leaves the output printed before it, so the error is checked
    // separately from the text.
    EXPECT_EQ(out.Error, "") << c.Name;
    // The whole text is compared, so a surplus line fails as well, such as the 'after' that must
    // not follow exit.
    EXPECT_EQ(out.Output, c.Expected) << c.Name;
  }
}

}  // namespace
}  // namespace orv
