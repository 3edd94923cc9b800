// The stretch tool through the engine library built beside this executable: every method keeps the
// pitch while it changes the length, and shifts the pitch while it keeps the length.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "audio/engines/stretch_binding.h"
#include "editor/tools/stretch_tool.h"
#include "tool_signals.h"

namespace orv {
namespace {

std::string BesideTheExecutable(const std::string& name) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::u8string path = (std::filesystem::path(module).parent_path() / name).u8string();
  return std::string(path.begin(), path.end());
}

class StretchEngineTool : public ::testing::Test {
 protected:
  void SetUp() override { StretchLibraryPath = BesideTheExecutable(StretchLibraryName); }
  void TearDown() override {
    UnloadStretchLibrary();
    StretchLibraryPath = StretchLibraryName;
  }
};

TEST_F(StretchEngineTool, LengthAndPitchApart) {
  constexpr int Frames = 44100;
  constexpr double Tone = 441.0;
  struct Case {
    int timeMul, coarse;
    double wantLength, wantPitch;
  };
  for (int method = 1; method <= StretchModeCount; ++method) {
    for (const Case c :
         {Case{10000, 0, 2.0, 1.0}, {-10000, 0, 0.5, 1.0}, {0, 12, 1.0, 2.0}, {0, -12, 1.0, 0.5}}) {
      TWAVSample sample;
      test::Fill(sample, 2, test::Rate, test::Sine(Frames, 2, Tone, 0.5));
      TStretchSettings settings;
      settings.Method = method;
      settings.TimeMul = c.timeMul;
      settings.PitchCoarse = c.coarse;
      const TStretchResult result = StretchSample(sample, nullptr, 0, Frames - 1, false, settings);
      ASSERT_EQ(result.Outcome, TStretchOutcome::Done) << method;
      EXPECT_EQ(sample.Length(), static_cast<int>(Frames * c.wantLength)) << method;
      const double hz = test::ToneFrequency(test::Channel(sample, 0, 0, sample.Length() - 1));
      EXPECT_NEAR(hz / Tone, c.wantPitch, 0.02)
          << "method " << method << " time " << c.timeMul << " pitch " << c.coarse;
    }
  }
}

}  // namespace
}  // namespace orv
