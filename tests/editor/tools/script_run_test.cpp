// The script tool apart from its window: the variables' texts and wheel positions, and the float copy
// that a script works on, which the sample takes over only after a clean run.
#include "editor/tools/script_run.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

#include "editor/script/script_manager.h"

namespace orv {
namespace {

TEST(ScriptVars, AnEditsTextIsAFiniteDecimalNumberOrNone) {
  // An empty text counts as 0 and is not refused, while 1e999 has the form of a number but
  // overflows a double, so it is refused like nan and inf.
  const struct {
    const char* Text;
    std::optional<double> Value;
  } cases[] = {{"0.25", 0.25},
               {" 1.5 ", 1.5},
               {"-2", -2},
               {"+3", 3},
               {"1e-3", 0.001},
               {"", 0},
               {"abc", std::nullopt},
               {"1,5", std::nullopt},
               {"0.5x", std::nullopt},
               {"0.0000.5", std::nullopt},
               {"1e999", std::nullopt},
               {"nan", std::nullopt},
               {"inf", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(ScriptVarFromText(c.Text), c.Value) << '"' << c.Text << '"';
}

TEST(ScriptVars, WheelsAndEditsShowTheVariables) {
  // The wheel counts in steps of 1/100000, so 0.123 * 100000 stands at 12300.
  EXPECT_EQ(ScriptWheelValue(0.123), 12300);
  EXPECT_EQ(ScriptWheelValue(0.25), 25000);
  // Beyond the wheel's range it stops at an end; no value overflows it.
  EXPECT_EQ(ScriptWheelValue(2.5), ScriptWheelMax);
  EXPECT_EQ(ScriptWheelValue(1e300), ScriptWheelMax);
  EXPECT_EQ(ScriptWheelValue(-4), 0);
  // NaN fails every comparison, so a plain clamp to the two ends would let it through to the
  // integer conversion. It has to end at 0.
  EXPECT_EQ(ScriptWheelValue(std::numeric_limits<double>::quiet_NaN()), 0);

  // Edits show three decimals, so the text can hold less than the variable: 0.12345 shows as
  // 0.123. Very large values switch to exponent form instead of a long row of digits.
  EXPECT_EQ(ScriptVarText(0.12345), "0.123");
  EXPECT_EQ(ScriptVarText(0), "0.000");
  EXPECT_EQ(ScriptVarText(2.5), "2.500");
  EXPECT_EQ(ScriptVarText(1e20), "1E20");

  EXPECT_EQ(ScriptWheelHint(12345), "12%");
  EXPECT_EQ(ScriptWheelHint(12500), "12%");  // ties to even
  EXPECT_EQ(ScriptWheelHint(ScriptWheelMax), "100%");
}

// A 16-bit stereo sample of a ramp, and the script host with the sample and a as the tool gives them.
class ScriptWork : public ::testing::Test {
 protected:
  void SetUp() override {
    Sample.SetFormat(2, sfInt16);
    ASSERT_TRUE(Sample.SetLength(Frames, true));
    Sample.SetSampleRate(22050, 0);
    auto v = Sample.WritableValues<std::int16_t>();
    // Values are interleaved, even i for channel 0 and odd i for channel 1. They run from -30000
    // at i = 0 to 29990 at i = 5999, which stays inside the 16-bit range.
    for (int i = 0; i < 2 * Frames; ++i) v[i] = static_cast<std::int16_t>(i * 10 - Frames * 10);
  }
  // The names have to be known before the compile, and the addresses are set after it, through the
  // offsets looked up by name. False means either that the text did not compile or that the run
  // failed; M.ErrorText tells more.
  bool CompileAndRun(const char* Text, TScriptWorkSample& Work) {
    M.BeginCompile();
    RegisterBuiltinFunctions(M);
    RegisterWavFunctions(M);
    TPaxCompiler& c = M.Compiler();
    M.AddName("a", c.RegisterVariable(0, "a", PaxTypeDouble));
    M.AddName("EditorSample", c.RegisterVariable(0, "EditorSample", PaxTypePointer));
    if (!M.Compile(Text)) return false;
    BindBuiltinFunctions(M);
    BindWavFunctions(M);
    // The script gets the working copy and not the fixture's Sample, so its writes land in Work.
    // Pointer and A are members because the program holds their addresses while it runs.
    Pointer = TPaxPointer::To(&Work.Sample());
    M.Program().SetAddress(M.OffsetOf("a"), TPaxHostVariable(&A));
    M.Program().SetAddress(M.OffsetOf("EditorSample"), TPaxHostVariable(&Pointer));
    return M.Run();
  }
  // A copy of the 16-bit values, so that a test can still compare with them after a commit has
  // turned the sample into float.
  std::vector<std::int16_t> Values() const {
    const auto v = Sample.Values<std::int16_t>();
    return {v.begin(), v.end()};
  }

  static constexpr int Frames = 3000;
  TWAVSample Sample;
  TScriptManager M;
  TPaxPointer Pointer;
  double A = 0.5;
};

TEST_F(ScriptWork, ACleanRunBecomesTheSampleAsFloatData) {
  const std::vector<std::int16_t> before = Values();
  TScriptWorkSample work(Sample);
  // The script leaves early if the copy has lost the sample rate; channel 1 would then stay
  // unscaled and the checks below would fail. Channel 0 is left alone, to show that the other
  // channel passes through unchanged.
  ASSERT_TRUE(
      CompileAndRun("var i: integer; begin"
                    "  if Sample_GetSamplerate(EditorSample) <> 22050 then exit;"
                    "  for i := 0 to Sample_GetLength(EditorSample) - 1 do"
                    "    Sample_SetSampleAt(EditorSample, i, 1, a * Sample_GetSampleAt(EditorSample, i, 1));"
                    "end.",
                    work));
  // Nothing reaches the sample before the commit.
  EXPECT_EQ(Sample.Format(), sfInt16);
  EXPECT_EQ(Values(), before);

  work.CommitTo(Sample);
  ASSERT_EQ(Sample.Format(), sfFloat32);
  ASSERT_EQ(Sample.Length(), Frames);
  EXPECT_EQ(Sample.NumChans(), 2);
  const auto after = Sample.Values<float>();
  // Indices 0 and 1 are the two channels of the first frame, and 5999 is the last value. At 1777,
  // an odd index and so channel 1, the ramp holds 17770 - 30000 = -12230, and half of that times
  // the gain is expected.
  for (int i : {0, 1, 1777, 2 * Frames - 1}) {
    const float original = before[i] * Int16ToFloatGain;
    EXPECT_FLOAT_EQ(after[i], i % 2 ? 0.5f * original : original) << i;
  }
}

TEST_F(ScriptWork, AScriptThatFailsHalfWayLeavesTheSampleAsItWas) {
  const std::vector<std::int16_t> before = Values();
  TScriptWorkSample work(Sample);
  // z is never assigned, and the test counts on it being 0 at the division. By then frames 0 to
  // 1000 of the copy's channel 0 have been overwritten, so a script working directly on the sample
  // would be noticed.
  EXPECT_FALSE(
      CompileAndRun("var i, z: integer; begin"
                    "  for i := 0 to Sample_GetLength(EditorSample) - 1 do begin"
                    "    Sample_SetSampleAt(EditorSample, i, 0, 1.0);"
                    "    if i = 1000 then z := i div z;"
                    "  end;"
                    "end.",
                    work));
  EXPECT_FALSE(M.ErrorText.empty());
  EXPECT_EQ(Sample.Format(), sfInt16);
  EXPECT_EQ(Values(), before);
}

TEST(ScriptWorkSample, AnEmptySampleGivesAnEmptyCopy) {
  TWAVSample empty;
  TScriptWorkSample work(empty);
  EXPECT_EQ(work.Sample().Length(), 0);
  work.CommitTo(empty);
  EXPECT_EQ(empty.Length(), 0);
  // The format changes on a commit even when there are no frames to convert.
  EXPECT_EQ(empty.Format(), sfFloat32);
}

// Lines out and in again; files of other line ends; files that cannot be scripts.
TEST(ScriptFiles, LinesSurviveASaveAndLoadAndForeignFilesAreRefused) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "orv_script_files";
  // Files left by a run that ended early would otherwise still be in the folder.
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string saved = (folder / "halve.pas").string();
  const std::vector<std::string> lines = {"// halve", "", "begin", "\tRunningMsg('|');", "end."};
  SaveScriptFile(saved, lines);
  EXPECT_EQ(LoadScriptFile(saved), lines);

  // A line end at the end of the file adds no empty line, a lone \r ends a line, and \r\n counts
  // as one end, so two in a row give one empty line.
  const struct {
    const char* Bytes;
    std::vector<std::string> Lines;
  } cases[] = {{"a\nb\n", {"a", "b"}}, {"a\rb", {"a", "b"}}, {"a\r\n\r\nb", {"a", "", "b"}}, {"", {}}};
  for (const auto& c : cases) {
    const std::string name = (folder / "other.txt").string();
    // Binary mode keeps Windows from turning \n into \r\n. The temporary stream closes at the end
    // of the statement, so the bytes are on disk before the load.
    std::ofstream(name, std::ios::binary) << c.Bytes;
    EXPECT_EQ(LoadScriptFile(name), c.Lines) << c.Bytes;
  }

  EXPECT_THROW(LoadScriptFile((folder / "missing.pas").string()), std::runtime_error);
  const std::string big = (folder / "take.wav").string();
  // 16 << 20 is 16777216, so this file is one byte over 16 MiB.
  std::ofstream(big, std::ios::binary) << std::string((16 << 20) + 1, 'x');
  EXPECT_THROW(LoadScriptFile(big), std::runtime_error);
  EXPECT_THROW(SaveScriptFile((folder / "no folder" / "x.pas").string(), lines), std::runtime_error);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace orv
