#include <gtest/gtest.h>

#include <vector>

#include "audio/formats/wav_clipboard.h"
#include "audio/formats/wav_reader.h"
#include "platform/os/clipboard.h"

namespace orv {
namespace {

// Through the system clipboard: a copy of a range with its metadata comes back as a sample.
TEST(WAVClipboardWin, CopiesARangeAndLoadsItBack) {
  InstallWAVClipboard();
  TWAVSample sample(2, sfInt16, 100, true);
  sample.SetSampleRate(32000, 0);
  auto values = sample.WritableValues<std::int16_t>();
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(i * 5);
  sample.AddRegion("Hit", 30, MarkerEnd);
  sample.Title = "Clip";
  sample.CopyToClipboard(20, 59);
  ASSERT_TRUE(ClipboardHasWAV());

  TWAVSample pasted;
  ASSERT_EQ(pasted.LoadFromClipboard(), WAVLoaded);
  EXPECT_EQ(pasted.Length(), 40);
  EXPECT_EQ(pasted.SampleRate(), 32000);
  EXPECT_EQ(pasted.Values<std::int16_t>()[0], 200);
  ASSERT_EQ(pasted.Regions.size(), 1u);
  EXPECT_EQ(pasted.Regions[0].Start, 10);
  EXPECT_EQ(pasted.Regions[0].Name, "Hit");
  EXPECT_EQ(pasted.Title, "Clip");

  // Other data on the clipboard is no WAV image.
  const std::vector<std::byte> text = {std::byte{'a'}, std::byte{0}};
  ASSERT_TRUE(PutClipboardData(1, text));
  EXPECT_FALSE(ClipboardHasWAV());
  EXPECT_EQ(LoadWAVClipboard(pasted), WAVNoClipboardData);
}

}  // namespace
}  // namespace orv
