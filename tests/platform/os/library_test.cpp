#include "platform/os/library.h"

#include <gtest/gtest.h>

#include <utility>

namespace orv {
namespace {

// A library every machine of the build has, and one of its entries.
#ifdef _WIN32
constexpr const char* SystemLibrary = "kernel32.dll";
constexpr const char* SystemEntry = "GetTickCount";
#else
constexpr const char* SystemLibrary = "libc.so.6";
constexpr const char* SystemEntry = "strlen";
#endif

TEST(Library, FindsTheEntriesALoadedLibraryHasAndNoOthers) {
  const TLibrary library = TLibrary::Open(SystemLibrary);
  ASSERT_TRUE(library.Loaded());
  EXPECT_NE(library.Symbol(SystemEntry), nullptr);
  EXPECT_EQ(library.Symbol("NoSuchEntryAnywhere"), nullptr);
}

TEST(Library, PathsThatNameNoLibraryGiveAnEmptyObject) {
  for (const char* path : {"", "no-such-library.dll", "\xff\xfe.dll"}) {
    const TLibrary library = TLibrary::Open(path);
    EXPECT_FALSE(library.Loaded()) << path;
    EXPECT_EQ(library.Symbol(SystemEntry), nullptr) << path;
  }
}

// One handle, one owner: moving hands it over, and releasing empties the object.
TEST(Library, MovingHandsTheHandleOver) {
  TLibrary first = TLibrary::Open(SystemLibrary);
  void* const handle = first.Handle();
  TLibrary second = std::move(first);
  EXPECT_FALSE(first.Loaded());  // NOLINT(bugprone-use-after-move): the emptied source is the point
  EXPECT_EQ(second.Handle(), handle);
  TLibrary third;
  third = std::move(second);
  EXPECT_EQ(third.Handle(), handle);
  EXPECT_NE(third.Symbol(SystemEntry), nullptr);
  third.Release();
  EXPECT_FALSE(third.Loaded());
}

}  // namespace
}  // namespace orv
