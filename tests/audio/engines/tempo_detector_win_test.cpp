// Tempo detection through the binding and the engine library built beside this executable.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "audio/engines/tempo_detector.h"
#include "beat_signals.h"

namespace orv {
namespace {

// A null module handle asks for the running executable itself, so the result does not depend on
// the working directory. The returned bytes are UTF-8.
std::string BesideTheExecutable(const std::string& name) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::u8string path = (std::filesystem::path(module).parent_path() / name).u8string();
  return std::string(path.begin(), path.end());
}

class TempoLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops a library that an earlier test may have left loaded, so that the path set next is the
    // one used.
    UnloadTempoLibrary();
    TempoLibraryPath = BesideTheExecutable(TempoLibraryName);
  }
  void TearDown() override {
    UnloadTempoLibrary();
    TempoLibraryPath = TempoLibraryName;
  }
};

TEST_F(TempoLibrary, DetectsTheTempoOfALoopFedAgainAndAgain) {
  constexpr int rate = 44100;
  const std::vector<float> loop = test::DrumFrames(test::FloorBar, 120.0, 1, rate, 2);  // two seconds
  // The loop is interleaved stereo, so it has half as many frames as values; the copy below then
  // fills the sample exactly.
  TWAVSample sample(2, sfFloat32, static_cast<int>(loop.size() / 2), false);
  sample.SetSampleRate(rate, 0);
  const std::span<float> values = sample.WritableValues<float>();
  std::copy(loop.begin(), loop.end(), values.begin());
  sample.TempoByLength = true;

  TTempoDetector detector(sample);
  // Must stop here on failure: without a tracker, Detect leaves the tempo alone and the checks
  // below would say nothing about detection.
  ASSERT_NE(detector.Tracker(), nullptr);
  EXPECT_TRUE(TempoLibraryLoaded());
  detector.Detect(0);
  EXPECT_NEAR(sample.Tempo, 120.0, 0.3);
  EXPECT_FALSE(sample.TempoByLength);
}

TEST_F(TempoLibrary, ALibraryWithoutTheExportMakesNoTrackerAndIsTriedAgain) {
  // This library exists on any Windows system, so loading succeeds and just the lookup of the
  // export fails. The next attempt follows without an unload, which shows that the failure is not
  // remembered.
  TempoLibraryPath = "kernel32.dll";
  EXPECT_EQ(CreateTempoTracker(44100, 2), nullptr);
  EXPECT_FALSE(TempoLibraryLoaded());
  TempoLibraryPath = BesideTheExecutable(TempoLibraryName);
  EXPECT_NE(CreateTempoTracker(44100, 2), nullptr);
  EXPECT_EQ(CreateTempoTracker(44100, 3), nullptr);  // the library makes none for three channels
}

}  // namespace
}  // namespace orv
