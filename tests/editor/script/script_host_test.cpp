// The script host over a real sample: the built-in and sample routines, the name table, runs that
// fail with an error text, and the documented examples.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "audio/base/progress.h"
#include "audio/sample/wav_sample.h"
#include "editor/script/script_manager.h"

namespace orv {
namespace {

// The included text becomes the initializer, so it has to be made of string literals. The
// directive needs a line of its own, which puts the semicolon on the next one.
const char* const Documentation =
#include "scripts_doc.inc"
    ;

// The Pascal blocks of the page, in order.
std::vector<std::string> Examples() {
  const std::string text = Documentation, open = "```pascal\n";
  std::vector<std::string> blocks;
  // The search resumes at the start of the block just taken. Its closing fence has no language
  // name after it, so it is not mistaken for an opening one.
  for (std::size_t at = text.find(open); at != std::string::npos; at = text.find(open, at)) {
    at += open.size();
    const std::size_t end = text.find("```", at);
    // Without a closing fence, end is npos and substr takes the rest of the text.
    blocks.push_back(text.substr(at, end - at));
  }
  return blocks;
}

// The script tool's registrations, as far as a run needs them: a, b, c, EditorSample and the
// messages, with what the messages received.
class ScriptHost : public ::testing::Test {
 protected:
  // Every name a script may use has to be registered before the text is compiled. Each handle also
  // goes into the name table, because Run() looks the names up there to bind their addresses.
  bool Compile(const std::string& Text) {
    M.BeginCompile();
    RegisterBuiltinFunctions(M);
    RegisterWavFunctions(M);
    TPaxCompiler& c = M.Compiler();
    for (const char* name : {"ShowMessage", "RunningMsg"}) {
      const int h = c.RegisterRoutine(0, name, PaxTypeVoid, PaxCallRegister);
      c.RegisterParameter(h, PaxTypeString, {}, false);
      M.AddName(name, h);
    }
    const int progress = c.RegisterRoutine(0, "ProgressMsg", PaxTypeVoid, PaxCallRegister);
    // The parameter types are registered in the order of the arguments that the routine bound in
    // Run() takes.
    for (const int type : {PaxTypeString, PaxTypeInteger, PaxTypeInteger})
      c.RegisterParameter(progress, type, {}, false);
    M.AddName("ProgressMsg", progress);
    for (const char* name : {"a", "b", "c"}) M.AddName(name, c.RegisterVariable(0, name, PaxTypeDouble));
    M.AddName("EditorSample", c.RegisterVariable(0, "EditorSample", PaxTypePointer));
    return M.Compile(Text);
  }
  // Binds host addresses to the names that Compile() registered, so it needs a successful compile
  // first. It may be called again without compiling, and a script then sees the current values of
  // Vars and Sample.
  bool Run() {
    BindBuiltinFunctions(M);
    BindWavFunctions(M);
    TPaxProgram& p = M.Program();
    p.SetAddress(M.OffsetOf("ShowMessage"),
                 TPaxHostRoutine([this](const std::string& S) { Shown.push_back(S); }));
    p.SetAddress(M.OffsetOf("RunningMsg"),
                 TPaxHostRoutine([this](const std::string& S) { Running.push_back(S); }));
    p.SetAddress(M.OffsetOf("ProgressMsg"),
                 TPaxHostRoutine([](const std::string& S, int Position, int Total) {
                   ProgressMsg(nullptr, S, Position, Total);
                 }));
    // The names "a", "b" and "c" are built from k and bound to Vars[0] to Vars[2] by address, so a
    // test sets a script variable by writing to the array.
    for (int k = 0; k < 3; ++k)
      p.SetAddress(M.OffsetOf(std::string(1, static_cast<char>('a' + k))), TPaxHostVariable(&Vars[k]));
    p.SetAddress(M.OffsetOf("EditorSample"), TPaxHostVariable(&Sample));
    return M.Run();
  }
  // Failures come back as text, so a single comparison with the expected output also shows why a
  // script did not compile or run. Only Shown is cleared; Running keeps growing over the runs of a
  // test.
  std::string Printed(const std::string& Text) {
    if (!Compile(Text)) return "compile error: " + M.Compiler().ErrorMessage(0);
    Shown.clear();
    if (!Run()) return "run error: " + M.ErrorText;
    std::string out;
    for (const std::string& s : Shown) out += s + "\n";
    return out;
  }

  TScriptManager M;
  double Vars[3] = {0, 0, 0};
  TPaxPointer Sample;
  std::vector<std::string> Shown, Running;
};

TEST_F(ScriptHost, IncAndDecStepByOneOrByTheirSecondArgument) {
  // The values go 10, 11, 16, then 15 and 10. The last inc steps past the largest 32-bit integer
  // and wraps to the smallest.
  EXPECT_EQ(Printed("var i: integer; begin i := 10; inc(i); ShowMessage(IntToStr(i)); inc(i, 5); "
                    "ShowMessage(IntToStr(i)); dec(i); dec(i, 5); ShowMessage(IntToStr(i)); "
                    "i := 2147483647; inc(i); ShowMessage(IntToStr(i)); end."),
            "11\n16\n10\n-2147483648\n");
}

struct TFloatText {
  long double Value;
  const char* Text;
};
// The rows sit on both sides of the switch to an exponent: 1e14 has fifteen digits and is written
// out, 1e15 would need sixteen. Among small values 0.0001 is still written out and 0.00001 is not.
// The last row shows the rounding to fifteen digits hiding the binary error of the sum.
constexpr TFloatText FloatTexts[] = {{0, "0"},
                                     {1.5L, "1.5"},
                                     {-0.25L, "-0.25"},
                                     {1.0L / 3, "0.333333333333333"},
                                     {1e14L, "100000000000000"},
                                     {1e15L, "1E15"},
                                     {123456789.125L, "123456789.125"},
                                     {0.0001L, "0.0001"},
                                     {0.00001L, "1E-5"},
                                     {-1.5e-7L, "-1.5E-7"},
                                     {2.0L / 3 * 1e20L, "6.66666666666667E19"},
                                     {0.1L + 0.2L, "0.3"}};

TEST_F(ScriptHost, FloatToStrWritesFifteenSignificantDigits) {
  for (const auto& c : FloatTexts)
    EXPECT_EQ(FloatToStrGeneral(c.Value), c.Text) << static_cast<double>(c.Value);
}

// A host may set a locale with a decimal comma for the whole process.
TEST_F(ScriptHost, FloatToStrKeepsItsPointUnderACommaLocale) {
  // The returned text belongs to the C library and a later setlocale may overwrite it, hence the
  // copy.
  const std::string before = std::setlocale(LC_NUMERIC, nullptr);
  bool comma = false;
  // Locale names differ between platforms. A name only counts if it can be set and really has a
  // comma as its decimal point.
  for (const char* name : {"de_DE.UTF-8", "German_Germany.1252", "German"})
    if (std::setlocale(LC_NUMERIC, name) && *std::localeconv()->decimal_point == ',') {
      comma = true;
      break;
    }
  // The texts are collected first and compared after the old locale is back, so neither a skip nor
  // a failed check leaves the process with a comma.
  std::vector<std::string> texts;
  for (const auto& c : FloatTexts) texts.push_back(FloatToStrGeneral(c.Value));
  std::setlocale(LC_NUMERIC, before.c_str());
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma here";
  for (std::size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(texts[i], FloatTexts[i].Text);
}

TEST_F(ScriptHost, SampleRoutinesClampFramesAndIgnoreMissingChannels) {
  TWAVSample sample(2, sfFloat32, 4, true);
  auto v = sample.WritableValues<float>();
  // Values are interleaved, so frame f of channel c is v[2 * f + c].
  for (int i = 0; i < 8; ++i) v[i] = 0.1f * static_cast<float>(i);
  Sample = TPaxPointer::To(&sample);
  // Frame -10 of channel 1 reads v[1] and frame 99 of channel 0 reads v[6]; their long decimals
  // are the float values widened. Channels 2 and -1 read as 0. A nil sample has no frames or
  // channels, but still reports a rate of 44100.
  ASSERT_EQ(
      Printed("var s: pointer; begin s := EditorSample;\n"
              "ShowMessage(FloatToStr(Sample_GetSampleAt(s, -10, 1)) + ' ' + "
              "FloatToStr(Sample_GetSampleAt(s, 99, 0)));\n"
              "ShowMessage(FloatToStr(Sample_GetSampleAt(s, 1, 2)) + ' ' + FloatToStr(Sample_GetSampleAt(s, "
              "1, -1)));\n"
              "Sample_SetSampleAt(s, -10, 0, 5); Sample_SetSampleAt(s, 99, 1, 6); Sample_SetSampleAt(s, 1, "
              "2, 7);\n"
              "ShowMessage(IntToStr(Sample_GetLength(s)) + ' ' + IntToStr(Sample_GetNumChans(s)) + ' ' +\n"
              "  IntToStr(Sample_GetSamplerate(s)));\n"
              "s := nil;\n"
              "ShowMessage(IntToStr(Sample_GetLength(s)) + ' ' + IntToStr(Sample_GetNumChans(s)) + ' ' +\n"
              "  IntToStr(Sample_GetSamplerate(s)) + ' ' + FloatToStr(Sample_GetSampleAt(s, 0, 0)));\n"
              "Sample_SetSampleAt(s, 0, 0, 1); end."),
      "0.100000001490116 0.600000023841858\n0 0\n4 2 44100\n0 0 44100 0\n");
  // The frames are clamped for writing too, so 5 lands in the first value and 6 in the last.
  // Floats keep levels above 1, and the write to channel 2 leaves no trace.
  const std::vector<float> expected = {5, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 6};
  EXPECT_EQ(std::vector<float>(v.begin(), v.end()), expected);
}

TEST_F(ScriptHost, SixteenBitValuesAreScaledRoundedAndClamped) {
  TWAVSample sample(1, sfInt16, 6, true);
  Sample = TPaxPointer::To(&sample);
  ASSERT_EQ(
      Printed(
          "begin Sample_SetSampleAt(EditorSample, 0, 0, 1.0); Sample_SetSampleAt(EditorSample, 1, 0, -1.0);\n"
          "Sample_SetSampleAt(EditorSample, 2, 0, 0.5); Sample_SetSampleAt(EditorSample, 3, 0, 2.5 / "
          "32768);\n"
          "Sample_SetSampleAt(EditorSample, 4, 0, -7); Sample_SetSampleAt(EditorSample, 5, 0, 3.5 / 32768);\n"
          "ShowMessage(FloatToStr(Sample_GetSampleAt(EditorSample, 2, 0))); end."),
      "0.5\n");
  const auto v = sample.Values<std::int16_t>();
  // Values are scaled by 32768, so 1.0 is one too many and is held at 32767. Halves go to the even
  // neighbour: 2.5 becomes 2 and 3.5 becomes 4.
  EXPECT_EQ(std::vector<std::int16_t>(v.begin(), v.end()),
            (std::vector<std::int16_t>{32767, -32768, 16384, 2, -32768, 4}));
}

TEST_F(ScriptHost, TheDefaultScriptScalesTheWholeSampleAndReportsProgress) {
  TWAVSample sample(2, sfFloat32, 25000, true);
  auto v = sample.WritableValues<float>();
  // The values are multiples of 0.125 between -0.375 and 0.375, which a float halves exactly, so
  // the results can be compared without a tolerance.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<float>(i % 7) * 0.125f - 0.375f;
  const std::vector<float> before(v.begin(), v.end());
  Sample = TPaxPointer::To(&sample);
  Vars[0] = 0.5;
  std::vector<int> positions;
  ProgressHook = [&](const void*, int Position, int Total) {
    EXPECT_EQ(ProgressCaption, "Testing");
    EXPECT_EQ(Total, 25000);
    positions.push_back(Position);
  };
  ASSERT_TRUE(Compile(Examples().at(0)));
  EXPECT_TRUE(Run());
  ProgressHook = nullptr;
  // Progress is counted in frames and reported every 10000 of them, with no closing call at 25000.
  EXPECT_EQ(positions, (std::vector<int>{0, 10000, 20000}));
  for (std::size_t i = 0; i < v.size(); ++i) ASSERT_EQ(v[i], before[i] * 0.5f) << i;
}

TEST_F(ScriptHost, EveryDocumentedExampleCompilesAndRunsCleanly) {
  TWAVSample sample(2, sfFloat32, 3000, true);
  auto v = sample.WritableValues<float>();
  // The index runs over interleaved stereo values, so the clicks fall on every fiftieth frame of
  // the first channel only.
  for (std::size_t i = 0; i < v.size(); ++i) v[i] = (i % 100 == 0) ? 0.8f : 0.0f;
  Sample = TPaxPointer::To(&sample);
  // The third value sets the echo's delay: 0.01 x 2 seconds at 44100 frames a second are 882
  // frames, well inside the 3000 of the sample.
  Vars[0] = 0.5, Vars[1] = 0.3, Vars[2] = 0.01;
  const std::vector<std::string> examples = Examples();
  // The examples work on the same sample one after the other, so each starts from the output of
  // the one before, and the level check covers their combined effect.
  for (const std::string& example : examples) {
    ASSERT_TRUE(Compile(example)) << M.Compiler().ErrorMessage(0) << " at " << M.Compiler().ErrorLine(0)
                                  << ": " << M.Compiler().ErrorLineText(0);
    EXPECT_TRUE(Run()) << M.ErrorText;
    for (const float x : v) ASSERT_TRUE(x > -1.0f && x < 1.0f);
  }
  // The loop would pass with no examples at all, so their number is checked as well.
  EXPECT_EQ(examples.size(), 3u);
  // The echo repeats the clicks c x 2 seconds (882 frames) later at half their level.
  EXPECT_EQ(Running, std::vector<std::string>{"Echo of 882 frames"});
}

TEST_F(ScriptHost, AFailedRunReportsItsMessageAndACleanRunClearsIt) {
  // The variable a is still 0, so the divisor rounds to 0. The line break puts the division on the
  // second line, which the message must name.
  ASSERT_TRUE(Compile("var z: integer; begin\n  z := 10 div Round(a);\nend."));
  EXPECT_FALSE(Run());
  EXPECT_EQ(M.ErrorText, "Division by zero at line 2");
  Vars[0] = 2;
  // The same compiled program runs again, now dividing by 2, and must not keep the earlier error
  // text.
  EXPECT_TRUE(Run());
  EXPECT_EQ(M.ErrorText, "");
}

TEST_F(ScriptHost, NamesKeepTheirFirstHandleAndAreFoundInAnyCase) {
  M.BeginCompile();
  EXPECT_EQ(M.AddName("Gain", 7), 0);
  // The name differs from the first only in case, so the call returns the existing entry and the
  // new handle 9 is dropped.
  EXPECT_EQ(M.AddName("GAIN", 9), 0);
  M.AddName("alpha", 3);
  EXPECT_EQ(M.OffsetOf("gain"), 7);
  EXPECT_EQ(M.OffsetOf("Alpha"), 3);
  EXPECT_EQ(M.OffsetOf("missing"), 0);
  M.BeginCompile();
  // BeginCompile() empties the table, and 0 is the answer for a name that is not in it.
  EXPECT_EQ(M.OffsetOf("gain"), 0);
}

TEST(AbcStringlist, KeepsUpperCasedKeysInByteOrder) {
  TAbcStringlist list;
  EXPECT_EQ(list.AddSorted("b"), 0);
  // The result is the index where the key was put, so "a" also gets 0 and pushes "b" up to 1.
  EXPECT_EQ(list.AddSorted("a"), 0);
  EXPECT_EQ(list.AddObjectSorted("c", 42), 2);
  // An empty key is refused with -1 and does not add to the count.
  EXPECT_EQ(list.AddSorted(""), -1);
  ASSERT_EQ(list.Count(), 3);
  EXPECT_EQ(list.Strings(0) + list.Strings(1) + list.Strings(2), "ABC");
  EXPECT_EQ(list.Objects(2), 42);
  EXPECT_EQ(list.AddSorted("B"), 1);  // a duplicate goes before its equal
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.AddSorted("_"), 4);  // '_' sorts after the capitals
  // Lookups fold case as well. "B" is there twice and either index will do, so only a hit is asked
  // for.
  for (const char* key : {"a", "B", "c", "_"}) EXPECT_GE(list.FindSorted(key), 0) << key;
  EXPECT_EQ(list.FindSorted("d"), -1);
  EXPECT_EQ(list.FindSorted(""), -1);
  for (int i = 1; i < list.Count(); ++i) EXPECT_LE(list.Strings(i - 1), list.Strings(i));
  TAbcStringlist exact;
  // The switch is set before any key goes in, because keys are stored already folded. Without
  // folding, capitals sort before small letters, and "B" and "b" are separate keys.
  exact.UpperCaseKeys = false;
  exact.AddSorted("b");
  exact.AddSorted("B");
  EXPECT_EQ(exact.Strings(0), "B");
  EXPECT_EQ(exact.FindSorted("b"), 1);
}

}  // namespace
}  // namespace orv
