// The host's side of the engine: typed registration before the compile, binding after it, host
// variables read and written in place, pointers that a script can pass on but not make.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/pascal/pax.h"

namespace orv {
namespace {

struct TThing {
  int Id = 0;
};

// Gives each test its own compiler and program. Registrations go before Compile, and SetAddress
// with the handles they returned goes after it.
class Host : public ::testing::Test {
 protected:
  // Compile names this language for its module, so a test that calls Reset must register the
  // language again first.
  void SetUp() override { compiler.RegisterLanguage(language); }
  bool Compile(const std::string& Text) {
    compiler.AddModule("1", language.LanguageName());
    compiler.AddCode("1", Text);
    return compiler.Compile(program);
  }
  // Returns the message of a run-time error, or an empty text when the run ended normally. Any
  // other exception passes through to the test.
  std::string RunError() {
    try {
      program.Run();
    } catch (const EPaxRunError& e) {
      return e.what();
    }
    return "";
  }
  // Registers a routine whose parameters have no default values; the bool of each pair says
  // whether the parameter is taken by reference. Parameters are added in call order, and the
  // handle returned is the one to bind.
  int Routine(const char* Name, int Result, std::initializer_list<std::pair<int, bool>> Params) {
    const int h = compiler.RegisterRoutine(0, Name, Result, PaxCallRegister);
    for (const auto& [type, byRef] : Params) compiler.RegisterParameter(h, type, {}, byRef);
    return h;
  }

  TPaxPascalLanguage language;
  TPaxCompiler compiler;
  TPaxProgram program;
};

TEST_F(Host, VariablesAreReadAndWrittenInThePlaceTheyWereBoundTo) {
  const int hi = compiler.RegisterVariable(0, "Count", PaxTypeInteger);
  const int hd = compiler.RegisterVariable(0, "Gain", PaxTypeDouble);
  const int hs = compiler.RegisterVariable(0, "Name", PaxTypeString);
  const int hx = compiler.RegisterVariable(0, "Fine", PaxTypeExtended);
  const int hf = compiler.RegisterVariable(0, "Level", PaxTypeSingle);
  ASSERT_TRUE(
      Compile("procedure Twice(var x: double); begin x := x * 2; end;\n"
              "procedure Tag; begin name := name + '!'; end;\n"
              "begin count := count + 1; Twice(GAIN); Tag; Fine := Fine / 4; Level := Level + Gain; end."));
  // The program works directly on these variables, so they must live as long as it runs. The
  // floating-point values are exact in binary, which allows comparison with EXPECT_EQ: Gain goes
  // from 0.25 to 0.5, and Level then from 0.5 to 1.0.
  int count = 41;
  double gain = 0.25;
  std::string name = "take";
  long double fine = 1;
  float level = 0.5f;
  EXPECT_TRUE(program.SetAddress(hi, TPaxHostVariable(&count)));
  EXPECT_TRUE(program.SetAddress(hd, TPaxHostVariable(&gain)));
  EXPECT_TRUE(program.SetAddress(hs, TPaxHostVariable(&name)));
  EXPECT_TRUE(program.SetAddress(hx, TPaxHostVariable(&fine)));
  EXPECT_TRUE(program.SetAddress(hf, TPaxHostVariable(&level)));
  EXPECT_EQ(RunError(), "");
  EXPECT_EQ(count, 42);
  EXPECT_EQ(gain, 0.5);
  EXPECT_EQ(name, "take!");
  EXPECT_EQ(fine, 0.25L);
  EXPECT_EQ(level, 1.0f);
  // A program runs again with what the host holds now.
  EXPECT_EQ(RunError(), "");
  // The bindings survive the first run, and the second one starts from the 42 it left.
  EXPECT_EQ(count, 43);
}

TEST_F(Host, BindingChecksTheTypesOfTheRegistration) {
  const int get = Routine("Get", PaxTypeSingle, {{PaxTypePointer, false}, {PaxTypeInteger, false}});
  const int step = Routine("Step", PaxTypeVoid, {{PaxTypeInteger, true}});
  const int gain = compiler.RegisterVariable(0, "Gain", PaxTypeDouble);
  // A refused registration returns 0, so 0 is never a usable handle.
  EXPECT_EQ(compiler.RegisterVariable(0, "GET", PaxTypeDouble), 0);  // the name is taken, in any case
  ASSERT_TRUE(Compile("begin end."));
  float single = 0;
  EXPECT_FALSE(program.SetAddress(gain, TPaxHostVariable(&single)));
  // Each refusal has one cause: here a double stands where an Integer parameter was registered,
  // next a double is returned instead of a Single. Further down a routine is offered for a
  // variable, and a handle that was never given out is used.
  EXPECT_FALSE(program.SetAddress(get, TPaxHostRoutine([](TPaxPointer, double) { return 0.0f; })));
  EXPECT_FALSE(program.SetAddress(get, TPaxHostRoutine([](TPaxPointer, int) { return 0.0; })));
  EXPECT_FALSE(program.SetAddress(step, TPaxHostRoutine([](int) {})));  // by value, not by reference
  EXPECT_FALSE(program.SetAddress(gain, TPaxHostRoutine([](int&) {})));
  EXPECT_FALSE(program.SetAddress(99, TPaxHostRoutine([](int&) {})));
  // The refused attempts leave the handles open for a binding that fits.
  EXPECT_TRUE(program.SetAddress(get, TPaxHostRoutine([](TPaxPointer, int) { return 0.0f; })));
  EXPECT_TRUE(program.SetAddress(step, TPaxHostRoutine([](int&) {})));
}

TEST_F(Host, ANameTheScriptUsesMustBeBoundBeforeItRuns) {
  Routine("Beep", PaxTypeVoid, {});
  // This variable is left unbound as well, but the error must name the routine that the script
  // calls.
  compiler.RegisterVariable(0, "Unused", PaxTypeInteger);
  ASSERT_TRUE(Compile("begin Beep; end."));
  EXPECT_EQ(RunError(), "The host routine 'Beep' is not bound");
}

TEST_F(Host, RoutinesGetTheirArgumentsInOrderWithDefaultsAndReferences) {
  const int mix = compiler.RegisterRoutine(0, "Mix", PaxTypeString, PaxCallRegister);
  compiler.RegisterParameter(mix, PaxTypeString, {}, false);
  compiler.RegisterParameter(mix, PaxTypeInteger, {}, true);
  compiler.RegisterParameter(mix, PaxTypeExtended, {}, false);
  compiler.RegisterParameter(mix, PaxTypeString, std::string("tail"), false);
  compiler.RegisterParameter(mix, PaxTypeBoolean, true, false);
  const int out = compiler.RegisterVariable(0, "Out", PaxTypeString);
  ASSERT_TRUE(
      Compile("var n: integer; begin n := 7; Out := Mix('a', n, 1.5) + Mix('b', n, n, 'c', False); end."));
  std::string text;
  EXPECT_TRUE(program.SetAddress(
      mix, TPaxHostRoutine([](const std::string& A, int& N, long double X, const std::string& B, bool Flag) {
        N += 1;
        return A + std::to_string(N) + std::to_string(static_cast<double>(X)).substr(0, 3) + B +
               (Flag ? "T" : "F");
      })));
  EXPECT_TRUE(program.SetAddress(out, TPaxHostVariable(&text)));
  EXPECT_EQ(RunError(), "");
  EXPECT_EQ(text, "a81.5tailTb98.0cF");
}

TEST_F(Host, APointerIsOnlyPassedOnAndReadBackAsTheKindItWas) {
  const int obj = compiler.RegisterVariable(0, "Obj", PaxTypePointer);
  const int id = Routine("IdOf", PaxTypeInteger, {{PaxTypePointer, false}});
  const int same = compiler.RegisterVariable(0, "Same", PaxTypeInteger);
  ASSERT_TRUE(Compile(
      "var p, q: pointer; begin p := Obj; q := nil; if (p = Obj) and (q <> p) then Same := IdOf(p) + IdOf(q);"
      " Obj := q; end."));
  TThing thing{5};
  TPaxPointer handle = TPaxPointer::To(&thing);
  int result = 0;
  program.SetAddress(obj, TPaxHostVariable(&handle));
  program.SetAddress(same, TPaxHostVariable(&result));
  program.SetAddress(id, TPaxHostRoutine([](TPaxPointer P) {
                       // As gives a null pointer for nil, which is how the script's q yields -1.
                       const TThing* t = P.As<TThing>();
                       return t ? t->Id : -1;
                     }));
  EXPECT_EQ(RunError(), "");
  EXPECT_EQ(result, 4);  // 5 for the thing, -1 for nil
  EXPECT_TRUE(handle.IsNil());
  int other = 0;
  // Asking for another type than the one the pointer was made from gives null instead of a wrongly
  // typed object.
  EXPECT_EQ(TPaxPointer::To(&other).As<TThing>(), nullptr);
  // No text turns a number into a pointer or moves one.
  for (const char* bad :
       {"var p: pointer; begin p := 1; end.", "var p: pointer; begin p := Obj + 1; end.",
        "var i: integer; begin i := Obj; end.", "var p: pointer; begin p := pointer(5); end.",
        "var p: pointer; begin if p < Obj then ; end."}) {
    // Without the reset, the name Obj would still be taken from the round before. Reset drops the
    // language too, so both are registered anew.
    compiler.Reset();
    compiler.RegisterLanguage(language);
    compiler.RegisterVariable(0, "Obj", PaxTypePointer);
    EXPECT_FALSE(Compile(bad)) << bad;
  }
}

TEST_F(Host, AHostExceptionPassesThroughAndTheProgramRunsAgain) {
  const int fail = Routine("Fail", PaxTypeVoid, {{PaxTypeInteger, false}});
  const int count = compiler.RegisterVariable(0, "Count", PaxTypeInteger);
  ASSERT_TRUE(
      Compile("procedure Deep(n: integer); begin if n = 0 then Fail(Count) else Deep(n - 1); end;\n"
              "begin Count := Count + 1; Deep(20); end."));
  int runs = 0;
  program.SetAddress(count, TPaxHostVariable(&runs));
  // The first run sets Count to 1, so the exception leaves from the bottom of the recursion,
  // through all the open script calls. The second run must not be troubled by them: it sets Count
  // to 2, and Fail returns.
  program.SetAddress(fail, TPaxHostRoutine([](int N) {
                       if (N == 1) throw std::runtime_error("host says no");
                     }));
  EXPECT_THROW(program.Run(), std::runtime_error);
  EXPECT_EQ(RunError(), "");
  // The increment made before the exception is kept, because the script writes straight to the
  // host's variable.
  EXPECT_EQ(runs, 2);
}

TEST_F(Host, ResetForgetsRegistrationsAndErrorsHaveEmptyTextsOutOfRange) {
  compiler.RegisterVariable(0, "Gone", PaxTypeInteger);
  compiler.Reset();
  compiler.RegisterLanguage(language);
  EXPECT_FALSE(Compile("begin\n  Gone := 1;\nend."));
  EXPECT_EQ(compiler.ErrorCount(), 1);
  EXPECT_EQ(compiler.ErrorLine(0), 1);
  EXPECT_EQ(compiler.ErrorLineText(0), "  Gone := 1;");
  EXPECT_EQ(compiler.ErrorMessage(1), "");
  EXPECT_EQ(compiler.ErrorLine(-1), 0);
  EXPECT_EQ(compiler.ErrorLineText(5), "");
  // After a failed compile the program holds nothing to run, and Run says so with an exception.
  EXPECT_FALSE(program.IsCompiled());
  EXPECT_THROW(program.Run(), EPaxRunError);
}

TEST_F(Host, TheProgressEventFiresWhileALongTextCompiles) {
  int calls = 0;
  compiler.OnCompilerProgress = [&calls](TPaxCompiler&) { ++calls; };
  std::string text = "var i: integer; begin\n";
  for (int k = 0; k < 2000; ++k) text += "  i := i + 1;\n";
  ASSERT_TRUE(Compile(text + "end."));
  // More than ten calls for 2000 statements show that the event comes repeatedly, not just once at
  // the start or the end.
  EXPECT_GT(calls, 10);
}

}  // namespace
}  // namespace orv
