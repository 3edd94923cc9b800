#include "audio/sample/resampler.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <numbers>
#include <random>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "sample_fixtures.h"

// Every allocation of this test program is counted, so that a render can show that it made none.
namespace {
std::atomic<long> Allocations{0};
}  // namespace

// Out of line, so that the compiler does not pair the malloc and free inside them with new and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  Allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double SpeedToRate = 44100.0 / 48000.0;  // the common rate change, as a speed

// A tone of Cycles per frame and level Level in each channel (the right a quarter period later).
std::unique_ptr<TWAVSample> Tone(int chans, TSampleFormat format, int frames, double cycles, double level) {
  auto sample = std::make_unique<TWAVSample>(static_cast<std::uint8_t>(chans), format, frames, false);
  for (int n = 0; n < frames; ++n) {
    for (int c = 0; c < chans; ++c) {
      const double v = level * std::sin(2 * Pi * cycles * n + c * Pi / 2);
      if (format == sfInt16) {
        sample->WritableValues<std::int16_t>()[n * chans + c] =
            static_cast<std::int16_t>(std::lround(v * 32768));
      } else {
        sample->WritableValues<float>()[n * chans + c] = static_cast<float>(v);
      }
    }
  }
  return sample;
}

std::unique_ptr<TWAVSample> Noise(int chans, TSampleFormat format, int frames, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-0.5f, 0.5f);
  auto sample = std::make_unique<TWAVSample>(static_cast<std::uint8_t>(chans), format, frames, false);
  for (int i = 0; i < frames * chans; ++i) {
    if (format == sfInt16) {
      sample->WritableValues<std::int16_t>()[i] = static_cast<std::int16_t>(value(random) * 65534);
    } else {
      sample->WritableValues<float>()[i] = value(random);
    }
  }
  return sample;
}

// The best-fitting sine of a known frequency in one channel over frames First..Last - 1: its level,
// and the power of the rest relative to it (THD+N) in dB.
struct TFit {
  double Level;
  double ThdN;
};

TFit FitTone(const std::vector<float>& out, int chans, int chan, double cycles, int first, int last) {
  const double w = 2 * Pi * cycles;
  double ss = 0, cc = 0, sc = 0, sy = 0, cy = 0;
  for (int n = first; n < last; ++n) {
    const double s = std::sin(w * n), c = std::cos(w * n), y = out[n * chans + chan];
    ss += s * s, cc += c * c, sc += s * c, sy += s * y, cy += c * y;
  }
  const double det = ss * cc - sc * sc;
  const double a = (sy * cc - cy * sc) / det, b = (cy * ss - sy * sc) / det;
  double rest = 0, fit = 0;
  for (int n = first; n < last; ++n) {
    const double f = a * std::sin(w * n) + b * std::cos(w * n), e = out[n * chans + chan] - f;
    rest += e * e, fit += f * f;
  }
  return {std::hypot(a, b), 10 * std::log10(std::max(rest, 1e-300) / fit)};
}

// Renders Frames frames in blocks of Block through Render (or RenderBiDir).
std::vector<float> RenderAll(TResampler& r, int frames, int block, bool biDir = false,
                             bool stereoOut = false) {
  r.SetBlockSize(block);
  const int chans = stereoOut ? 2 : r.Channels();
  std::vector<float> out(static_cast<std::size_t>(frames) * chans, -99.0f);
  int done = 0;
  while (done < frames) {
    const int wanted = std::min(block, frames - done);
    float* dest = out.data() + static_cast<std::size_t>(done) * chans;
    const int got = biDir ? r.RenderBiDir(dest, wanted, stereoOut) : r.Render(dest, wanted, stereoOut);
    done += got;
    if (got < wanted) break;
  }
  out.resize(static_cast<std::size_t>(done) * chans);
  return out;
}

void Bind(TResampler& r, const TWAVSample& sample, int quality, bool loop = false, int rangeStart = 0,
          int rangeEnd = -1, int loopStart = -1, int loopEnd = -1) {
  r.SetQuality(quality);
  r.SetSource(sample, loop, rangeStart, rangeEnd, loopStart, loopEnd);
}

// ---- The kernels against the formula ----------------------------------------------------------

// The windowed sinc summed in double precision: h = half-width, c = cutoff.
double SincReference(const TWAVSample& s, int chan, std::int64_t p, double f, int h, double c) {
  f = std::max(f, 1e-25);
  const double w = Pi / (2 * h);
  const auto k = [&](double x) { return std::pow(std::cos(w * x), 2) * std::sin(c * x) / (Pi * x); };
  const auto y = [&](std::int64_t i) -> double {
    if (i < 0 || i >= s.Length()) return 0.0;
    const std::int64_t at = i * s.NumChans() + chan;
    return s.Format() == sfInt16 ? s.Values<std::int16_t>()[at] / 32768.0 : s.Values<float>()[at];
  };
  double sum = 0;
  for (int m = 0; m < h; ++m) sum += y(p - m) * k(f + m) + y(p + 1 + m) * k(f - 1 - m);
  return sum;
}

struct TKernelCase {
  int Quality;
  double Speed;
  int HalfWidth;
};

// Full band and below it, the base widths and the widening with the speed.
constexpr TKernelCase KernelCases[] = {
    {3, 1.0, 32},  {3, 0.5, 32},      {3, -1.7, 32},   {3, 40.0, 40},   {4, 2.5, 64},
    {5, 1.0, 128}, {6, 0.91875, 256}, {6, 300.0, 300}, {3, 600.0, 512},
};

TEST(ResamplerKernel, SincWeightsMatchTheFormulaToSinglePrecision) {
  constexpr int Frames = 3000, Count = 48;
  for (const TSampleFormat format : {sfInt16, sfFloat32}) {
    for (const int chans : {1, 2}) {
      auto s = Noise(chans, format, Frames, 7);
      for (const TKernelCase& test : KernelCases) {
        TResampler r;
        Bind(r, *s, test.Quality);
        r.SetSpeed(test.Speed);
        ASSERT_EQ(r.HalfWidth(), test.HalfWidth);
        const double cutoff = Pi * std::min(1.0, 1.0 / std::fabs(test.Speed));
        EXPECT_FLOAT_EQ(r.Cutoff(), static_cast<float>(cutoff));
        r.SetBlockSize(Count);
        std::mt19937 random(test.Quality);
        // Inside the data and across both ends, where the edge buffer's zeros stand for what is outside.
        std::uniform_real_distribution<double> position(-8.0, Frames + 8.0);
        std::vector<double> wanted(Count);
        for (int i = 0; i < Count; ++i) wanted[i] = r.Positions()[i] = position(random);
        wanted[0] = r.Positions()[0] = 1500.0;          // fraction 0
        wanted[1] = r.Positions()[1] = 1500.0 - 1e-12;  // fraction next to 1
        std::vector<float> out(Count * chans);
        ASSERT_EQ(r.RenderAtPositions(out.data(), Count, false), Count);
        for (int i = 0; i < Count; ++i) {
          const auto p = static_cast<std::int64_t>(std::floor(wanted[i]));
          for (int c = 0; c < chans; ++c) {
            const double ref = SincReference(*s, c, p, wanted[i] - p, test.HalfWidth, cutoff);
            ASSERT_NEAR(out[i * chans + c], ref, 3e-6)
                << "quality " << test.Quality << " speed " << test.Speed << " position " << wanted[i];
          }
        }
      }
    }
  }
}

TEST(ResamplerKernel, PolynomialsPassThroughTheFrames) {
  auto s = MakeSample<float>(1, {0.0f, 0.1f, -0.3f, 0.8f, 0.5f, -0.2f, 0.4f, 0.9f, -0.6f, 0.3f});
  for (const int quality : {1, 2}) {
    TResampler r;
    Bind(r, *s, quality);
    r.SetBlockSize(4);
    for (int i = 0; i < 4; ++i) r.Positions()[i] = 4.0 + 0.5 * i;  // frames 4, 4.5, 5, 5.5
    float out[4];
    ASSERT_EQ(r.RenderAtPositions(out, 4, false), 4);
    EXPECT_NEAR(out[0], 0.5f, 1e-7f);
    EXPECT_NEAR(out[2], -0.2f, 1e-7f);
    if (quality == 1) {
      EXPECT_FLOAT_EQ(out[1], (0.5f - 0.2f) / 2);
    }
  }
  // The Hermite form through a cubic is exact: it reproduces polynomials up to its order.
  std::vector<float> cubic;
  cubic.reserve(12);
  for (int n = 0; n < 12; ++n) cubic.push_back(static_cast<float>(0.001 * (n - 5) * (n - 5) * (n - 5)));
  auto c = MakeSample<float>(1, cubic);
  TResampler r;
  Bind(r, *c, 2);
  r.SetBlockSize(1);
  r.Positions()[0] = 6.3;
  float out;
  r.RenderAtPositions(&out, 1, false);
  EXPECT_NEAR(out, 0.001 * 1.3 * 1.3 * 1.3, 1e-6);
}

// ---- Signal: frequency, level, THD+N ----------------------------------------------------------

TEST(ResamplerSignal, ToneKeepsFrequencyAndLevelAtEverySpeed) {
  constexpr double Cycles = 0.02;  // per source frame: 882 Hz at 44100 Hz
  constexpr int OutFrames = 4096;
  // At 7.5 the tone nears the lowered cutoff, where the kernels of quality 3 to 5 begin to fall.
  const double speeds[] = {0.25, 0.7, SpeedToRate, 1.0, 1.3, 3.0, 7.5};
  // Level tolerance in dB by quality: linear interpolation dulls the top a little.
  const double tolerance[] = {0.05, 0.002, 1e-4, 1e-4, 1e-4, 1e-4};
  constexpr double FastTolerance = 0.02;
  for (const TSampleFormat format : {sfInt16, sfFloat32}) {
    auto s = Tone(2, format, 40000, Cycles, 0.5);
    for (int quality = 1; quality <= 6; ++quality) {
      for (const double speed : speeds) {
        TResampler r;
        Bind(r, *s, quality);
        r.SetPosition(600.0);
        r.SetSpeed(speed);
        const std::vector<float> out = RenderAll(r, OutFrames, 512);
        ASSERT_EQ(out.size(), 2u * OutFrames);
        for (int c = 0; c < 2; ++c) {
          // A wrong frequency would leave the fit at the exact one with little level.
          const TFit fit = FitTone(out, 2, c, Cycles * speed, 0, OutFrames);
          EXPECT_NEAR(20 * std::log10(fit.Level / 0.5), 0.0,
                      speed > 3 ? FastTolerance : tolerance[quality - 1])
              << "quality " << quality << " speed " << speed;
          EXPECT_LT(fit.ThdN, quality == 1 ? -40.0 : -75.0) << "quality " << quality << " speed " << speed;
        }
      }
    }
  }
}

struct TThdCase {
  int Quality;
  double Hz;
  double MaxDb;
};

// 44100 to 48000 Hz, float stereo; the limits sit a few dB above what each kernel reaches.
constexpr TThdCase ThdCases[] = {
    {1, 1000, -58},  {1, 10000, -18},  {2, 1000, -125}, {2, 10000, -32},  {3, 1000, -125}, {3, 10000, -117},
    {4, 1000, -127}, {4, 10000, -115}, {5, 1000, -137}, {5, 10000, -132}, {6, 1000, -138}, {6, 10000, -137},
};

TEST(ResamplerSignal, ThdPlusNoiseByQuality) {
  constexpr int OutFrames = 12000, Edge = 600;
  for (const TThdCase& test : ThdCases) {
    auto s = Tone(2, sfFloat32, 13000, test.Hz / 44100, 0.5);
    TResampler r;
    Bind(r, *s, test.Quality);
    r.SetSpeed(SpeedToRate);
    const std::vector<float> out = RenderAll(r, OutFrames, 1024);
    for (int c = 0; c < 2; ++c) {
      const TFit fit = FitTone(out, 2, c, test.Hz / 48000, Edge, OutFrames - Edge);
      EXPECT_LT(fit.ThdN, test.MaxDb) << "quality " << test.Quality << " at " << test.Hz << " Hz";
    }
  }
}

// ---- Positions, blocks and loops -------------------------------------------------------------

TEST(ResamplerRender, BlockSizesDoNotChangeTheOutput) {
  auto s = Tone(2, sfInt16, 3000, 0.013, 0.7);
  for (const int quality : {1, 2, 3, 6}) {
    TResampler whole;
    Bind(whole, *s, quality, true, 100, 2899, 700, 2399);
    whole.SetSpeed(1.37);
    const std::vector<float> reference = RenderAll(whole, 9000, 9000);
    for (const int block : {1, 7, 333, 1024}) {
      TResampler r;
      Bind(r, *s, quality, true, 100, 2899, 700, 2399);
      r.SetSpeed(1.37);
      const std::vector<float> out = RenderAll(r, 9000, block);
      ASSERT_EQ(out.size(), reference.size());
      for (std::size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], reference[i], 1e-6f)
            << "quality " << quality << " block " << block << " at " << i;
      EXPECT_NEAR(r.Position(), whole.Position(), 1e-9);
      EXPECT_EQ(r.LoopPasses(), whole.LoopPasses());
    }
  }
}

TEST(ResamplerRender, PositionKeepsTheExactRateOverALongRender) {
  // Late in a long sample, where adding the speed frame by frame drifts by 1e-5 frames in 200 blocks.
  TWAVSample s(1, sfInt16, 2300000, true);
  TResampler r;
  Bind(r, s, 1);
  constexpr double Start = 2000000.0;
  r.SetPosition(Start);
  r.SetRatio(48000.0 / 44100.0);
  r.SetBlockSize(1024);
  std::vector<float> out(1024);
  for (int block = 0; block < 200; ++block) ASSERT_EQ(r.Render(out.data(), 1024, false), 1024);
  const long double exact = Start + 200.0L * 1024 * 44100 / 48000;
  EXPECT_NEAR(static_cast<double>(r.Position() - exact), 0.0, 1e-8);
}

TEST(ResamplerRender, LoopWrapsWithoutASeam) {
  // Whole periods in the loop: the looped tone must be the endless tone, through many wraps, including
  // loops shorter than the kernel (the loop of 10 frames).
  struct TLoopCase {
    int Quality;
    int LoopLength;
    double Speed;
    double MaxDb;
  };
  const TLoopCase cases[] = {{1, 500, 0.7, -40},   {2, 500, 1.3, -80}, {3, 500, 0.9, -110},
                             {6, 1000, 1.1, -110}, {3, 10, 0.3, -110}, {4, 500, -1.0, -110}};
  for (const TLoopCase& test : cases) {
    const double cycles = 1.0 / test.LoopLength * (test.LoopLength == 10 ? 1 : 5);
    auto s = Tone(1, sfFloat32, 4000, cycles, 0.5);
    constexpr int LoopStart = 1500;
    TResampler r;
    Bind(r, *s, test.Quality, true, 0, -1, LoopStart, LoopStart + test.LoopLength - 1);
    EXPECT_EQ(r.LoopEnd(), LoopStart + test.LoopLength);
    r.SetPosition(test.Speed < 0 ? LoopStart + 200.25 : LoopStart - 300.25);
    if (test.Speed < 0) {
      // Passes first, so that reading backwards wraps at the loop start.
      r.SetSpeed(1.0);
      RenderAll(r, 20 * test.LoopLength, test.LoopLength, true);
      EXPECT_EQ(r.LoopPasses(), 20);
    }
    const double start = r.Position();
    r.SetSpeed(test.Speed);
    constexpr int OutFrames = 6000;
    const std::vector<float> out = RenderAll(r, OutFrames, 256, true);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(OutFrames));
    // The tone continues from the start position with Speed frames per output frame.
    const double phase = cycles * start;
    const double w = cycles * test.Speed;
    double rest = 0, power = 0;
    for (int n = 0; n < OutFrames; ++n) {
      const double want = 0.5 * std::sin(2 * Pi * (phase + w * n));
      rest += (out[n] - want) * (out[n] - want), power += want * want;
    }
    EXPECT_LT(10 * std::log10(rest / power), test.MaxDb)
        << "quality " << test.Quality << " loop " << test.LoopLength;
    if (test.Speed > 0) {
      EXPECT_GT(r.LoopPasses(), 3);
    }
  }
}

TEST(ResamplerRender, BackwardsHaltsAtTheRangeStartBeforeAnyPass) {
  auto s = MakeSample<float>(1, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f});
  TResampler r;
  Bind(r, *s, 1, true, 2, 6, 4, 5);
  r.SetPosition(4.0);
  r.SetSpeed(-1.0);
  const std::vector<float> out = RenderAll(r, 5, 5, true);
  EXPECT_EQ(out, (std::vector<float>{0.5f, 0.4f, 0.3f, 0.3f, 0.3f}));
  EXPECT_EQ(r.LoopPasses(), 0);
}

TEST(ResamplerRender, EndOfRange) {
  // Frames 2..5 of 8: four frames at speed 1, interpolated with zeros outside the range.
  auto s = MakeSample<float>(1, {9.0f, 9.0f, 1.0f, 2.0f, 3.0f, 4.0f, 9.0f, 9.0f});
  for (const int quality : {1, 3, 6}) {
    TResampler r;
    Bind(r, *s, quality, false, 2, 5);
    const std::vector<float> out = RenderAll(r, 10, 10);
    ASSERT_EQ(out.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[i], i + 1.0f, 1e-6f);
    EXPECT_TRUE(r.Finished());
    float more[4];
    EXPECT_EQ(r.Render(more, 4, false), 0);
    // Half a frame on: the last frame meets the zero after the range.
    r.SetPosition(5.5);
    r.SetSpeed(1.0);
    EXPECT_EQ(r.Render(more, 4, false), 1);
    if (quality == 1) {
      EXPECT_FLOAT_EQ(more[0], 2.0f);
    }
  }
  // A range of one frame gives exactly that frame; a sample of one frame or none gives nothing.
  TResampler one;
  Bind(one, *s, 3, false, 4, 4);
  const std::vector<float> single = RenderAll(one, 5, 5);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_NEAR(single[0], 3.0f, 1e-6f);
  for (const int frames : {0, 1}) {
    auto tiny = MakeSample(2, std::vector<float>(2 * frames, 1.0f));
    for (const bool loop : {false, true}) {
      TResampler r;
      Bind(r, *tiny, 3, loop);
      EXPECT_TRUE(RenderAll(r, 8, 8).empty());
      EXPECT_TRUE(RenderAll(r, 8, 8, true).empty());
    }
  }
}

TEST(ResamplerRender, LoopingIsNeverFinished) {
  auto s = Tone(1, sfFloat32, 200, 0.05, 0.5);
  TResampler r;
  Bind(r, *s, 3, true);
  RenderAll(r, 1000, 100);
  EXPECT_FALSE(r.Finished());
  EXPECT_GE(r.LoopPasses(), 4);
}

TEST(ResamplerRender, SpeedOneFromAWholePositionCopiesTheFrames) {
  for (const TSampleFormat format : {sfInt16, sfFloat32}) {
    auto s = Noise(2, format, 4000, 3);
    for (int quality = 1; quality <= 6; ++quality) {
      TResampler r;
      Bind(r, *s, quality);
      r.SetPosition(1000.0);
      r.SetSpeed(1.0);
      EXPECT_TRUE(r.PassThrough());
      const std::vector<float> out = RenderAll(r, 1500, 1500);
      for (int i = 0; i < 3000; ++i) {
        const float want =
            format == sfInt16 ? s->Values<std::int16_t>()[2000 + i] / 32768.0f : s->Values<float>()[2000 + i];
        ASSERT_EQ(out[i], want) << "quality " << quality;
      }
      // From half a frame on nothing is copied: the frames are interpolated.
      r.SetPosition(1000.5);
      EXPECT_FALSE(r.PassThrough());
    }
  }
}

TEST(ResamplerRender, MonoToStereoOutDoublesEachValue) {
  auto s = Tone(1, sfInt16, 3000, 0.01, 0.5);
  TResampler a, b;
  Bind(a, *s, 3);
  Bind(b, *s, 3);
  a.SetSpeed(0.8), b.SetSpeed(0.8);
  const std::vector<float> mono = RenderAll(a, 2000, 500);
  const std::vector<float> stereo = RenderAll(b, 2000, 500, false, true);
  ASSERT_EQ(stereo.size(), 2 * mono.size());
  for (std::size_t i = 0; i < mono.size(); ++i) {
    ASSERT_EQ(stereo[2 * i], mono[i]);
    ASSERT_EQ(stereo[2 * i + 1], mono[i]);
  }
}

// ---- Faults that must not happen ----------------------------------------------------------------

TEST(ResamplerFaults, LoopEndBeforeLoopStartLoopsOneFrame) {
  auto s = MakeSample<float>(1, {0.0f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f});
  TResampler r;
  Bind(r, *s, 1, true, 0, -1, 4, 2);
  EXPECT_EQ(r.LoopStart(), 4);
  EXPECT_EQ(r.LoopEnd(), 5);
  const std::vector<float> out = RenderAll(r, 10, 10);
  EXPECT_EQ(out.size(), 10u);
  EXPECT_EQ(out.back(), 4.0f);
}

TEST(ResamplerFaults, ReadingBackwardsForwardsStaysInTheData) {
  // Render reads forwards only, but a negative speed must not take its block reads below the data.
  auto s = Noise(2, sfFloat32, 3000, 5);
  for (const int quality : {1, 3, 6}) {
    TResampler r;
    Bind(r, *s, quality);
    r.SetPosition(1500.0);
    r.SetSpeed(-1.5);
    const std::vector<float> out = RenderAll(r, 4000, 4000);
    ASSERT_EQ(out.size(), 8000u);
    EXPECT_EQ(out.back(), 0.0f);  // far before the range start: zeros
  }
}

TEST(ResamplerFaults, PositionsAnywhereRenderSafely) {
  auto s = Noise(1, sfInt16, 1000, 9);
  TResampler r;
  Bind(r, *s, 6, true, 0, -1, 100, 199);
  r.SetSpeed(2.0);
  const double positions[] = {std::nan(""), 1e300, -1e300, -5.0, 999.999, 3e9, -3e9, 150.5};
  r.SetBlockSize(8);
  for (int i = 0; i < 8; ++i) r.Positions()[i] = positions[i];
  float out[8];
  ASSERT_EQ(r.RenderAtPositions(out, 8, false), 8);
  for (const float v : out) EXPECT_TRUE(std::isfinite(v));
  EXPECT_EQ(out[2], 0.0f);  // far before the range
  // A render asked for more than the block size writes only that many frames.
  std::vector<float> big(static_cast<std::size_t>(r.Capacity()) + 64, 7.0f);
  EXPECT_EQ(r.Render(big.data(), r.Capacity() + 64, false), r.Capacity());
  EXPECT_EQ(big.back(), 7.0f);
}

TEST(ResamplerFaults, SteadyRenderingAllocatesNothingWhateverTheSpeed) {
  auto s = Tone(2, sfFloat32, 20000, 0.01, 0.5);
  TResampler r;
  Bind(r, *s, 6, true, 0, -1, 2000, 17999);
  r.SetBlockSize(256);
  std::vector<float> out(2 * 256);
  const long before = Allocations.load();
  double speed = 0.3;
  for (int block = 0; block < 120; ++block) {
    speed = block % 17 == 0 ? -speed * 1.9 : speed * 1.07;  // widening, narrowing and reversing
    r.SetSpeed(speed);
    r.RenderBiDir(out.data(), 1 + block * 2, false);
    r.SetBlockSize(100);  // smaller: nothing to do
  }
  r.SetBlockSize(256);
  for (int i = 0; i < 256; ++i) r.Positions()[i] = i * 61.7;
  r.RenderAtPositions(out.data(), 256, false);
  EXPECT_EQ(Allocations.load() - before, 0);
  EXPECT_GT(r.HalfWidth(), 256);
}

// ---- Rate change ---------------------------------------------------------------------------------

TEST(ResamplerRate, ResampleKeepsTheTone) {
  auto s = Tone(2, sfInt16, 44100, 1000.0 / 44100, 0.5);
  s->SetSampleRate(44100, 0);
  s->SetSampleRate(48000, 3);
  ASSERT_EQ(s->Length(), 48000);
  const std::span<const float> v = s->Values<float>();
  const std::vector<float> out(v.begin(), v.end());
  const TFit fit = FitTone(out, 2, 0, 1000.0 / 48000, 200, 47800);
  EXPECT_NEAR(fit.Level, 0.5, 1e-4);
  EXPECT_LT(fit.ThdN, -88.0);  // the 16-bit source's own noise
}

}  // namespace
}  // namespace orv
