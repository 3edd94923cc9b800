/*
 * Draws waveforms of synthetic samples into small memory images and checks which rows of a column
 * are lit. Samples come from a function of frame and channel, go into a scope by SetSample, and
 * are drawn either as peaks or as a resampled line, directly or through DrawToDIB. The expected
 * rows follow from one rule: a value v appears at Centre - v * Scale. The tests cover the use of
 * the peak cache, heights, clipping, values that are not finite, and input that must leave the
 * image black.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "scope_support.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

using test::Black;
using test::LitRows;
using test::MakeImage;
using test::MakeSample;
using test::White;

constexpr int ImageWidth = 200, ImageHeight = 100;
// Full scale reaches rows 10 and 90 of the 100, so an overshoot would still be visible in the
// image. A value of 0.5 belongs at 50 - 0.5 * 40 = 30.
constexpr double Centre = 50, Scale = 40;

// Neighbouring frames sit at opposite extremes, so a column that covers two or more frames spans
// the full height.
float Alternating(int i, int) { return i % 2 ? 1.0f : -1.0f; }

// Looks only at the levels the sample holds at this moment, so calling it after a draw tells
// whether that draw had the peak cache built.
bool HasLevel(const TWAVSample& Sample, int BlockSize) {
  for (const auto& level : Sample.MipMaps())
    if (level->BlockSize() == BlockSize) return true;
  return false;
}

TEST(PeakWave, LongColumnsReadThePeakCacheAndShortOnesTheData) {
  const struct {
    double FramesPerPixel;
    bool Cached;
  } cases[] = {{5, false}, {255, false}, {400, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FramesPerPixel);
    // A new sample for each case, because a cache built by one draw would stay with the sample and
    // spoil the next check. Its 100000 frames outlast the longest case, 200 columns of 400 frames.
    auto sample = MakeSample(1, 100000, Alternating);
    THQWAVScope scope;
    scope.SetSample(sample.get());
    TDIB image;
    MakeImage(image, ImageWidth, ImageHeight);
    scope.DrawPeakWave(image, 0, c.FramesPerPixel, Centre, Scale, White);
    EXPECT_EQ(HasLevel(*sample, ScopePeakBlockSize), c.Cached);
    // Either way a full-scale signal fills each column from Scale above to Scale below the centre.
    const auto span = LitRows(image, 100);
    EXPECT_NEAR(span.First, Centre - Scale, 1);
    EXPECT_NEAR(span.Last, Centre + Scale, 1);
  }
}

// Channels are averaged before drawing: in the stereo case, left 1 and right 0 give 0.5, which is
// row 30. At 7.5 frames per pixel the image needs 1500 of the 3000 frames, so it has data up to
// its right edge.
TEST(PeakWave, SteadyValuesDrawAtTheirHeight) {
  const struct {
    int Channels;
    float Left, Right;
    double Row;
  } cases[] = {{1, 0.5f, 0, Centre - Scale / 2},
               {1, -0.25f, 0, Centre + Scale / 4},
               {2, 1, 0, Centre - Scale / 2},
               {1, 0, 0, Centre}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    auto sample = MakeSample(c.Channels, 3000, [&](int, int ch) { return ch ? c.Right : c.Left; });
    THQWAVScope scope;
    scope.SetSample(sample.get());
    TDIB peaks, resampled;
    MakeImage(peaks, ImageWidth, ImageHeight);
    MakeImage(resampled, ImageWidth, ImageHeight);
    scope.DrawPeakWave(peaks, 0, 7.5, Centre, Scale, White);
    scope.DrawResampledWave(resampled, 0, 7.5, Centre, Scale, White);
    for (int x = 1; x < ImageWidth; x += 13) {
      SCOPED_TRACE(x);
      const auto span = LitRows(peaks, x);
      // An unlit column reports First as -1 and fails here too, so the bounds also prove that
      // something was drawn.
      EXPECT_GE(span.First, c.Row - 1);
      EXPECT_LE(span.Last, c.Row + 1);
    }
    // The resampled line runs across the whole clip; near frame 0 its kernel reads the silence before.
    EXPECT_NE(LitRows(resampled, 0).First, -1);
    EXPECT_NE(LitRows(resampled, ImageWidth - 1).First, -1);
    // Starts at column 10, 75 frames into the sample, where the silence before frame 0 no longer
    // bends the line.
    for (int x = 10; x < ImageWidth; x += 13) {
      SCOPED_TRACE(x);
      const auto span = LitRows(resampled, x);
      EXPECT_GE(span.First, c.Row - 1);
      EXPECT_LE(span.Last, c.Row + 1);
    }
  }
}

TEST(PeakWave, WholeSampleFillsTheRectangle) {
  auto sample = MakeSample(1, 1000, Alternating);
  THQWAVScope scope;
  scope.SetSample(sample.get());
  TDIB image;
  MakeImage(image, ImageWidth, ImageHeight);
  // The rectangle is 80 rows high around row 50, so full scale runs from 10 to 90. Its 100 columns
  // take 10 frames each, enough for both extremes.
  scope.DrawToDIB(image, TRect{20, 10, 120, 90}, White);
  for (int x : {22, 70, 118}) {
    SCOPED_TRACE(x);
    const auto span = LitRows(image, x);
    EXPECT_NEAR(span.First, 10, 1);
    EXPECT_NEAR(span.Last, 90, 1);
  }
  for (int x : {0, 17, 123, 199}) EXPECT_EQ(LitRows(image, x).First, -1) << x;
}

TEST(PeakWave, DrawsOnlyInsideTheClip) {
  auto sample = MakeSample(2, 5000, [](int i, int c) { return std::sin(0.37f * i + c); });
  THQWAVScope scope;
  scope.SetSample(sample.get());
  // With Scale 60 the mixed wave peaks about 53 rows from the centre, beyond the clip's 30 on
  // either side, so the clip really has to cut it.
  const TRect clip{50, 20, 150, 80};
  for (int resampled = 0; resampled < 2; ++resampled) {
    SCOPED_TRACE(resampled);
    TDIB image;
    MakeImage(image, ImageWidth, ImageHeight);
    image.ClipRect = clip;
    if (resampled)
      scope.DrawResampledWave(image, -30, 3, Centre, 60, White);
    else
      scope.DrawPeakWave(image, -30, 3, Centre, 60, White);
    int inside = 0, outside = 0;
    for (int y = 0; y < ImageHeight; ++y)
      for (int x = 0; x < ImageWidth; ++x) {
        const bool in = x >= clip.Left && x < clip.Right && y >= clip.Top && y < clip.Bottom;
        (in ? inside : outside) += image.GetPixel24(x, y) != Black;
      }
    // Guards against passing by drawing nothing at all; the clip holds 6000 pixels.
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
  }
  // A wave centred below the picture shows its upper half where it belongs.
  auto full = MakeSample(1, 5000, Alternating);
  scope.SetSample(full.get());
  TDIB image;
  MakeImage(image, ImageWidth, ImageHeight);
  // The centre is row 150 and the scale 100, so the wave spans rows 50 to 250 and the image shows
  // 50 to 99.
  scope.DrawPeakWave(image, 0, 10, ImageHeight + 50, 100, White);
  EXPECT_NEAR(LitRows(image, 100).First, ImageHeight - 50, 1);
  EXPECT_EQ(LitRows(image, 100).Last, ImageHeight - 1);
}

TEST(PeakWave, HugeInfiniteAndInvalidValuesDrawClipped) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // At one frame per pixel a column equals its frame, so run n starts at column 30 * n: the huge
  // values at 30, +inf at 60, -inf at 90, NaN at 120.
  const float runs[] = {0, 1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN(), 0};
  constexpr int run = 30;
  auto sample = MakeSample(1, run * 6, [&](int i, int) { return runs[i / run]; });
  THQWAVScope scope;
  scope.SetSample(sample.get());
  TDIB image;
  MakeImage(image, ImageWidth, ImageHeight);
  // The clip ends 10 rows above the image's bottom, so a line drawn too far lands in rows that the
  // loops below can read.
  image.ClipRect = TRect{0, 0, ImageWidth, ImageHeight - 10};
  scope.DrawPeakWave(image, 0, 1, Centre, Scale, White);
  // Into the huge run: from the centre up to the top edge; out of +inf into -inf: the whole height.
  EXPECT_EQ(LitRows(image, run).First, 0);
  EXPECT_NEAR(LitRows(image, run).Last, Centre, 1);
  EXPECT_EQ(LitRows(image, 3 * run).First, 0);
  EXPECT_EQ(LitRows(image, 3 * run).Last, ImageHeight - 11);
  // Within a run the value lies beyond the picture; a value that is no number reads as silence.
  EXPECT_EQ(LitRows(image, run + run / 2).First, -1);
  // Column 135, the middle of the NaN run, away from the jumps at its ends.
  const int middleOfNoNumber = 4 * run + run / 2;
  EXPECT_NEAR(LitRows(image, middleOfNoNumber).First, Centre, 1);
  EXPECT_NEAR(LitRows(image, middleOfNoNumber).Last, Centre, 1);
  for (int x = 0; x < ImageWidth; ++x)
    for (int y = ImageHeight - 10; y < ImageHeight; ++y)
      ASSERT_EQ(image.GetPixel24(x, y), Black) << x << "," << y;

  // The resampled line through the same values stays inside the clip as well.
  TDIB line;
  MakeImage(line, ImageWidth, ImageHeight);
  line.ClipRect = TRect{0, 0, ImageWidth, ImageHeight - 10};
  scope.DrawResampledWave(line, 0, 1, Centre, Scale, White);
  for (int x = 0; x < ImageWidth; ++x)
    for (int y = ImageHeight - 10; y < ImageHeight; ++y)
      ASSERT_EQ(line.GetPixel24(x, y), Black) << x << "," << y;
}

TEST(PeakWave, NothingToDrawLeavesThePicture) {
  TWAVSample empty(1, sfFloat32, 0, true);
  auto sample = MakeSample(1, 1000, Alternating);
  // In order: no frames, a rectangle of no width, one with its sides swapped, and a step that is
  // NaN or negative.
  const struct {
    TWAVSample* Sample;
    TRect Rect;
    double FramesPerPixel;
  } cases[] = {
      {&empty, TRect{0, 0, ImageWidth, ImageHeight}, 1},
      {sample.get(), TRect{40, 0, 40, ImageHeight}, 1},
      {sample.get(), TRect{60, 0, 40, ImageHeight}, 1},
      {sample.get(), TRect{0, 0, ImageWidth, ImageHeight}, std::numeric_limits<double>::quiet_NaN()},
      {sample.get(), TRect{0, 0, ImageWidth, ImageHeight}, -2},
  };
  for (const auto& c : cases) {
    THQWAVScope scope;
    scope.SetSample(c.Sample);
    TDIB image;
    MakeImage(image, ImageWidth, ImageHeight);
    // DrawToDIB takes no step of its own, so the bad steps go straight to the two drawing methods,
    // while the other cases go through the rectangle.
    if (std::isnan(c.FramesPerPixel) || c.FramesPerPixel < 0) {
      scope.DrawPeakWave(image, 0, c.FramesPerPixel, Centre, Scale, White);
      scope.DrawResampledWave(image, 0, c.FramesPerPixel, Centre, Scale, White);
    } else {
      scope.DrawToDIB(image, c.Rect, White);
    }
    for (int x = 0; x < ImageWidth; ++x) ASSERT_EQ(LitRows(image, x).First, -1) << x;
  }
}

}  // namespace
}  // namespace orv
