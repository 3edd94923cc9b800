// The REX binding without a library: the version rule, and what the import and the call wrappers
// answer when nothing is bound.
#include "audio/formats/rex.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(RexBinding, VersionsFromOnePointOnePointOneUpToOneAreAccepted) {
  struct TCase {
    int Major, Minor, Release, Result;
  };
  const TCase cases[] = {{1, 1, 0, RexLibraryTooOld}, {1, 1, 1, RexLibraryBound},
                         {1, 9, 0, RexLibraryBound},  {1, 0, 999, RexLibraryTooOld},
                         {0, 9, 9, RexLibraryTooOld}, {2, 0, 0, RexLibraryTooNew}};
  for (const TCase& c : cases)
    EXPECT_EQ(RexVersionResult(c.Major, c.Minor, c.Release), c.Result)
        << c.Major << "." << c.Minor << "." << c.Release;
}

TEST(RexBinding, WithoutTheLibraryEveryCallAndImportFails) {
  // The path is shared by the whole program, so it is put back at the end. The checks between are
  // EXPECT, which carry on after a failure and so still reach that line.
  const std::string saved = RexLibraryPath;
  RexLibraryPath = "no such folder/REX Shared Library.dll";
  // The sample starts with ten frames and a title, so the checks below show that a failed import
  // clears both.
  TWAVSample sample(2, sfInt16, 10, true);
  sample.Title = "before";
  EXPECT_EQ(LoadRexFile("anything.rx2", sample), RexLoadFailed);
  EXPECT_EQ(sample.Length(), 0);
  EXPECT_EQ(sample.Title, "");
  EXPECT_FALSE(RexLibraryLoaded());
  EXPECT_EQ(LoadRexLibrary(), RexLibraryNotFound);
  REXHandle handle = nullptr;
  REXInfo info{};
  REXSliceInfo slice{};
  // Each wrapper has to notice that nothing is bound before it calls through to the library.
  EXPECT_EQ(REXCreate(handle, nullptr, 0, nullptr, nullptr), RexNotBound);
  EXPECT_EQ(REXGetInfo(handle, sizeof(info), info), RexNotBound);
  EXPECT_EQ(REXGetSliceInfo(handle, 0, sizeof(slice), slice), RexNotBound);
  RexLibraryPath = saved;
}

}  // namespace
}  // namespace orv
