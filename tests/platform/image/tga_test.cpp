#include "platform/image/tga.h"

#include <gtest/gtest.h>

#include "image_files.h"
#include "platform/image/image_errors.h"

namespace orv {
namespace {

using test::Bytes;

TEST(TgaRead, TrueColorRowsGoBottomUp) {
  // 2 x 2, 24 bits: the first stored row is the bottom one.
  const Bytes data = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  TPixelImage image;
  ReadTga(test::TgaFile(2, 2, 2, 24, data), image);
  ASSERT_EQ(image.BitCount(), 24);
  const TPixelSurface s = image.Surface();
  EXPECT_EQ(s.GetPixel24(0, 1), 0x030201u);
  EXPECT_EQ(s.GetPixel24(1, 0), 0x0C0B0Au);

  TPixelImage alpha;
  ReadTga(test::TgaFile(2, 1, 1, 32, {1, 2, 3, 4}), alpha);
  EXPECT_EQ(alpha.BitCount(), 32);
  EXPECT_EQ(alpha.Pixels, (Bytes{1, 2, 3, 4}));
}

TEST(TgaRead, OtherTypesGiveZeroPixelsAndNoSizeGivesNoImage) {
  TPixelImage image;
  ReadTga(test::TgaFile(10, 3, 2, 24, test::Pattern(40)), image);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(image.Pixels, Bytes(24, 0));
  ReadTga(test::TgaFile(2, 0, 5, 24, {}), image);
  EXPECT_TRUE(image.Empty());
}

TEST(TgaRead, DepthsBelowEightBitsKeepOnlyWhatTheRowHolds) {
  // A byte a pixel is stored; the 1-bit row of 40 pixels holds 8 bytes.
  TPixelImage image;
  ReadTga(test::TgaFile(2, 40, 2, 1, test::Pattern(80)), image);
  EXPECT_EQ(image.WidthBytes(), 8);
  const Bytes stored = test::Pattern(80);
  EXPECT_EQ(Bytes(image.Pixels.begin(), image.Pixels.begin() + 8),
            Bytes(stored.begin() + 40, stored.begin() + 48));
}

TEST(TgaRead, BadFilesRaiseAndLeaveTheImage) {
  TPixelImage image(1, 1, 8, PixelFormat888(), TColorTable{});
  EXPECT_THROW(ReadTga(Bytes(17), image), EInOutError);
  EXPECT_THROW(ReadTga(test::TgaFile(2, 2, 2, 24, Bytes(11)), image), EInOutError);
  try {
    ReadTga(test::TgaFile(2, 1, 1, 16, Bytes(2)), image);
    ADD_FAILURE();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), SInvalidPixelFormat);
  }
  try {
    ReadTga(test::TgaFile(2, 1, 1, 15, Bytes(2)), image);
    ADD_FAILURE();
  } catch (const EInvalidGraphicOperation& e) {
    EXPECT_STREQ(e.what(), "Bitcount in invalid (15)");
  }
  EXPECT_EQ(image.BitCount(), 8);
}

}  // namespace
}  // namespace orv
