// The binding against two stand-in libraries built beside this executable: one with every bound name,
// one that lacks a single name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <string>

#include "binding_checks.h"
#include "platform/os/library.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

using ::testing::IsEmpty;

constexpr SigStatus FixtureStatus = 77;  // what the stand-in's entries answer
constexpr const wchar_t* FullFixture = L"sigprims_fixture_full.dll";
constexpr const wchar_t* PartialFixture = L"sigprims_fixture_partial.dll";
constexpr const char* WithheldName = "ippsVectorRamp_64f";

std::filesystem::path BesideTheExecutable(const wchar_t* name) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  return std::filesystem::path(module).parent_path() / name;
}

std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

bool IsLoaded(const std::filesystem::path& path) { return GetModuleHandleW(path.c_str()) != nullptr; }

// The called entries that do not lead to the library's export of the same name.
std::vector<std::string> EntriesNotFrom(HMODULE library) {
  std::vector<std::string> others;
#define ORV_CHECK_LIBRARY(name, params)                               \
  if (reinterpret_cast<TLibraryProc>(SigPrimsProcs.name) !=           \
      reinterpret_cast<TLibraryProc>(GetProcAddress(library, #name))) \
    others.emplace_back(#name);
  ORV_SIGPRIMS_CALLED(ORV_CHECK_LIBRARY)
#undef ORV_CHECK_LIBRARY
  return others;
}

TEST_F(SigPrimsBinding, ALibraryWithEveryNameTakesOverAllCalledEntries) {
  const auto path = BesideTheExecutable(FullFixture);
  SetSigPrimsPath(Utf8(path).c_str());
  ASSERT_TRUE(LoadSigPrims());
  const HMODULE library = GetModuleHandleW(path.c_str());
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(SigPrimsProcs.Library, library);
  EXPECT_THAT(EntriesNotFrom(library), IsEmpty());

  // Calls of several shapes reach the library and come back with the stack as it was.
  const auto calls = reinterpret_cast<int (*)(const char*)>(
      reinterpret_cast<TLibraryProc>(GetProcAddress(library, "FixtureCalls")));
  ASSERT_NE(calls, nullptr);
  float block[4] = {1, 2, 3, 4};
  unsigned seed = 1;
  float sum = 0;
  EXPECT_EQ(SigPrimsProcs.ippsMove_32f(block, block + 2, 2), FixtureStatus);
  EXPECT_EQ(SigPrimsProcs.ippsRandGauss_Direct_32f(block, 4, 0.0f, 1.0f, &seed), FixtureStatus);
  EXPECT_EQ(SigPrimsProcs.ippsSum_32f(block, 4, &sum, SigHintNone), FixtureStatus);
  EXPECT_EQ(SigPrimsProcs.ippsMove_32f(block, block + 2, 2), FixtureStatus);
  EXPECT_EQ(calls("ippsMove_32f"), 2);
  EXPECT_EQ(calls("ippsRandGauss_Direct_32f"), 1);
  EXPECT_EQ(calls("ippsSum_32f"), 1);
  EXPECT_EQ(block[2], 3.0f);  // the stand-in moves nothing
  EXPECT_EQ(seed, 1u);

  // Once bound, binding again is true at once, whatever the path says now.
  SetSigPrimsPath("no-such-library.dll");
  EXPECT_TRUE(LoadSigPrims());
  EXPECT_EQ(SigPrimsProcs.Library, library);

  UnloadSigPrims();
  EXPECT_FALSE(IsLoaded(path));
  EXPECT_EQ(SigPrimsProcs.Library, nullptr);
  EXPECT_THAT(EntriesNotOurs(), IsEmpty());
  EXPECT_TRUE(TableMoves());
}

TEST_F(SigPrimsBinding, ALibraryLackingOneNameIsReleasedAndOursStay) {
  const auto path = BesideTheExecutable(PartialFixture);
  {
    // The stand-in lacks that one name and no other.
    const HMODULE library = LoadLibraryW(path.c_str());
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(GetProcAddress(library, WithheldName), nullptr);
    EXPECT_NE(GetProcAddress(library, "ippsVectorRamp_32f"), nullptr);
    EXPECT_NE(GetProcAddress(library, "ippsThreshold_GTAbs_32f_I"), nullptr);
    FreeLibrary(library);
  }
  SetSigPrimsPath(Utf8(path).c_str());
  EXPECT_FALSE(LoadSigPrims());
  EXPECT_FALSE(IsLoaded(path));
  EXPECT_EQ(SigPrimsProcs.Library, nullptr);
  EXPECT_THAT(EntriesNotOurs(), IsEmpty());
  EXPECT_TRUE(TableMoves());

  // A later binding with a complete library still succeeds.
  SetSigPrimsPath(Utf8(BesideTheExecutable(FullFixture)).c_str());
  EXPECT_TRUE(LoadSigPrims());
}

// Host folders may carry any name; the path goes to the loader in full.
TEST_F(SigPrimsBinding, ThePathIsUtf8) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / fs::path(u8"sigprims \u00e9\u00fc\u4e2d");
  fs::create_directories(folder);
  const fs::path copy = folder / "SigPrims.dll";
  fs::copy_file(BesideTheExecutable(FullFixture), copy, fs::copy_options::overwrite_existing);
  SetSigPrimsPath(Utf8(copy).c_str());
  EXPECT_TRUE(LoadSigPrims());
  EXPECT_TRUE(IsLoaded(copy));
  UnloadSigPrims();
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}

}  // namespace
}  // namespace orv
