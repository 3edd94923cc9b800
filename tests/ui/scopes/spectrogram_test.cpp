/*
 * Checks the spectrogram from its settings to its pixels: transform size, window, band table,
 * power spectrum, and the colours drawn. SetFFTSize comes first, since it drops the band table,
 * which BuildBandTable or a draw then fills for the wanted row count. Most tests use a length of
 * 256 and a sine that falls exactly on bin 64, so that row and brightness can be worked out by
 * hand. One test swaps an entry of the global SigPrimsProcs table to count transforms and has to
 * put it back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <numeric>
#include <stdexcept>
#include <vector>

#include "audio/dsp/windows.h"
#include "platform/os/file_stream.h"
#include "platform/sigprims/sigprims.h"
#include "scope_support.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

using test::MakeImage;
using test::MakeSample;

// FFT length 256: 129 bins, and a table of 129 linear rows gives each bin a row of its own.
constexpr int Bins = 128;
// Bins 0 to 128 are 129 values, DC and the top one included; with fewer rows, bins would share a
// row and RowOfBin would no longer hold.
constexpr int Rows = Bins + 1;
constexpr int SineBin = 64;

// 64 cycles in 256 frames make a period of 4 frames: 0, 1, 0, -1. Taking the frame modulo 256
// keeps the float argument small, so late frames are as exact as early ones, and the wave still
// joins without a jump.
float SineAtBin(int i, int) { return std::sin(std::numbers::pi_v<float> * 2 * SineBin * (i % 256) / 256); }

// Entry i is the grey of level i, so a blue byte read from the image is the level itself.
std::vector<std::uint32_t> GrayRamp() {
  std::vector<std::uint32_t> ramp(256);
  for (std::uint32_t i = 0; i < 256; ++i) ramp[i] = i * 0x010101;
  return ramp;
}

int Blue(const TDIB& Image, int X, int Y) { return static_cast<int>(Image.GetPixel24(X, Y) & 0xFF); }

// The row that shows bin k in a linear table of one row per bin.
int RowOfBin(int Bin) { return Rows - 1 - Bin; }

TEST(Spectrogram, SizesAreClampedAndRoundedUpToPowersOfTwo) {
  // The bin count is held between 8 and 65536, and only the transform is rounded up: 300 bins stay
  // 300, but twice that, 600, becomes a length of 1024.
  const struct {
    int Bins, BinCount, FFTLength;
  } cases[] = {{5, 8, 16}, {8, 8, 16}, {300, 300, 1024}, {512, 512, 1024}, {100000, 65536, 131072}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Bins);
    THQWAVScope scope;
    scope.SetFFTSize(64);
    // Builds a table for the old size first, so that finding it empty after the next SetFFTSize
    // shows it was dropped. Its bin numbers would be wrong for the new length.
    scope.BuildBandTable(10);
    scope.SetFFTSize(c.Bins);
    EXPECT_EQ(scope.BinCount(), c.BinCount);
    EXPECT_EQ(scope.FFTLength(), c.FFTLength);
    EXPECT_TRUE(scope.BandTable().empty());
  }
  THQWAVScope scope;
  // The order is the power of two of the length: 2^10 = 1024, with half as many bins.
  scope.SetFFTOrder(10);
  EXPECT_EQ(scope.BinCount(), 512);
  EXPECT_EQ(scope.FFTLength(), 1024);
  scope.SetFFTSize(0);
  EXPECT_FALSE(scope.HasFFT());
  EXPECT_EQ(scope.FFTLength(), 0);
  // Without a transform there are no bins to share out, so the table stays empty.
  scope.BuildBandTable(10);
  EXPECT_TRUE(scope.BandTable().empty());
}

TEST(Spectrogram, WindowLengthIsBoundedAndNormalised) {
  THQWAVScope scope;
  scope.SetFFTSize(Bins);
  // A window has at least 16 frames and at most the transform's 256.
  for (const auto& [asked, got] : {std::pair{5, 16}, std::pair{100, 100}, std::pair{100000, 256}}) {
    SCOPED_TRACE(asked);
    scope.SetWindowLength(asked);
    EXPECT_EQ(scope.WindowLength(), got);
    std::vector<float> window(static_cast<std::size_t>(got));
    const float sum = MakeWindow(window, 0);
    // MakeWindow fills the window and returns the sum of its values. For 100 frames the expected
    // factor is 100 / 256 / sum², for the full 256 it is 1 / sum².
    EXPECT_FLOAT_EQ(scope.WindowNorm(), got / 256.0f / (sum * sum));
  }
}

TEST(Spectrogram, BandTableSplitsTheSpectrumIntoRows) {
  THQWAVScope scope;
  scope.SetFFTSize(8);  // FFT length 16: bins 0..8
  scope.BuildBandTable(3);
  const auto& t = scope.BandTable();
  ASSERT_EQ(t.size(), 3u);
  // Top row first: bins 5..9, then 1..5, then DC alone.
  EXPECT_EQ(t[0].LowBin, 5);
  EXPECT_EQ(t[0].HighBin, 9);
  EXPECT_EQ(t[0].InnerCount, 3);
  EXPECT_FLOAT_EQ(t[0].LowWeight, 0.25f);
  // HighBin 9 is one past the last bin, 8, and has weight 0. The row is thus the mean of bins 5 to
  // 8, a quarter each: one low bin and three inner ones.
  EXPECT_FLOAT_EQ(t[0].HighWeight, 0);
  EXPECT_EQ(t[1].LowBin, 1);
  EXPECT_EQ(t[1].HighBin, 5);
  EXPECT_EQ(t[2].LowBin, 0);
  EXPECT_EQ(t[2].HighBin, 1);
  EXPECT_FLOAT_EQ(t[2].LowWeight, 1);

  // Every row averages: its weights add up to one, and it reads only bins that exist, also for one
  // row and for positions outside 0..1.
  const float odd[] = {-1, std::numeric_limits<float>::quiet_NaN(), 0.3f, 2};
  // 400 rows are more than the 129 bins, so neighbouring rows must share bins. The last case
  // passes a negative, a NaN and a too large position, which still have to give usable rows.
  const struct {
    int Rows;
    std::span<const float> Positions;
  } cases[] = {{1, {}}, {2, {}}, {7, {}}, {400, {}}, {4, odd}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Rows);
    scope.SetFFTSize(Bins);
    scope.BuildBandTable(c.Rows, c.Positions);
    ASSERT_EQ(scope.BandTable().size(), static_cast<std::size_t>(c.Rows));
    for (const TSpectrumBand& band : scope.BandTable()) {
      EXPECT_NEAR(band.LowWeight + band.HighWeight + band.InnerWeight * band.InnerCount, 1, 1e-5);
      EXPECT_GE(band.LowBin, 0);
      EXPECT_LE(band.HighBin, Bins + 2);
    }
  }
}

TEST(Spectrogram, AnotherRowCountRebuildsALinearTable) {
  auto sample = MakeSample(1, 4096, SineAtBin);
  THQWAVScope scope;
  scope.SetSample(sample.get());
  scope.SetFFTSize(Bins);
  const float positions[] = {0.1f, 0.2f, 0.3f, 1};
  scope.BuildBandTable(4, positions);
  // Remembers one edge of the table made from positions. The draw with 4 rows must leave it alone,
  // while the draw with 6 finds a table of the wrong size and replaces it with a linear one.
  const int kept = scope.BandTable()[1].HighBin;
  TDIB image;
  MakeImage(image, 4, 8);
  scope.DrawSpectrogram(image, 0, 100, 0, 4);
  EXPECT_EQ(scope.BandTable()[1].HighBin, kept);
  scope.DrawSpectrogram(image, 0, 100, 0, 6);
  THQWAVScope linear;
  linear.SetFFTSize(Bins);
  linear.BuildBandTable(6);
  ASSERT_EQ(scope.BandTable().size(), 6u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(scope.BandTable()[i].LowBin, linear.BandTable()[i].LowBin) << i;
}

TEST(Spectrogram, SineShowsInItsRowAtItsLevel) {
  // Both channels carry the same sine, so mixing them leaves its level unchanged.
  auto sample = MakeSample(2, 256 * 64, SineAtBin);
  THQWAVScope scope;
  scope.SetSample(sample.get());
  scope.SetFFTSize(Bins);
  scope.Gradient = GrayRamp();
  TDIB image;
  MakeImage(image, 40, Rows);
  scope.DrawSpectrogram(image, 0, 256, 0, Rows);
  // A full-scale sine carries half its power in its bin: -6 dB of 96 over 255 levels.
  const int expected = static_cast<int>(std::lround(255 + 255 * 10 * std::log10(0.25) / 96));
  for (int x : {5, 20, 35}) {
    SCOPED_TRACE(x);
    EXPECT_EQ(test::BrightestRow(image, x), RowOfBin(SineBin));
    EXPECT_NEAR(Blue(image, x, RowOfBin(SineBin)), expected, 2);
    // The nearest bins checked, 50 and 78, lie 14 away from the sine, clear of the few around it
    // into which the window spreads its power.
    for (int bin : {0, 10, 50, 78, 120, 128}) EXPECT_LT(Blue(image, x, RowOfBin(bin)), 8) << bin;
  }
}

TEST(Spectrogram, SilenceIsTheLowestLevel) {
  constexpr std::uint32_t Background = 0x404040;
  auto silence = MakeSample(1, 256 * 64, [](int, int) { return 0.0f; });
  auto sine = MakeSample(1, 256 * 64, SineAtBin);
  for (bool gradient : {false, true}) {
    SCOPED_TRACE(gradient);
    THQWAVScope scope;
    scope.SetFFTSize(Bins);
    if (gradient) scope.Gradient = GrayRamp();
    TDIB image;
    MakeImage(image, 30, Rows, Background);
    scope.SetSample(silence.get());
    scope.DrawSpectrogram(image, 0, 256, 0, Rows);
    // With a gradient, silence is painted in its first colour, here black; without one the picture
    // keeps its background.
    const std::uint32_t shown = gradient ? scope.Gradient[0] : Background;
    for (int y = 0; y < Rows; ++y) ASSERT_EQ(image.GetPixel24(10, y), shown) << y;
    // Without a gradient the picture is brightened: the sine lights its row over what was there.
    scope.SetSample(sine.get());
    scope.DrawSpectrogram(image, 0, 256, 0, Rows);
    // 239 is the level of a full-scale sine on the ramp. Without a gradient the light comes on top
    // of the grey 0x40 already there and the byte ends at its maximum, 255.
    EXPECT_EQ(Blue(image, 10, RowOfBin(SineBin)), gradient ? 239 : 255);
  }
}

// For a signal of ones the DC power is the square of the sum of those window values that fall on
// data. Centred on frame 0 or 4096, half the window does; at -5000 and 100000 none of it does.
TEST(Spectrogram, WindowsReachingPastTheDataAreZeroPadded) {
  auto ones = MakeSample(1, 4096, [](int, int) { return 1.0f; });
  THQWAVScope scope;
  scope.SetSample(ones.get());
  scope.SetFFTSize(Bins);
  scope.SetWindowLength(256);
  std::vector<float> window(256);
  const float sum = MakeWindow(window, 0);
  const float halfSum = std::accumulate(window.begin() + 128, window.end(), 0.0f);
  std::vector<float> power(Bins + 1);
  const struct {
    std::int64_t Centre;
    float DC;
  } cases[] = {
      {2048, sum * sum}, {0, halfSum * halfSum}, {4096, halfSum * halfSum}, {2048, sum * sum}, {-5000, 0},
      {100000, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Centre);
    scope.ComputePowerSpectrum(c.Centre, power.data());
    // The absolute part of the tolerance is for the cases that expect 0, where the relative part
    // vanishes.
    EXPECT_NEAR(power[0], c.DC, c.DC * 1e-4 + 1e-6);
  }
}

// Counts the forward transforms of the single-precision FFT made while it is installed.
int ForwardCalls = 0;
// Holds the whole table as it was before the swap. CountingForward must call through this copy;
// through SigPrimsProcs it would call itself without end.
TSigPrimsProcs Saved;
SigStatus SIGPRIMS_CALL CountingForward(const float* src, float* dst, const FFTSpecR32* spec,
                                        std::uint8_t* buf) {
  ++ForwardCalls;
  return Saved.ippsFFTFwd_RToPack_32f(src, dst, spec, buf);
}

TEST(Spectrogram, LongColumnsAverageUpToTheWindowBound) {
  // The most transforms a column gets is MaxWindowLength divided by the FFT length: 16384 / 8192 =
  // 2, and 4096 / 256 = 16. Columns of only 100 frames get one even where two would be allowed.
  const struct {
    int MaxWindowLength, Bins;
    double FramesPerPixel;
    int PerColumn;
  } cases[] = {{1024, 512, 100, 1},    {1024, 512, 50000, 1},   {16384, 4096, 100, 1},
               {16384, 4096, 5000, 2}, {16384, 4096, 50000, 2}, {4096, 128, 50000, 16}};
  constexpr int Columns = 10;
  auto sample = MakeSample(1, 50000 * Columns, SineAtBin);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.FramesPerPixel);
    Saved = SigPrimsProcs;
    SigPrimsProcs.ippsFFTFwd_RToPack_32f = CountingForward;
    THQWAVScope scope;
    scope.SetSample(sample.get());
    scope.MaxWindowLength = c.MaxWindowLength;
    scope.SetFFTSize(c.Bins);
    // Reset after the setup, so only transforms made by the draw are counted.
    ForwardCalls = 0;
    TDIB image;
    MakeImage(image, Columns, 32);
    scope.DrawSpectrogram(image, 0, c.FramesPerPixel, 0, 32);
    // Restored before the check and with no ASSERT in between, so the counting function cannot
    // stay installed for other tests.
    SigPrimsProcs = Saved;
    EXPECT_EQ(ForwardCalls, Columns * c.PerColumn);
  }
}

TEST(Spectrogram, DrawsOnlyInsideTheClipAndTheRows) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  // Two frames of three are a plain sine; the third takes 1e30, +inf, -inf and NaN in turn, so
  // each window of any length holds values that upset a spectrum.
  auto hostile = MakeSample(1, 256 * 64, [](int i, int) {
    const float values[] = {1e30f, inf, -inf, std::numeric_limits<float>::quiet_NaN()};
    return i % 3 ? std::sin(0.3f * i) : values[(i / 3) % 4];
  });
  THQWAVScope scope;
  scope.SetSample(hostile.get());
  scope.SetFFTSize(Bins);
  // White at each level, so a drawn pixel is white whatever the spectrum gives, and the area can
  // be compared exactly.
  scope.Gradient = std::vector<std::uint32_t>(64, 0xFFFFFF);
  TDIB image;
  MakeImage(image, 60, 60);
  // The clip reaches past the image's right edge, 200 against 60, and the 100 rows starting at 20
  // reach past its bottom, so the draw has to respect both clip and image.
  image.ClipRect = TRect{10, 5, 200, 50};
  scope.DrawSpectrogram(image, -20, 256, 20, 100);
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 60; ++x) {
      const bool in = x >= 10 && y >= 20 && y < 50;
      ASSERT_EQ(image.GetPixel24(x, y), in ? 0xFFFFFFu : 0u) << x << "," << y;
    }
  // Without a transform, or with nothing to show, nothing is drawn.
  THQWAVScope bare;
  bare.SetSample(hostile.get());
  TDIB untouched;
  MakeImage(untouched, 8, 8);
  // Three draws go to the same image: no transform set, then no rows, then a sample without
  // frames. A pixel touched by one of them fails the loop below.
  bare.DrawSpectrogram(untouched, 0, 10, 0, 8);
  bare.SetFFTSize(Bins);
  bare.DrawSpectrogram(untouched, 0, 10, 0, 0);
  TWAVSample empty(1, sfFloat32, 0, true);
  bare.SetSample(&empty);
  bare.DrawSpectrogram(untouched, 0, 10, 0, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(untouched.GetPixel24(x, y), 0u);
}

TEST(Spectrogram, WholeSampleThroughTheDisplayModeStaysInItsRectangle) {
  constexpr std::uint32_t Background = 0x101010;
  auto sample = MakeSample(1, 256 * 64, SineAtBin);
  THQWAVScope scope;
  scope.SetSample(sample.get());
  scope.SetFFTSize(Bins);
  scope.Gradient = GrayRamp();
  scope.SetDisplayMode(ScopeSpectrogram);
  TDIB image;
  MakeImage(image, 80, Rows + 20, Background);
  // 64 columns for 16384 frames give 256 frames each, and the height of Rows again gives a bin its
  // own row, now shifted down by 10.
  scope.DrawToDIB(image, TRect{10, 10, 74, 10 + Rows}, 0xFFFFFF);
  EXPECT_EQ(test::BrightestRow(image, 40), 10 + RowOfBin(SineBin));
  EXPECT_EQ(Blue(image, 40, 10 + RowOfBin(100)), 0);
  for (int x : {0, 9, 74, 79}) EXPECT_EQ(test::LitRows(image, x, Background).First, -1) << x;
  // The ramp's black differs from the background, so even silent rows count as lit and the span
  // shows the full height of the rectangle.
  EXPECT_EQ(test::LitRows(image, 40, Background).First, 10);
  EXPECT_EQ(test::LitRows(image, 40, Background).Last, 10 + Rows - 1);
}

TEST(Spectrogram, GradientIsTheBottomRowOfAPicture) {
  const auto path = (std::filesystem::temp_directory_path() / "orvane-gradient.bmp").string();
  TDIB picture;
  MakeImage(picture, 5, 2, 0xFFFFFF);
  // Pure blue, green and red reveal swapped colour bytes, and the white row above reveals a wrong
  // row. Five pixels take 15 bytes, which a bitmap pads to 16, so the padding must not become an
  // entry.
  const std::uint32_t bottom[] = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000, 0x123456};
  for (int x = 0; x < 5; ++x) picture.SetPixel24(x, 1, bottom[x]);
  {
    // The inner block closes the stream before the scope opens the same path.
    TReplacingFileStream file(path);
    ASSERT_TRUE(file.IsOpen());
    picture.SaveToStream(file);
    ASSERT_TRUE(file.Commit());
  }
  THQWAVScope scope;
  scope.LoadGradient(path);
  EXPECT_EQ(scope.Gradient, std::vector<std::uint32_t>(std::begin(bottom), std::end(bottom)));
  // A file that is no picture, or none at all, raises and leaves the table.
  {
    TReplacingFileStream file(path);
    const char text[] = "no picture";
    file.Write(std::as_bytes(std::span(text)));
    ASSERT_TRUE(file.Commit());
  }
  EXPECT_ANY_THROW(scope.LoadGradient(path));
  // Still the five colours of the good file: a failed load must not empty or shorten the table in
  // use.
  EXPECT_EQ(scope.Gradient.size(), 5u);
  // Removes the temporary file and at the same time sets up the last case, a path that does not
  // exist.
  std::filesystem::remove(path);
  EXPECT_ANY_THROW(scope.LoadGradient(path));
  EXPECT_EQ(scope.Gradient.size(), 5u);
}

}  // namespace
}  // namespace orv
