/*
 * Checks the filter against results worked out another way: a plain double-precision sum,
 * closed-form values for clicks, tones and flat curves, or a second, fresh filter. The usual path
 * is a float target built by Fill, a filter pointed at it, an impulse loaded or generated,
 * settings changed after that, and then Filter followed by Mix, which writes into the target.
 * Settings come after the impulse because loading or generating one sets values such as Latency
 * and ImpulseGain itself. Range ends are inclusive frame numbers, while the value vectors are
 * interleaved, so frame i of a stereo signal starts at index 2 * i.
 */
#include "audio/engines/fft_filter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "audio/base/progress.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
// As a ratio this is about 3.2e-6 of the expected RMS: loose enough for single-precision rounding,
// far too tight for a misplaced tap or frame.
constexpr double ErrorLimitDb = -110.0;

// The length is counted in frames but the copy in values, so values.size() must be a multiple of
// chans. A failed ASSERT leaves only this helper, not the test that called it.
void Fill(TWAVSample& sample, int chans, int rate, const std::vector<float>& values) {
  sample.SetFormat(static_cast<std::uint8_t>(chans), sfFloat32);
  ASSERT_TRUE(sample.SetLength(static_cast<int>(values.size()) / chans, false));
  if (!values.empty()) std::memcpy(sample.WritableData(), values.data(), values.size() * sizeof(float));
  sample.SetSampleRate(rate, 0);
  sample.Changed();
}

// Copies the samples out, so the result stays valid when the target is later filtered, resized or
// resampled.
std::vector<float> ValuesOf(const TWAVSample& sample) {
  const std::span<const float> values = sample.Values<float>();
  return {values.begin(), values.end()};
}

// The same seed gives the same values on each run, so a failure can be repeated. Signal and
// impulse take different seeds where both are noise, or the one would be a copy of the start of
// the other.
std::vector<float> Noise(std::size_t count, unsigned seed, float amplitude = 0.5f) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> value(-amplitude, amplitude);
  std::vector<float> values(count);
  for (float& v : values) v = value(random);
  return values;
}

// Each channel gets the same value, with phase zero at frame 0. The step from frame to frame is
// tied to Rate, so a sample filled from it at another rate would sound at another pitch.
std::vector<float> Sine(int frames, int chans, double frequency, double amplitude) {
  std::vector<float> values(static_cast<std::size_t>(frames) * chans);
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < chans; ++c)
      values[static_cast<std::size_t>(i) * chans + c] =
          static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * frequency * i / Rate));
  return values;
}

// 20 log10 of the RMS of the difference over the RMS of the expected values.
double ErrorDb(const std::vector<float>& actual, const std::vector<double>& expected) {
  // Values missing from actual count as zero and so raise the error, but surplus ones go unseen: a
  // result that is too long needs a length check of its own. A perfect match gives minus infinity,
  // which still passes a "less than" test. Expected values must not all be zero, as their energy
  // is the divisor.
  double error = 0, level = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const double d = (i < actual.size() ? actual[i] : 0.0) - expected[i];
    error += d * d;
    level += expected[i] * expected[i];
  }
  // Both sums are energies, so the factor is 10: the square root that would make them RMS values
  // halves the usual 20.
  return 10 * std::log10(error / level);
}

// Summed in double so that long ranges of small values do not lose precision. An empty span gives
// 0 / 0, so callers pass at least one value.
double Rms(std::span<const float> values) {
  double sum = 0;
  for (const float v : values) sum += static_cast<double>(v) * v;
  return std::sqrt(sum / static_cast<double>(values.size()));
}

// Runs Filter and Mix over First..Last as the tools do; the Last that Mix returns.
int FilterAndMix(TFFTFilter& filter, int first, int last) {
  // Filter takes both ends by reference and may move them, as it does when it resamples the
  // target. Mix must therefore get the same two variables afterwards; the caller's own values stay
  // as they were.
  filter.Filter(first, last);
  filter.Mix(first, last);
  return last;
}

// ---------------------------------------------------------------------------------------------------

struct DirectCase {
  const char* name;
  int targetChans, impulseChans;
  int frames, impulseFrames;
  int first, last;  // -1: the last frame
  // The three flags are copied to the filter. The direct sum reads the first two itself, while
  // addTail reaches it as a tail length that is zero when the flag is off.
  bool zeroBefore, zeroAfter, addTail;
};

// What the filter must give: the sum over the impulse of the input (silenced outside the range where
// asked) at the frames before, on the range and on the tail, the original after the range plus it.
std::vector<double> DirectConvolution(const std::vector<float>& x, int chans, const std::vector<float>& h,
                                      int impulseChans, const DirectCase& c, int first, int last, int tail) {
  const int frames = static_cast<int>(x.size()) / chans;
  const int taps = static_cast<int>(h.size()) / impulseChans;
  // The result grows only if the tail passes the old end. With 70000 frames, 400 taps and the
  // range up to 69999, the tail is 399 and end is 70398, so 70399 frames; a range ending at 60000
  // of 80000 with 500 taps leaves the length alone.
  const int end = std::max(frames - 1, last + tail);
  std::vector<double> y(static_cast<std::size_t>(end + 1) * chans);
  for (int n = 0; n <= end; ++n) {
    for (int ch = 0; ch < chans; ++ch) {
      const auto at = static_cast<std::size_t>(n) * chans + ch;
      const double original = n < frames ? x[at] : 0.0;
      if (n < first || n > last + tail) {
        y[at] = original;
        continue;
      }
      double sum = 0;
      for (int k = 0; k < taps; ++k) {
        // Output frame n takes input frame n - k through tap k. Inputs outside the signal, or on a
        // silenced side of the range, add nothing: with zeroBefore and n equal to first, tap 0
        // alone counts.
        const int m = n - k;
        if (m < 0 || m >= frames || (c.zeroBefore && m < first) || (c.zeroAfter && m > last)) continue;
        // The min lets a mono impulse serve both channels of a stereo signal, and pairs channel
        // with channel when the impulse is stereo.
        sum += static_cast<double>(
                   h[static_cast<std::size_t>(k) * impulseChans + std::min(ch, impulseChans - 1)]) *
               x[static_cast<std::size_t>(m) * chans + ch];
      }
      // Inside the range the sum replaces the input, but on the tail it is added to what is
      // already there. For a range ending at 60000 and 500 taps, that is frames 60001 to 60499.
      y[at] = n > last ? original + sum : sum;
    }
  }
  return y;
}

TEST(FFTFilter, ConvolutionMatchesTheDirectSum) {
  for (const DirectCase& c : {
           DirectCase{"stereo by stereo, many passes", 2, 2, 70000, 400, 0, -1, true, true, true},
           DirectCase{"stereo by mono", 2, 1, 40000, 300, 0, -1, true, true, true},
           DirectCase{"mono target takes the impulse's channels", 1, 2, 40000, 300, 0, -1, true, true, true},
           DirectCase{"inner range with its surroundings", 2, 2, 80000, 500, 20000, 60000, false, false,
                      true},
           DirectCase{"inner range alone, without tail", 1, 1, 80000, 500, 20000, 60000, true, true, false},
       }) {
    SCOPED_TRACE(c.name);
    const std::vector<float> x = Noise(static_cast<std::size_t>(c.frames) * c.targetChans, 1);
    std::vector<float> h = Noise(static_cast<std::size_t>(c.impulseFrames) * c.impulseChans, 2);
    TWAVSample target;
    Fill(target, c.targetChans, Rate, x);
    TWAVSample impulse;
    Fill(impulse, c.impulseChans, Rate, h);
    TFFTFilter filter;
    filter.SetTarget(&target);
    filter.LoadImpulse(impulse);
    // The last tap sits impulseFrames - 1 frames after the first, and that is how far the result
    // outlasts its input. This counts on noise not starting or ending in exact zeros, which
    // loading would cut off.
    ASSERT_EQ(filter.Latency, c.impulseFrames - 1);
    // The filter works with the impulse as loaded: centred and at its normalising gain.
    h = ValuesOf(filter.Impulse);
    // The wet signal is scaled by ImpulseGain as well as by Wet. The reciprocal cancels that,
    // leaving the plain sum over the stored taps that the direct version computes.
    filter.Wet = 1.0f / filter.ImpulseGain;
    filter.ZeroBefore = c.zeroBefore;
    filter.ZeroAfter = c.zeroAfter;
    filter.AddTail = c.addTail;

    const int last = c.last < 0 ? c.frames - 1 : c.last;
    const int tail = c.addTail ? filter.Latency : 0;
    EXPECT_EQ(FilterAndMix(filter, c.first, last), last + tail);
    // A mono target with a stereo impulse becomes stereo; in the other cases the target keeps its
    // channel count.
    const int chans = std::max(c.targetChans, c.impulseChans);
    std::vector<float> input = x;
    if (chans > c.targetChans) {  // mono spread to both channels
      input.resize(x.size() * 2);
      for (std::size_t i = 0; i < x.size(); ++i) input[2 * i] = input[2 * i + 1] = x[i];
    }
    const std::vector<double> expected =
        DirectConvolution(input, chans, h, c.impulseChans, c, c.first, last, tail);
    // Layout and length are asserted before the values are compared, since ErrorDb would pair up
    // the wrong channels or overlook extra frames.
    ASSERT_EQ(target.NumChans(), chans);
    ASSERT_EQ(static_cast<std::size_t>(target.Length()) * chans, expected.size());
    EXPECT_LT(ErrorDb(ValuesOf(target), expected), ErrorLimitDb);
  }
}

// The exact silence in front of an impulse delays the result once, and the tail ends with it.
TEST(FFTFilter, SilenceInFrontOfTheImpulseDelaysTheResultByItsLength) {
  // With 37 silent frames, ImpulseStart is 37, three taps remain and Latency is 39, so a target of
  // 3000 frames grows to 3039.
  for (const int silent : {0, 1, 37, 1000}) {
    SCOPED_TRACE(silent);
    std::vector<float> h(static_cast<std::size_t>(silent), 0.0f);
    h.insert(h.end(), {1.0f, 0.5f, 0.25f});
    h.insert(h.end(), 5, 0.0f);  // silence at the end is cut too
    TWAVSample impulse;
    Fill(impulse, 1, Rate, h);
    constexpr int Frames = 3000, Click = 2999;
    std::vector<float> x(Frames, 0.0f);
    // A click on the very last frame puts its response into the tail: with 37 silent frames it
    // lands on 3036 to 3038, the last frames of the grown target. Too short a tail would cut it
    // off.
    x[Click] = 1.0f;
    x[100] = 1.0f;
    TWAVSample target;
    Fill(target, 1, Rate, x);

    TFFTFilter filter;
    filter.SetTarget(&target);
    filter.LoadImpulse(impulse);
    EXPECT_EQ(filter.ImpulseStart, silent);
    EXPECT_EQ(filter.Impulse.Length(), 3);
    EXPECT_EQ(filter.Latency, silent + 2);
    filter.Wet = 1.0f / filter.ImpulseGain;
    EXPECT_EQ(FilterAndMix(filter, 0, Frames - 1), Frames - 1 + silent + 2);
    ASSERT_EQ(target.Length(), Frames + silent + 2);

    // Without DC removal the taps would be 1, 0.5, 0.25; centring subtracts their mean from each.
    const std::vector<float> taps = ValuesOf(filter.Impulse);
    // The mean of the three is about 0.583, so the taps read back are near 0.417, -0.083 and
    // -0.333.
    const std::vector<float> y = ValuesOf(target);
    for (const int click : {100, Click}) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(y[click + silent + k], taps[k], 1e-5) << click << " " << k;
      if (silent > 0) {
        // With one silent frame this is the frame of the click itself, so it also shows that the
        // dry click has been replaced.
        EXPECT_NEAR(y[click + silent - 1], 0.0f, 1e-5);
      }
    }
  }
}

TEST(FFTFilter, DryAndWetGainsMixTheOriginalWithTheFilteredSignal) {
  struct Case {
    float dry, wet;
  };
  // The pairs cover wet alone, both, dry alone, an inverted dry part and a wet gain above one.
  for (const Case c : {Case{0.0f, 1.0f}, {0.5f, 0.25f}, {1.0f, 0.0f}, {-1.0f, 1.0f}, {0.3f, 2.0f}}) {
    SCOPED_TRACE(std::to_string(c.dry) + " " + std::to_string(c.wet));
    const std::vector<float> x = Noise(4000, 3);
    TWAVSample target;
    Fill(target, 2, Rate, x);
    // A difference of two frames: no DC to remove, energy 2 per channel.
    TWAVSample impulse;
    Fill(impulse, 2, Rate, {1.0f, 1.0f, -1.0f, -1.0f});
    TFFTFilter filter;
    filter.SetTarget(&target);
    filter.LoadImpulse(impulse);
    // The gain is one over the square root of the energy: 1 / sqrt(1 + 1), about 0.707.
    EXPECT_FLOAT_EQ(filter.ImpulseGain, 1.0f / std::sqrt(2.0f));
    filter.Dry = c.dry;
    filter.Wet = c.wet;
    filter.AddTail = false;
    EXPECT_EQ(FilterAndMix(filter, 0, 1999), 1999);
    const std::vector<float> y = ValuesOf(target);
    ASSERT_EQ(y.size(), x.size());
    for (int i = 0; i < 2000; ++i) {
      for (int ch = 0; ch < 2; ++ch) {
        const std::size_t at = static_cast<std::size_t>(i) * 2 + ch;
        // The frame before the first counts as silence, so frame 0 comes out as its own value
        // times the gains.
        const float previous = i > 0 ? x[at - 2] : 0.0f;
        const float wet = (x[at] - previous) * filter.ImpulseGain;
        ASSERT_NEAR(y[at], c.dry * x[at] + c.wet * wet, 2e-6) << i;
      }
    }
    for (std::size_t at = 4000; at < x.size(); ++at) ASSERT_EQ(y[at], x[at]);
  }
}

// A negative latency moves the wet signal earlier, and every frame of the range keeps its gain.
TEST(FFTFilter, NegativeLatencyKeepsTheWetGainOnTheWholeRangeAndAddsNoTail) {
  const std::vector<float> x = Noise(3000, 4);
  TWAVSample target;
  Fill(target, 1, Rate, x);
  TWAVSample impulse;
  Fill(impulse, 1, Rate, {1.0f});
  TFFTFilter filter;
  filter.SetTarget(&target);
  filter.LoadImpulse(impulse);
  ASSERT_EQ(filter.Latency, 0);
  // Has to follow LoadImpulse, which sets Latency. Below zero it makes output frame i read input
  // frame i + 10.
  filter.Latency -= 10;
  // A one-frame impulse is all DC: keep it, so that the wet signal is the input itself.
  filter.Impulse.WritableValues<float>()[0] = 1.0f;
  filter.Wet = 0.5f;
  // Frame 1999 reads input frame 2009, beyond the range. Were the input silenced after Last, the
  // final ten frames would come out as zero.
  filter.ZeroAfter = false;
  constexpr int First = 1000, Last = 1999;
  EXPECT_EQ(FilterAndMix(filter, First, Last), Last);
  ASSERT_EQ(target.Length(), 3000);
  const std::vector<float> y = ValuesOf(target);
  for (int i = First; i <= Last; ++i) ASSERT_NEAR(y[i], 0.5f * x[i + 10], 1e-6) << i;
  // Exact equality: frames after the range must not be rewritten, not even with a rounding error.
  for (int i = Last + 1; i < 3000; ++i) ASSERT_EQ(y[i], x[i]) << i;
}

TEST(FFTFilter, LevelMatchingGivesTheResultTheLevelOfTheRange) {
  struct Case {
    const char* name;
    float amplitude;  // of the range; 0 leaves nothing to match
    float wet;
  };
  for (const Case c : {Case{"loud", 0.8f, 1.0f}, {"quiet, half wet", 0.01f, 0.5f}, {"silent", 0.0f, 0.7f}}) {
    SCOPED_TRACE(c.name);
    std::vector<float> x = Noise(20000, 5, 0.3f);
    // The noise stays on both sides of the range at another level, so a level measured over the
    // whole target, or too wide a range, would give the wrong result.
    for (int i = 5000; i < 15000; ++i) x[i] = c.amplitude * std::sin(0.05f * static_cast<float>(i));
    TWAVSample target;
    Fill(target, 1, Rate, x);
    TFFTFilter filter;
    filter.SetTarget(&target);
    filter.NoiseImpulse(501);
    // Half of 501 - 1: the impulse reaches equally far to both sides of a frame.
    EXPECT_EQ(filter.Latency, 250);
    EXPECT_TRUE(filter.MatchLevel);
    EXPECT_FALSE(filter.AddTail);
    filter.Wet = c.wet;
    EXPECT_EQ(FilterAndMix(filter, 5000, 14999), 14999);
    const std::vector<float> y = ValuesOf(target);
    ASSERT_EQ(y.size(), x.size());
    const double before = Rms(std::span(x).subspan(5000, 10000));
    const double after = Rms(std::span(y).subspan(5000, 10000));
    // For the quiet case the range has an RMS near 0.00707, so half wet must give about 0.00354.
    // The small constant keeps the tolerance above zero for the silent case, where both levels are
    // zero.
    EXPECT_NEAR(after, c.wet * before, 1e-4 * before + 1e-12);
    // Matching to a silent range must not let a division by zero put infinities or NaN into the
    // target.
    EXPECT_TRUE(std::all_of(y.begin(), y.end(), [](float v) { return std::isfinite(v); }));
    EXPECT_TRUE(std::equal(y.begin() + 15000, y.end(), x.begin() + 15000));
  }
}

// A noise impulse blurs around the frame itself: a click's energy stays centred on it.
TEST(FFTFilter, NoiseImpulseIsCentredOnTheRange) {
  std::vector<float> x(40000, 0.0f);
  x[20000] = 1.0f;  // frame 10000, left
  TWAVSample target;
  Fill(target, 2, Rate, x);
  TFFTFilter filter;
  filter.SetTarget(&target);
  filter.NoiseImpulse(2001);
  ASSERT_EQ(filter.Impulse.NumChans(), 2);
  EXPECT_EQ(FilterAndMix(filter, 0, 19999), 19999);
  const std::vector<float> y = ValuesOf(target);
  // The moment over the energy is the mean frame of the left channel's energy, so a blur that
  // trails behind the click would move it by about half the impulse. With 2001 frames the impulse
  // reaches 1000 to each side, hence the limit for outside.
  double energy = 0, moment = 0, outside = 0;
  for (int i = 0; i < 20000; ++i) {
    const double e = static_cast<double>(y[2 * i]) * y[2 * i];
    energy += e;
    moment += e * i;
    if (std::abs(i - 10000) > 1000) outside += e;
  }
  EXPECT_NEAR(moment / energy, 10000, 100);
  EXPECT_LT(outside, 1e-9 * energy);
}

TEST(FFTFilter, ImpulseOfAHigherRateResamplesTheTargetAndScalesTheRange) {
  TWAVSample target;
  Fill(target, 1, 44100, Sine(4410, 1, 441, 0.5));
  std::vector<float> h(64, 0.0f);
  h[10] = 1.0f;
  TWAVSample impulse;
  Fill(impulse, 1, 96000, h);
  TFFTFilter filter;
  filter.SetTarget(&target);
  filter.LoadImpulse(impulse);
  filter.AddTail = false;
  // Filter and Mix are called directly here, because FilterAndMix would hide the moved first.
  int first = 441, last = 4409;
  filter.Filter(first, last);
  EXPECT_EQ(target.SampleRate(), 96000);
  // A tenth of a second stays a tenth of a second: 4410 * 96000 / 44100 = 9600 frames.
  EXPECT_EQ(target.Length(), 9600);
  EXPECT_EQ(first, 960);
  // Scaled and rounded to the nearest frame: 4409 * 96000 / 44100 is about 9597.8. The same step
  // takes 441 to exactly 960.
  EXPECT_EQ(last, 9598);
  filter.Mix(first, last);
  EXPECT_EQ(last, 9598);
}

// A flat curve gives a unit impulse at its middle; a step curve passes and cuts tones by its gains.
TEST(FFTFilter, CurveImpulseShapesTheSpectrumAndKeepsTheRange) {
  constexpr int Points = 1025;  // bins of a 2048-point transform
  TWAVSample flat;
  Fill(flat, 1, Rate, std::vector<float>(Points, 1.0f));
  {
    const std::vector<float> x = Noise(30000, 6);
    TWAVSample target;
    Fill(target, 1, Rate, x);
    TFFTFilter filter;
    filter.SetTarget(&target);
    filter.ImpulseFromCurve(flat, false, true);
    // An odd length gives the impulse a true middle: 1023 taps, the centre at index 1023, then
    // 1023 more.
    ASSERT_EQ(filter.Impulse.Length(), 2047);
    EXPECT_EQ(filter.Latency, 1023);
    EXPECT_FALSE(filter.AddTail || filter.ZeroBefore || filter.ZeroAfter);
    const std::vector<float> h = ValuesOf(filter.Impulse);
    EXPECT_NEAR(h[1023], 1.0f, 1e-6);
    for (std::size_t j = 0; j < h.size(); ++j)
      if (j != 1023) {
        ASSERT_NEAR(h[j], 0.0f, 1e-6) << j;
      }
    // The centre tap passes the input and Latency takes back its delay of 1023 frames, so the
    // whole target must match its original, inside the range and out.
    EXPECT_EQ(FilterAndMix(filter, 5000, 24999), 24999);
    EXPECT_LT(ErrorDb(ValuesOf(target), std::vector<double>(x.begin(), x.end())), ErrorLimitDb);
  }

  // 1.0 up to 5 kHz, 0.1 above: a tone well inside each band comes out at the band's gain.
  std::vector<float> gains(Points, 0.1f);
  // Bins lie 44100 / 2048, about 21.5 Hz, apart, so bins 0 to 232 get gain 1.0 and the rest keep
  // 0.1.
  for (int i = 0; i * Rate / 2048.0 < 5000.0; ++i) gains[i] = 1.0f;
  TWAVSample step;
  Fill(step, 1, Rate, gains);
  struct Tone {
    double frequency, gain;
  };
  for (const Tone tone : {Tone{1000, 1.0}, {12000, 0.1}}) {
    TWAVSample target;
    Fill(target, 2, Rate, Sine(20000, 2, tone.frequency, 0.5));
    TFFTFilter filter;
    filter.SetTarget(&target);
    filter.ImpulseFromCurve(step, false, true);
    EXPECT_EQ(FilterAndMix(filter, 0, 19999), 19999);
    const std::vector<float> y = ValuesOf(target);
    ASSERT_EQ(y.size(), 40000u);
    // Covers frames 4000 to 15999, clear of the ends of the signal, where the impulse would reach
    // into silence. A sine's RMS times sqrt(2) is its amplitude, and dividing by the input's 0.5
    // leaves the gain.
    const double level = Rms(std::span(y).subspan(8000, 24000)) * std::sqrt(2.0) / 0.5;
    EXPECT_NEAR(20 * std::log10(level), 20 * std::log10(tone.gain), 0.1) << tone.frequency;
  }
}

TEST(FFTFilter, SmoothingKeepsTheCurveLengthItsEndsAndItsFlatParts) {
  constexpr int Points = 1025;
  std::vector<float> values(Points, 2.0f);
  for (int i = Points / 2; i < Points; ++i) values[i] = 0.5f;
  TWAVSample curve;
  Fill(curve, 1, Rate, values);
  TFFTFilter filter;
  // Works in place on the curve and needs no target.
  filter.SmoothCurve(curve, 1.0 / 64);
  ASSERT_EQ(curve.Length(), Points);
  const std::vector<float> y = ValuesOf(curve);
  EXPECT_NEAR(y.front(), 2.0f, 1e-3);
  EXPECT_NEAR(y.back(), 0.5f, 1e-3);
  EXPECT_NEAR(y[100], 2.0f, 1e-3);
  EXPECT_NEAR(y[900], 0.5f, 1e-3);
  // The step now falls over many points, and never beyond the two levels.
  float steepest = 0.0f;
  for (int i = 1; i < Points; ++i) steepest = std::max(steepest, y[i - 1] - y[i]);
  // The two bounds frame the width of the fall. Dropping 1.5 in steps below 0.1 takes more than 15
  // points, while a curve smeared evenly over all points would fall by only about 0.0015 a step.
  EXPECT_LT(steepest, 0.1f);
  EXPECT_GT(steepest, 0.005f);
  for (const float v : y) {
    EXPECT_LE(v, 2.0f + 1e-3f);
    EXPECT_GE(v, 0.5f - 1e-3f);
  }
  // The centre of the fall stays at the step.
  const auto middle = std::find_if(y.begin(), y.end(), [](float v) { return v < 1.25f; }) - y.begin();
  // 1.25 is halfway between the two levels, so the first value below it marks the centre of the
  // fall; a smoother that lags to one side would shift it.
  EXPECT_NEAR(static_cast<double>(middle), Points / 2.0, 2);
}

TEST(FFTFilter, SpectrumScanReadsASineOnItsBinAndSilenceAsZero) {
  constexpr int Bins = 513;  // a 1024-point transform
  constexpr int Bin = 40;
  // Bin 40 is about 1722.66 Hz, which makes exactly 40 cycles in 1024 frames, so the tone does not
  // spread over distant bins.
  const double frequency = Bin * static_cast<double>(Rate) / 1024;
  TWAVSample target;
  Fill(target, 2, Rate, Sine(30000, 2, frequency, 0.25));
  // Frames 20000 on are silent.
  std::fill(target.WritableValues<float>().begin() + 40000, target.WritableValues<float>().end(), 0.0f);
  TFFTFilter filter;
  filter.SetTarget(&target);
  TWAVSample profile;
  // The profile's length chooses the transform size, and its old content of 7 shows that a scan
  // overwrites the values rather than adding to them.
  Fill(profile, 1, Rate, std::vector<float>(Bins, 7.0f));
  filter.ScanSpectrum(1000, 18999, profile);
  ASSERT_EQ(profile.Length(), Bins);
  std::vector<float> p = ValuesOf(profile);
  // A full-scale sine reads 200, so amplitude 0.25 must read 50, give or take 5.
  EXPECT_NEAR(p[Bin], 200 * 0.25, 200 * 0.25 * 0.1);
  EXPECT_LT(p[Bin + 10], p[Bin] * 0.01);

  // The profile still holds the sine's reading, so exact zeros also show that nothing of the
  // earlier scan survives.
  filter.ScanSpectrum(21000, 29999, profile);
  p = ValuesOf(profile);
  EXPECT_TRUE(std::all_of(p.begin(), p.end(), [](float v) { return v == 0.0f; }));
}

TEST(FFTFilter, FilteringReportsProgressUnderItsCaptions) {
  std::vector<std::string> captions;
  std::vector<std::pair<int, int>> positions;
  // The hook is global and captures local vectors by reference, so it must be cleared before they
  // go out of scope. The caption is copied at each call because it changes between stages.
  ProgressHook = [&](const void*, int position, int total) {
    captions.push_back(ProgressCaption);
    positions.emplace_back(position, total);
  };
  TWAVSample target;
  Fill(target, 1, Rate, Noise(200000, 7));
  TWAVSample impulse;
  Fill(impulse, 1, Rate, Noise(100, 8));
  TFFTFilter filter;
  filter.SetTarget(&target);
  filter.LoadImpulse(impulse);
  FilterAndMix(filter, 0, 199999);
  ProgressHook = nullptr;
  ASSERT_GE(captions.size(), 3u);
  EXPECT_EQ(captions.front(), "Computing impulse...");
  EXPECT_EQ(captions.back(), "Mixing...");
  const int passes = static_cast<int>(std::count(captions.begin(), captions.end(), "Filtering..."));
  EXPECT_GE(passes, 2);
  // Entry 0 belongs to the impulse, so the filtering passes start at 1. Each must report a
  // position below its total and beyond that of the pass before.
  for (int i = 1; i <= passes; ++i) {
    EXPECT_LT(positions[i].first, positions[i].second);
    if (i > 1) {
      EXPECT_GT(positions[i].first, positions[i - 1].first);
    }
  }
}

// What one call leaves behind (the transform's set-up, the output block) never reaches the next.
TEST(FFTFilter, AFilterUsedAgainGivesWhatAFreshOneGives) {
  const std::vector<float> h = Noise(600, 10);
  TWAVSample impulse;
  Fill(impulse, 1, Rate, h);
  TWAVSample first;
  Fill(first, 2, Rate, Noise(120000, 11));
  TFFTFilter used;
  used.SetTarget(&first);
  TWAVSample profile;
  // 32769 bins are those of a 65536-point transform. Scanning at that size first leaves a set-up
  // behind that the filtering might wrongly take for its own.
  Fill(profile, 1, Rate, std::vector<float>(32769, 0.0f));  // the filter's transform size
  used.ScanSpectrum(0, 50000, profile);
  used.LoadImpulse(impulse);
  FilterAndMix(used, 0, 119999);

  struct Range {
    int first, last;
  };
  // The range length changes from turn to turn, so an output block kept at an earlier size would
  // show in its length or in the values.
  for (const Range r : {Range{100, 2099}, {0, 69999}, {5, 30000}}) {
    const std::vector<float> x = Noise(70000, 12);
    TWAVSample again, fresh;
    Fill(again, 2, Rate, x);
    Fill(fresh, 2, Rate, x);
    // The filter works through this pointer, and the sample lives for one turn only, so the target
    // has to be set anew before each filtering.
    used.SetTarget(&again);
    used.LoadImpulse(impulse);
    TFFTFilter other;
    other.SetTarget(&fresh);
    other.LoadImpulse(impulse);
    EXPECT_EQ(FilterAndMix(used, r.first, r.last), FilterAndMix(other, r.first, r.last));
    EXPECT_EQ(used.Output.Length(), other.Output.Length());
    // Compared without tolerance: the same input through the same steps must give identical
    // values, and a small difference would already mean leftover state.
    EXPECT_EQ(ValuesOf(again), ValuesOf(fresh)) << r.first << ".." << r.last;
  }
}

TEST(FFTFilter, AnImpulseOfEqualValuesLosesItsDcButKeepsItsGain) {
  TWAVSample impulse;
  Fill(impulse, 2, Rate, std::vector<float>(8, 0.5f));
  TFFTFilter filter;
  filter.LoadImpulse(impulse);
  // The gain is taken from the energy before the DC is removed: 1 / sqrt(4 * 0.25) = 1. Taken
  // afterwards it would divide by zero, since no energy is left in the taps.
  EXPECT_FLOAT_EQ(filter.ImpulseGain, 1.0f);  // energy 4 x 0.25 per channel
  const std::vector<float> h = ValuesOf(filter.Impulse);
  EXPECT_TRUE(std::all_of(h.begin(), h.end(), [](float v) { return v == 0.0f; }));
}

}  // namespace
}  // namespace orv
