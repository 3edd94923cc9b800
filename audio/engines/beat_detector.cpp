// The detector object and its analysis: the work copy and the band levels per analysis frame.
#include "audio/engines/beat_detector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/base/progress.h"
#include "audio/dsp/fft.h"
#include "audio/dsp/highpass.h"
#include "audio/dsp/kernels.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

// The work copy is made this many source frames at a time.
constexpr int CopyPieceFrames = 4096;
constexpr int ResampleQuality = 2;
constexpr int BeatFFTOrder = 7;  // 2^7 = BeatWindowSize points
static_assert(1 << BeatFFTOrder == BeatWindowSize);

// Four passes of a two-pole high-pass take the rumble and the DC out of the work copy, so that the
// low band sees the body of a kick rather than its offset.
constexpr int HighPassPasses = 4;
constexpr float HighPassCoef = 9.134e-5f;
constexpr float HighPassDamp = 0.96f;

// Bins of a BeatWindowSize-point transform at the analysis rate: bin i is i x 344.53 Hz.
constexpr int LowFirstBin = 1;
constexpr int LowBins = 5;                                  // 1 .. 5
constexpr int HighBins = BeatWindowSize / 2 - 1 - LowBins;  // 6 .. 63
constexpr int MeasuredBins = LowBins + HighBins;

// The levels of the two bands from a packed spectrum: the root of the mean power of their bins, each
// bin's magnitude scaled by the window's gain first. Power is room for MeasuredBins values.
TBDBands BandLevels(const float* spectrum, float* power) {
  const TSigPrimsProcs& sig = SigPrimsProcs;
  // The packed spectrum holds bin i's real and imaginary parts at 2i - 1 and 2i.
  sig.ippsMagnitude_32fc(reinterpret_cast<const SigComplex32*>(spectrum + 2 * LowFirstBin - 1), power,
                         MeasuredBins);
  // Scaling and squaring in one loop: a primitive each would cost more in calls than in work.
  for (int i = 0; i < MeasuredBins; ++i) {
    const float magnitude = power[i] * BeatWindowNorm;
    power[i] = magnitude * magnitude;
  }
  float low = 0.0f;
  float high = 0.0f;
  sig.ippsSum_32f(power, LowBins, &low, SigHintAccurate);
  sig.ippsSum_32f(power + LowBins, HighBins, &high, SigHintAccurate);
  return {std::sqrt(low / LowBins), std::sqrt(high / HighBins)};
}

}  // namespace

TBeatDetector::TBeatDetector() = default;

TBeatDetector::~TBeatDetector() { Clear(); }

void TBeatDetector::Clear() {
  Source = nullptr;
  Work.FreeData();
  Slices.clear();
  Strength.clear();
  Bands.clear();
  FrameCount = 0;
}

void TBeatDetector::Analyse(TWAVSample& Sample) {
  Clear();
  Source = &Sample;
  if (Sample.Length() == 0) return;
  DoProgress(this, 0, 0);
  try {
    // A sample without a rate is taken to be at the analysis rate.
    const int rate = Sample.SampleRate() > 0 ? Sample.SampleRate() : AnalysisRate;
    RateRatio = static_cast<float>(rate) / AnalysisRate;

    MakeWorkCopy(Sample);
    Work.SetSampleRate(rate, 0);
    Work.SetSampleRate(AnalysisRate, ResampleQuality);

    std::array<THighPass2, HighPassPasses> passes;
    passes.fill({.Coef = HighPassCoef, .Damp = HighPassDamp});
    float* values = Work.WritableValues<float>().data();
    RunHighPassChain(passes, values, values, Work.Length());
    MeasureBands();
  } catch (...) {
    Clear();
    throw;
  }
}

void TBeatDetector::MakeWorkCopy(const TWAVSample& Sample) {
  // The frames of a piece as floats: the source's own values, or Piece converted from 16 bits.
  const int chans = Sample.NumChans();
  std::vector<float> piece(static_cast<std::size_t>(CopyPieceFrames) * chans);
  const auto floats = [&](int first, int count) -> const float* {
    const std::size_t at = static_cast<std::size_t>(first) * chans;
    if (Sample.Format() == sfFloat32) return Sample.Values<float>().data() + at;
    Int16ToFloatScaled(Sample.Values<std::int16_t>().data() + at, piece.data(), count * chans,
                       Int16ToFloatGain);
    return piece.data();
  };
  const int length = Sample.Length();
  const auto forEachPiece = [&](auto&& body) {
    for (int first = 0; first < length; first += CopyPieceFrames) {
      const int count = std::min(CopyPieceFrames, length - first);
      body(first, count, floats(first, count));
    }
  };

  float peak = 0.0f;
  forEachPiece([&](int, int count, const float* values) {
    float piecePeak = 0.0f;
    MaxAbs(values, count * chans, piecePeak);
    peak = MaxOfPositive(peak, piecePeak);
  });
  PeakLevel = peak;

  Work.FreeData();
  Work.SetFormat(1, sfFloat32);
  if (!Work.SetLength(length, false)) throw EOutOfMemory();
  float* out = Work.WritableValues<float>().data();
  forEachPiece([&](int first, int count, const float* values) {
    if (peak > 0.0f) {
      BlockProcs.ScaleCopy(values, piece.data(), count * chans, 1.0f / peak);
      values = piece.data();
    }
    if (chans == 2) {
      BlockProcs.StereoToMonoScaled(values, out + first, count, 0.5f);
    } else {
      std::copy_n(values, count, out + first);
    }
  });
}

void TBeatDetector::MeasureBands() {
  TFFT fft;
  fft.Init(BeatFFTOrder, FFTSingle, SigHintFast, FFTNoDivByAny);
  fft.AllocWorkBuffer();
  const TFFTBuffer frame = fft.AllocBuffer();
  if (!fft.HasSpec() || !frame) throw EOutOfMemory();

  // Every frame reads BeatWindowSize values from its start; the last ones reach past the work copy's
  // end, where they read zeros (the copy is not grown for them: that would move all of it).
  const int length = Work.Length();
  const std::int64_t frames =
      (static_cast<std::int64_t>(length) + BeatWindowSize + AnalysisHop - 1) / AnalysisHop;
  if ((frames - 1) * AnalysisHop + BeatWindowSize > MarkerEnd) throw EOutOfMemory();
  FrameCount = static_cast<int>(frames);
  Bands.assign(FrameCount, TBDBands{});

  const float* work = Work.Values<float>().data();
  float* x = frame.Singles().data();
  float power[MeasuredBins];
  const TSigPrimsProcs& sig = SigPrimsProcs;
  for (int j = 0; j < FrameCount; ++j) {
    DoProgress(this, j, FrameCount - 1);
    const int first = j * AnalysisHop;
    const int count = std::clamp(length - first, 0, BeatWindowSize);
    if (count > 0) sig.ippsMul_32f(work + first, BeatWindow.data(), x, count);
    if (count < BeatWindowSize) sig.ippsZero_32f(x + count, BeatWindowSize - count);
    fft.Forward(x, x);
    Bands[j] = BandLevels(x, power);
  }
  Work.FreeData();
}

}  // namespace orv
