// Bad scripts: compile errors in plain words with their line and its text, and run-time faults that
// end the run with a message instead of harming the host.
#include <gtest/gtest.h>

#include <string>

#include "script_runner.h"

namespace orv {
namespace {

using pax_test::RunScript;

TEST(Errors, ACompileErrorNamesItsLineAndGivesItsText) {
  const struct {
    const char* Script;
    const char* Message;  // a part of it
    int Line;
  } cases[] = {
      {"var i: integer;\nbegin\n  i := 1\n  i := 2;\nend.", "Expected 'end' but found 'i'", 3},
      {"begin\n  x := 1;\nend.", "Unknown name 'x'", 1},
      {"var i: integer; s: single;\nbegin\n  i := s;\nend.", "Round or Trunc", 2},
      {"var s: string;\nbegin s := 1 + 'a'; end.", "Cannot apply '+' to Integer and string", 1},
      {"var i: integer;\nbegin\n  for i := 1 to 3 do\n    i := 2;\nend.",
       "loop variable 'i' cannot be changed", 3},
      {"var i: integer;\nbegin\n  if i then ;\nend.", "must be a Boolean", 2},
      {"var a: array[1..3] of integer;\nbegin\n  a[4] := 0;\nend.", "The index 4 lies outside 1..3", 2},
      {"var i: integer;\nbegin\n  i := 1 div 0;\nend.", "Division by zero", 2},
      {"var i, i: integer;\nbegin end.", "declared twice", 0},
      {"begin\n  break;\nend.", "only allowed inside a loop", 1},
      {"procedure P(n: integer); begin end;\nbegin\n  P;\nend.", "'P' needs 1 arguments", 2},
      {"procedure P(var n: integer); begin end;\nbegin\n  P(3);\nend.", "must be a variable", 2},
      {"var i: integer;\nbegin\n  i := 2147483648;\nend.", "too large for an integer", 2},
      {"{ never closed\nbegin end.", "comment is never closed", 0},
      {"begin\n  Print('open);\nend.", "string is never closed", 1},
      {"begin\n  Print('x') ?\nend.", "The character '?' has no meaning here", 1},
      {"begin\nend", "'.' after the final 'end'", 1},
      {"", "Expected 'begin'", 0},
      {"procedure A; procedure B; begin end; begin end;\nbegin end.", "cannot be declared inside", 0},
      {"var p: pointer; i: integer;\nbegin\n  i := p + 1;\nend.", "Cannot apply '+' to Pointer and Integer",
       2},
  };
  for (const auto& c : cases) {
    const pax_test::Outcome out = RunScript(c.Script);
    EXPECT_FALSE(out.Compiled) << c.Script;
    EXPECT_NE(out.Error.find(c.Message), std::string::npos) << c.Script << "\n gave: " << out.Error;
    EXPECT_EQ(out.ErrorLine, c.Line) << c.Script;
    std::string line = c.Script;
    for (int i = 0; i < c.Line; ++i) line = line.substr(line.find('\n') + 1);
    EXPECT_EQ(out.ErrorLineText, line.substr(0, line.find('\n'))) << c.Script;
  }
}

TEST(Errors, NestingIsBoundedInExpressionsAndStatements) {
  // A parser that calls itself once per level would use up the call stack at this depth, so the
  // bound has to stop it first. The scripts nest parentheses, minus signs and blocks in turn.
  const int depth = 100000;
  std::string blocks;
  // The blocks are closed by a single 'end', so the bound must be reported before the missing ones
  // are noticed at the end of the text.
  for (int i = 0; i < depth; ++i) blocks += "begin ";
  for (const std::string& script :
       {"var i: integer; begin i := " + std::string(depth, '(') + "1" + std::string(depth, ')') + "; end.",
        "var i: integer; begin i := " + std::string(depth, '-') + "1; end.", blocks + " end."}) {
    const pax_test::Outcome out = RunScript(script);
    EXPECT_FALSE(out.Compiled);
    EXPECT_NE(out.Error.find("nested too deeply"), std::string::npos) << out.Error;
  }
}

TEST(Errors, RunTimeFaultsEndTheRunWithAMessageAndTheLine) {
  const struct {
    const char* Script;
    const char* Message;
  } cases[] = {
      {"var i, z: integer;\nbegin\n  i := 5 div z;\nend.", "Division by zero at line 3"},
      {"var i, z: integer;\nbegin\n  i := 5 mod z;\nend.", "Division by zero at line 3"},
      {"var a: array[0..9] of integer; i: integer;\nbegin\n  i := 10;\n  a[i] := 1;\nend.",
       "The index 10 lies outside 0..9 at line 4"},
      {"var a: array[-5..-1] of string; i: integer;\nbegin\n  i := -2147483647 - 1;\n  Print(a[i]);\nend.",
       "The index -2147483648 lies outside -5..-1 at line 4"},
      {"procedure R(n: integer);\nbegin\n  R(n + 1);\nend;\nbegin R(0); end.",
       "Recursion too deep in 'R' at line 3"},
      {"var s: string;\nbegin\n  s := 'ab';\n  while True do s := s + s;\nend.", "A string grew longer than"},
      {"var d: double; i: integer;\nbegin\n  d := 1e10;\n  i := Round(d);\nend.",
       "Round gives a value outside the Integer range at line 4"},
      {"var d: double; i: integer;\nbegin\n  d := 0;\n  i := Trunc(d / d);\nend.",
       "Trunc gives a value outside"},
  };
  for (const auto& c : cases) {
    const pax_test::Outcome out = RunScript(c.Script);
    // The faulty values come from variables, because constant ones such as 1 div 0 or a[4] are
    // already refused by the compiler and would never reach the run.
    ASSERT_TRUE(out.Compiled) << c.Script << ": " << out.Error;
    EXPECT_NE(out.Error.find(c.Message), std::string::npos) << c.Script << "\n gave: " << out.Error;
  }
}

// With m = -2147483648 and i = -1, the quotient 2147483648 does not fit and wraps back to m, where
// a plain machine division may trap. The remainder is 0. Negation, the product and 2147483647 + 1
// wrap to the same lowest value.
TEST(Errors, WrappingArithmeticNeverTraps) {
  const pax_test::Outcome out = RunScript(
      "var i, m: integer; begin m := -2147483647 - 1; i := -1;\n"
      "Print(IntToStr(m div i) + ' ' + IntToStr(m mod i) + ' ' + IntToStr(-m) + ' ' + IntToStr(m * i) + ' ' "
      "+\n"
      "IntToStr(2147483647 + i * -1)); end.");
  EXPECT_EQ(out.Error, "");
  EXPECT_EQ(out.Output, "-2147483648 0 -2147483648 -2147483648 -2147483648\n");
}

TEST(Errors, AStepLimitEndsAnEndlessLoop) {
  for (const char* script : {"begin while True do ; end.", "begin repeat until False; end.",
                             "procedure P; begin end; begin while True do P; end.",
                             "var i: integer; begin for i := 0 to 2147483647 do ; end."}) {
    // Loops with empty bodies must use up steps too, or three of these scripts would escape the
    // limit.
    const pax_test::Outcome out = RunScript(script, 100000);
    EXPECT_NE(out.Error.find("ran longer than allowed"), std::string::npos) << script << ": " << out.Error;
  }
}

}  // namespace
}  // namespace orv
