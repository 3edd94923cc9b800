#include "audio/base/file_names.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(FileNames, NameAndExtensionParts) {
  const struct {
    const char* fileName;
    const char* upperExt;
    const char* noExt;
    const char* lower;
  } cases[] = {
      {"C:\\Samples\\Kick.wav", ".WAV", "Kick", "kick.wav"},
      {"C:/Samples/Loop.Final.Aif", ".AIF", "Loop.Final", "loop.final.aif"},
      {"Samples\\x.y/Snare", "", "Snare", "snare"},  // a dot in the folder part is no extension
      {"D:Bass.WAV", ".WAV", "Bass", "bass.wav"},
      {"C:\\Samples\\", "", "", ""},
      {".wav", ".WAV", "", ".wav"},
      {"Take.", ".", "Take", "take."},
      {"\xC3\x84rger.Wav", ".WAV", "\xC3\x84rger", "\xC3\x84rger.wav"},  // only ASCII changes case
      {"", "", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UpperFileExt(c.fileName), c.upperExt) << c.fileName;
    EXPECT_EQ(FileNameNoExt(c.fileName), c.noExt) << c.fileName;
    EXPECT_EQ(LowerFileName(c.fileName), c.lower) << c.fileName;
  }
}

TEST(FileNames, ChangeFileExtReplacesOnlyTheNamePartsExtension) {
  EXPECT_EQ(ChangeFileExt("C:\\Takes\\take.aif", ".wav"), "C:\\Takes\\take.wav");
  EXPECT_EQ(ChangeFileExt("C:\\Takes.old\\take", ".wav"), "C:\\Takes.old\\take.wav");
  EXPECT_EQ(ChangeFileExt("C:\\Takes\\loops.wav", ""), "C:\\Takes\\loops");
  EXPECT_EQ(ChangeFileExt("", ".wav"), ".wav");
}

// Region names come from WAV files of anyone; as file names they must stay one name in the folder.
TEST(FileNames, SafeFileNameKeepsANameInsideItsFolder) {
  const struct {
    const char* name;
    const char* safe;
  } cases[] = {
      {"Kick", "Kick"},
      {"Verse 1 (take 2)", "Verse 1 (take 2)"},
      {"..\\..\\x", ".._.._x"},
      {"../../Windows/win.ini", ".._.._Windows_win.ini"},
      {"C:\\boot", "C__boot"},
      {"a<b>c:d\"e|f?g*h", "a_b_c_d_e_f_g_h"},
      {"tab\there\nnow", "tab_here_now"},
      {"..", "__"},
      {"end. ", "end__"},
      {"", "_"},
      {"CON", "_CON"},
      {"con.wav", "_con.wav"},
      {"Lpt9", "_Lpt9"},
      {"NUL .txt", "_NUL .txt"},
      {"CONOUT$", "_CONOUT$"},
      {"CONSOLE", "CONSOLE"},
      {"COM10", "COM10"},
      {"\xC3\x84rger", "\xC3\x84rger"},  // UTF-8 passes whole
  };
  for (const auto& c : cases) EXPECT_EQ(SafeFileName(c.name), c.safe) << c.name;
}

}  // namespace
}  // namespace orv
