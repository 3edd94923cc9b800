// The stretcher and its binding against the engine library built beside this executable: loading,
// the exact output length, the ratio limits, silence where nothing can be stretched, the reset
// between runs and the progress reports.
#include <gtest/gtest.h>
#include <windows.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include "audio/base/progress.h"
#include "audio/engines/stretch_binding.h"
#include "audio/engines/time_stretcher.h"

namespace orv {
namespace {

// Drives one stretcher per run through CreateEngine, which answers 0 on success and 1 on failure,
// and then Process over whole interleaved buffers. The library path, the loaded library and the
// progress hook are global state, so the fixture resets them around each test and no result
// depends on test order. Outputs are judged by their level, by exact values or by sentinels placed
// in the buffer beforehand.
constexpr int Block = 256;
constexpr float Rate = 44100;

// An absolute path in UTF-8, so the current directory plays no part. The copy at the end is needed
// because u8string yields char8_t, which does not convert to std::string.
std::string BesideTheExecutable(const std::string& name) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::u8string path = (std::filesystem::path(module).parent_path() / name).u8string();
  return std::string(path.begin(), path.end());
}

std::vector<float> StereoSine(int frames, double hz) {
  std::vector<float> v(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i)
    v[2 * i] = v[2 * i + 1] = static_cast<float>(0.5 * std::sin(2 * std::numbers::pi * hz * i / Rate));
  return v;
}

// First and last count single values, not frames, and last must exceed first or the division is by
// zero. For a sine of peak 0.5 the result is about 0.354.
double Rms(const std::vector<float>& v, std::size_t first, std::size_t last) {
  double sum = 0;
  for (std::size_t i = first; i < last; ++i) sum += static_cast<double>(v[i]) * v[i];
  return std::sqrt(sum / static_cast<double>(last - first));
}

class Stretcher : public ::testing::Test {
 protected:
  void SetUp() override {
    UnloadStretchLibrary();
    StretchLibraryPath = BesideTheExecutable(StretchLibraryName);
  }
  void TearDown() override {
    // The hook may capture a test's locals by reference, and those are gone by now. The test's
    // stretchers are gone too, so the unload comes after their destruction.
    ProgressHook = nullptr;
    UnloadStretchLibrary();
    StretchLibraryPath = StretchLibraryName;
  }
};

TEST_F(Stretcher, MissingLibraryOrExportFailsAndIsTriedAgain) {
  TTimeStretcher stretcher;
  StretchLibraryPath = BesideTheExecutable("no such engine.dll");
  EXPECT_EQ(stretcher.CreateEngine(Block, 2, Rate, smProDefault), 1);
  // This one loads but lacks the engine's exports, which covers the second way to fail.
  StretchLibraryPath = "kernel32.dll";
  EXPECT_EQ(stretcher.CreateEngine(Block, 2, Rate, smProDefault), 1);
  EXPECT_EQ(stretcher.Engine(), nullptr);
  StretchLibraryPath = BesideTheExecutable(StretchLibraryName);
  // No unload comes before this call: a failed attempt must not be remembered.
  EXPECT_EQ(stretcher.CreateEngine(Block, 2, Rate, smProDefault), 0);
  EXPECT_NE(stretcher.Engine(), nullptr);
  EXPECT_EQ(stretcher.BlockSize(), Block);
}

// Every method through the library: exactly the asked frames, the tone's level throughout, and
// silence only where the stretch limit leaves frames unfilled.
TEST_F(Stretcher, GivesExactlyTheAskedFramesInEveryMode) {
  struct Case {
    int In, Out;
    std::size_t filled;  // output frames the engine fills
  };
  const std::vector<float> input = StereoSine(11025, 440);
  for (int mode = 0; mode < StretchModeCount; ++mode) {
    // Ratios of 2, about 0.5 and 13.6. The last is beyond the limit of 10, so only 10 x 11025 =
    // 110250 frames are filled.
    for (const Case c : {Case{11025, 22050, 22050}, {11025, 5513, 5513}, {11025, 150000, 110250}}) {
      TTimeStretcher stretcher;
      ASSERT_EQ(stretcher.CreateEngine(Block, 2, Rate, mode), 0);
      // One extra frame of 7s lies behind the asked output, to reveal an overrun.
      std::vector<float> out(static_cast<std::size_t>(c.Out) * 2 + 2, 7.0f);
      stretcher.Process(input.data(), out.data(), c.In, c.Out, 1.0f, 2, true);
      EXPECT_EQ(out[out.size() - 1], 7.0f) << "wrote past the end, mode " << mode;
      const std::size_t filled = 2 * c.filled;
      // The middle half only, away from the edges of the tone.
      EXPECT_NEAR(Rms(out, filled / 4, filled * 3 / 4), 0.5 / std::sqrt(2.0), 0.02) << mode << " " << c.Out;
      if (filled < 2u * c.Out) {
        // 4096 values, or 2048 frames, are left for the engine's tail to die away; after that the
        // output must be exactly zero.
        EXPECT_EQ(Rms(out, filled + 4096, 2u * c.Out), 0.0) << mode;
      }
    }
  }
}

TEST_F(Stretcher, NoInputOrNoOutputFramesGiveSilence) {
  TTimeStretcher stretcher;
  ASSERT_EQ(stretcher.CreateEngine(Block, 2, Rate, smProDefault), 0);
  const std::vector<float> input = StereoSine(1000, 440);
  // Starts at 1, so zeros prove that Process wrote the silence itself.
  std::vector<float> out(2000, 1.0f);
  stretcher.Process(input.data(), out.data(), 0, 1000, 1.0f, 2, true);
  EXPECT_EQ(Rms(out, 0, out.size()), 0.0);
  std::vector<float> none(2, 1.0f);
  stretcher.Process(input.data(), none.data(), 1000, 0, 1.0f, 2, true);
  // With no frames asked for, the buffer stays untouched.
  EXPECT_EQ(none[0], 1.0f);
}

TEST_F(Stretcher, ASecondRunStartsAfresh) {
  TTimeStretcher stretcher;
  ASSERT_EQ(stretcher.CreateEngine(Block, 2, Rate, smProTransient), 0);
  const std::vector<float> input = StereoSine(8000, 330);
  std::vector<float> first(20000 * 2), second(20000 * 2);
  EXPECT_FALSE(stretcher.Primed());
  stretcher.Process(input.data(), first.data(), 8000, 20000, 1.1f, 2, true);
  EXPECT_TRUE(stretcher.Primed());
  stretcher.Process(input.data(), second.data(), 8000, 20000, 1.1f, 2, true);
  // Exact equality: anything left over from the first run would show here.
  EXPECT_EQ(first, second);
}

// The final argument of Process is false for 16-bit input and true for float. A peak of 16384 is
// half of full scale, so the expected level is that of a 0.5 float sine.
TEST_F(Stretcher, TakesMonoIntegerInput) {
  TTimeStretcher stretcher;
  ASSERT_EQ(stretcher.CreateEngine(Block, 1, Rate, smMonophonic), 0);
  std::vector<std::int16_t> input(22050);
  for (std::size_t i = 0; i < input.size(); ++i)
    input[i] =
        static_cast<std::int16_t>(std::lround(16384 * std::sin(2 * std::numbers::pi * 220 * i / Rate)));
  std::vector<float> out(33075);
  stretcher.Process(input.data(), out.data(), 22050, 33075, 1.0f, 1, false);
  EXPECT_NEAR(Rms(out, 4000, 29000), 0.5 / std::sqrt(2.0), 0.02);
}

TEST_F(Stretcher, ReportsProgressAtMostOncePer8192FramesAndNeverBeyondTheTotal) {
  std::vector<int> positions;
  ProgressHook = [&](const void*, int position, int total) {
    EXPECT_EQ(total, 10000);
    positions.push_back(position);
  };
  TTimeStretcher stretcher;
  ASSERT_EQ(stretcher.CreateEngine(Block, 2, Rate, smTonal), 0);
  // Half of the 20000 frames produced, so the position runs past the total and has to be capped.
  stretcher.ProgressTotal = 10000;
  const std::vector<float> input = StereoSine(8000, 440);
  std::vector<float> out(20000 * 2);
  stretcher.Process(input.data(), out.data(), 8000, 20000, 1.0f, 2, true);
  // The first block reports 256. At 8448 exactly 8192 frames have passed, which is not yet enough,
  // so the next report comes a block later at 8704. The third would be 17152 and is capped to
  // 10000.
  EXPECT_EQ(positions, (std::vector<int>{Block, Block + 8192 + Block, 10000}));
}

}  // namespace
}  // namespace orv
