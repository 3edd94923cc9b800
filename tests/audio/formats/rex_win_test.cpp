// The REX binding and import against stand-in decoders built beside this executable, which read a
// toy container of the tests' own.
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "audio/formats/rex.h"
#include "rex_fixture/rex_toy.h"

namespace orv {
namespace {

using test::TToyHeader;
using test::TToySliceRecord;

std::string BesideTheExecutable(const std::string& name) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  // The path goes on as UTF-8 in a plain string, so the bytes are copied over one by one;
  // std::string has no conversion from std::u8string.
  const std::u8string path = (std::filesystem::path(module).parent_path() / name).u8string();
  return std::string(path.begin(), path.end());
}

// Each test starts unbound with only the path set. The import binds the library itself, so most
// tests never call LoadRexLibrary.
class RexImport : public ::testing::Test {
 protected:
  void SetUp() override { Bind("rex_fixture_good.dll"); }
  // The path goes back to its default for tests that run later in the same process. Removing a
  // file that was never written just returns false, so tests without one can share this.
  void TearDown() override {
    UnloadRexLibrary();
    RexLibraryPath = std::string(RexLibraryName);
    std::filesystem::remove(file_);
  }

  // Unloading has to come with the new path, as a library that is already bound stays bound
  // whatever the path says.
  static void Bind(const std::string& fixture) {
    UnloadRexLibrary();
    RexLibraryPath = BesideTheExecutable(fixture);
  }

  // Writes a toy file and imports it.
  int Load(const TToyHeader& header, const std::vector<TToySliceRecord>& slices, TWAVSample& sample) {
    const std::vector<char> bytes = test::ToyFile(header, slices);
    // The stream is a temporary that closes at the end of this statement, so all bytes are on disk
    // before the import opens the file.
    std::ofstream(file_, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return LoadRexFile(Path(), sample);
  }

  std::string Path() const {
    const std::u8string path = file_.u8string();
    return std::string(path.begin(), path.end());
  }

  // Asks the loaded decoder itself how many objects it still holds. The answer -1 means that it is
  // not loaded or lacks the entry, so a check for 0 also shows that the library is still there
  // after the import.
  static int LiveObjects() {
    const HMODULE fixture = GetModuleHandleW(L"rex_fixture_good.dll");
    if (!fixture) return -1;
    const auto live =
        reinterpret_cast<int (*)()>(reinterpret_cast<void*>(GetProcAddress(fixture, "FixtureLiveObjects")));
    return live ? live() : -1;
  }

  std::filesystem::path file_ = std::filesystem::temp_directory_path() / "orvane rex test.rx2";
};

TEST_F(RexImport, SlicesLieEndToEndWithAMarkerEach) {
  TWAVSample sample;
  // Positions count 15360 to a beat, so the slices lie on beats 0 to 3. The lengths add up to 4 *
  // 22050 = 88200 frames; the second slice fails to render but keeps its place.
  const std::vector<TToySliceRecord> slices = {
      {0, 22050, test::toyRenders, 0.25f},
      {15360, 22050, test::toyRenderFails, 0.5f},
      {30720, 22050, test::toyRenders, 0.75f},
      {46080, 22050, test::toyRenders, -0.5f},
  };
  ASSERT_EQ(Load({2, 44100, 4, 61440, 1}, slices, sample), RexLoaded);
  EXPECT_EQ(sample.NumChans(), 2);
  EXPECT_EQ(sample.Format(), sfFloat32);
  EXPECT_EQ(sample.SampleRate(), 44100);
  EXPECT_EQ(sample.Length(), 88200);
  EXPECT_DOUBLE_EQ(sample.Tempo, 120.0);
  EXPECT_EQ(sample.FileName, Path());
  EXPECT_EQ(
      sample.Comment,
      "Created by: Toy maker\r\nCopyright: none\r\nURL: http://example.org/\r\nEmail: toy@example.org\r\n\r\n"
      "Made for tests");
  ASSERT_EQ(sample.Regions.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    const TWAVRegion& region = sample.Regions[static_cast<std::size_t>(i)];
    EXPECT_EQ(region.Start, 22050 * i);
    EXPECT_TRUE(region.IsMarker());
    EXPECT_EQ(region.Info, "REX slice #" + std::to_string(i + 1));
    EXPECT_FLOAT_EQ(region.Beat, static_cast<float>(i));
  }
  const auto values = sample.Values<float>();
  // Left and right of the first frame of each slice; the slice that failed is silent.
  const float expected[4][2] = {{0.25f, -0.25f}, {0.0f, 0.0f}, {0.75f, -0.75f}, {-0.5f, 0.5f}};
  for (int i = 0; i < 4; ++i) {
    // The first and last frame of each slice, 22050 and 44099 for the second, catch an offset that
    // is wrong by one at either edge.
    for (const int frame : {22050 * i, 22050 * i + 22049}) {
      // Frames are interleaved: left is at twice the frame number and right follows it.
      EXPECT_EQ(values[static_cast<std::size_t>(frame) * 2], expected[i][0]) << frame;
      EXPECT_EQ(values[static_cast<std::size_t>(frame) * 2 + 1], expected[i][1]) << frame;
    }
  }
  EXPECT_EQ(LiveObjects(), 0);
}

TEST_F(RexImport, MonoLoopsLoadAsMonoAndFailedSliceInfoGivesAnEmptySlice) {
  TWAVSample sample;
  // Only the first slice has a usable length: the info of the second fails and the third reports
  // -50. Both count as empty, so the total is 100 + 0 + 0 frames, yet each keeps its marker.
  ASSERT_EQ(Load({1, 22050, 3, 30720, 0},
                 {{0, 100, test::toyRenders, 0.5f},
                  {7680, 100, test::toyInfoFails, 1.0f},
                  {15360, -50, test::toyRenders, 1.0f}},
                 sample),
            RexLoaded);
  EXPECT_EQ(sample.NumChans(), 1);
  EXPECT_EQ(sample.Length(), 100);
  EXPECT_EQ(sample.Comment, "");
  ASSERT_EQ(sample.Regions.size(), 3u);
  // Starts follow from the lengths before them and not from the musical position: 7680 is half a
  // beat, but the marker lies at frame 100, the very end of the audio.
  EXPECT_EQ(sample.Regions[1].Start, 100);
  EXPECT_EQ(sample.Values<float>()[99], 0.5f);
}

TEST_F(RexImport, WhatTheDecoderCannotJustifyFailsTheImport) {
  struct TCase {
    const char* What;
    TToyHeader Header;
  };
  // One value is wrong in each header; the single record written with it is valid, so the failure
  // comes from the header alone.
  const TCase cases[] = {
      {"no rate", {2, 0, 1, 15360, 0}},
      {"a rate beyond every device", {2, 0x7FFFFFFF, 1, 15360, 0}},
      {"negative slice count", {2, 44100, -1, 15360, 0}},
      {"more slices than bytes", {2, 44100, 0x7FFFFFFF, 15360, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    // Ten frames are there beforehand, so a length of 0 shows that the failed import emptied the
    // sample.
    TWAVSample sample(1, sfInt16, 10, true);
    EXPECT_EQ(Load(c.Header, {{0, 10, test::toyRenders, 0.5f}}, sample), RexLoadFailed);
    EXPECT_EQ(sample.Length(), 0);
    // The decoder did make an object for these files, so the import has to delete it on its
    // failure paths as well.
    EXPECT_EQ(LiveObjects(), 0);
  }
  // Slice lengths that add up beyond a sample's reach.
  TWAVSample sample;
  // The true sum is 6442450941. Kept to 32 bits it would come out as 2147483645, which looks like
  // a valid length, so the total has to be formed in a wider type.
  EXPECT_EQ(Load({2, 44100, 3, 15360, 0},
                 {{0, 0x7FFFFFFF, test::toyRenders, 0.5f},
                  {0, 0x7FFFFFFF, test::toyRenders, 0.5f},
                  {0, 0x7FFFFFFF, test::toyRenders, 0.5f}},
                 sample),
            RexLoadFailed);
  // Bytes that are no toy file: the decoder refuses to make an object.
  std::ofstream(file_, std::ios::binary) << "not a loop";
  // Ten bytes are fewer than the 24 of the magic and header, so REXCreate refuses and there is no
  // object to delete.
  EXPECT_EQ(LoadRexFile(Path(), sample), RexLoadFailed);
  EXPECT_EQ(LoadRexFile(Path() + ".missing", sample), RexLoadFailed);
}

TEST_F(RexImport, WithoutReadRegionsTheMarkersGo) {
  TWAVSample sample;
  // The switch belongs to the sample and has to be set before the import. It drops only the
  // markers; the audio of both slices still loads.
  sample.ReadRegions = false;
  ASSERT_EQ(Load({2, 44100, 2, 15360, 0}, {{0, 10, test::toyRenders, 0.5f}, {0, 10, test::toyRenders, 0.5f}},
                 sample),
            RexLoaded);
  EXPECT_TRUE(sample.Regions.empty());
  EXPECT_EQ(sample.Length(), 20);
}

TEST_F(RexImport, TheLibraryBindsByVersionAndWithEveryEntry) {
  struct TCase {
    const char* Fixture;
    int Result;
  };
  // A library may be refused for its version or, like the partial one, for an entry that cannot be
  // resolved; a file that is not there has a result of its own.
  const TCase cases[] = {
      {"rex_fixture_good.dll", RexLibraryBound},     {"rex_fixture_first.dll", RexLibraryBound},
      {"rex_fixture_old.dll", RexLibraryTooOld},     {"rex_fixture_new.dll", RexLibraryTooNew},
      {"rex_fixture_partial.dll", RexLibraryFailed}, {"rex_fixture_missing.dll", RexLibraryNotFound},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Fixture);
    // Bind also unloads, so no case inherits the library of the one before.
    Bind(c.Fixture);
    EXPECT_EQ(LoadRexLibrary(), c.Result);
    EXPECT_EQ(RexLibraryLoaded(), c.Result == RexLibraryBound);
    // A refused library is not kept loaded.
    if (c.Result != RexLibraryBound) {
      // A null module handle means that the reference taken for checking the library was given
      // back.
      EXPECT_EQ(GetModuleHandleA(c.Fixture), nullptr);
    }
  }
  // Bound once, it stays bound whatever the path says until it is unloaded.
  Bind("rex_fixture_good.dll");
  ASSERT_EQ(LoadRexLibrary(), RexLibraryBound);
  RexLibraryPath = BesideTheExecutable("rex_fixture_missing.dll");
  // The path now names a missing file, so this result can only come from the binding that already
  // exists.
  EXPECT_EQ(LoadRexLibrary(), RexLibraryBound);
  UnloadRexLibrary();
  EXPECT_EQ(GetModuleHandleW(L"rex_fixture_good.dll"), nullptr);
  // After unloading, the path counts again, and the same call that succeeded above now finds
  // nothing.
  EXPECT_EQ(LoadRexLibrary(), RexLibraryNotFound);
}

}  // namespace
}  // namespace orv
