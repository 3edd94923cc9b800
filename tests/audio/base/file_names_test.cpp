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

}  // namespace
}  // namespace orv
