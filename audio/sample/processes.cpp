// The processes that change levels: DC centring, normalizing, gain, envelopes, the stereo matrix,
// fades, the edge declick and generated noise. All of them work in float.
#include <algorithm>
#include <array>

#include "audio/base/clock_seed.h"
#include "audio/dsp/declick.h"
#include "audio/dsp/kernels.h"
#include "audio/dsp/smoother.h"
#include "audio/sample/process_range.h"
#include "audio/sample/wav_sample.h"
#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

// Each process edits frames first to last of the interleaved values in place: it cuts the range,
// gets the values as float, computes over them and calls Changed() once values were altered. When
// the range helper returns false, the method leaves before touching a value and without calling
// Changed(). ApplyMatrix does the cut and the conversion as separate steps, because it may need a
// second channel. Plain scaling runs piece by piece through the block kernels, while work that
// depends on the channel picks values by frame and channel.
constexpr int NoiseChunk = 1024;
constexpr float NoiseMean = 0.0f;
constexpr float NoiseStdDev = 1.0f;
constexpr float UniformLow = -1.0f;
constexpr float UniformHigh = 1.0f;

}  // namespace

void TWAVSample::Center(int first, int last) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return;
  const std::span<float> values = RangeValues<float>(*this, range);
  const int chans = NumChans_;
  // The sums are double because adding a long run of floats in float would round away a small
  // offset. The values start at a frame's first channel, so i % chans is the channel, and two
  // slots cover mono and stereo.
  std::array<double, 2> sums{};
  for (std::size_t i = 0; i < values.size(); ++i) sums[i % chans] += values[i];
  std::array<float, 2> means{};
  for (int c = 0; c < chans; ++c) means[c] = static_cast<float>(sums[c] / range.Frames());
  for (std::size_t i = 0; i < values.size(); ++i) values[i] -= means[i % chans];
  Changed();
}

float TWAVSample::Normalize(int first, int last, float level, bool onlyIfAbove) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return 0.0f;
  const std::span<float> values = RangeValues<float>(*this, range);
  float peak = 0.0f;
  ForEachPiece(values, [&peak](float* piece, int count) {
    float piecePeak = 0.0f;
    MaxAbs(piece, count, piecePeak);
    peak = MaxOfPositive(peak, piecePeak);
  });
  // A silent range has peak 0 and must not reach the division. With peak 0.5 and level 1 the gain
  // is 2, but with onlyIfAbove set the values stay, as 0.5 is not above 1. The peak returned is
  // the one measured before scaling.
  if (peak > 0.0f && (!onlyIfAbove || peak > level)) {
    const float gain = level / peak;
    ForEachPiece(values,
                 [gain](float* piece, int count) { BlockProcs.ScaleCopy(piece, piece, count, gain); });
    Changed();
  }
  return peak;
}

void TWAVSample::Amplify(int first, int last, float gain) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return;
  ForEachPiece(RangeValues<float>(*this, range),
               [gain](float* piece, int count) { BlockProcs.ScaleCopy(piece, piece, count, gain); });
  Changed();
}

void TWAVSample::ApplyEnvelope(int first, int last, std::span<const float> gains) {
  // Frame First + k takes Gains[k]: frames cut away before the data skip their gains, and frames
  // without a gain are left alone.
  const std::int64_t end = std::min<std::int64_t>(
      last, static_cast<std::int64_t>(first) + static_cast<std::int64_t>(gains.size()) - 1);
  TProcessRange range;
  // With first 100, last 200 and 50 gains, end is 149. With no gains it is 99, and the maximum
  // keeps a lower end from going below first - 1, which stands for an empty range.
  if (!BeginFloatProcess(*this, first, static_cast<int>(std::max<std::int64_t>(end, first - 1)), range))
    return;
  // If first is -10 and the cut range starts at frame 0, the gains are read from index 10.
  const float* g = gains.data() + (range.First - static_cast<std::int64_t>(first));
  float* frames = RangeValues<float>(*this, range).data();
  if (NumChans_ == 1) {
    SigPrimsProcs.ippsMul_32f_I(g, frames, range.Frames());
  } else {
    ScaleStereoByGains(frames, frames, g, range.Frames());
  }
  Changed();
}

void TWAVSample::ApplyMatrix(int first, int last, const TStereoMatrix& matrix) {
  TProcessRange range;
  // The range counts frames, not values, so it still holds after the conversion below changes the
  // channel count. The value pointer has to be taken after that conversion.
  if (!CutProcessRange(*this, first, last, range)) return;
  MakeWritable();
  // A matrix that mixes or pans needs two channels; a plain gain works on what there is.
  const bool plain = IsPlainStereoMatrix(matrix);
  ConvertFormat(plain ? NumChans_ : 2, sfFloat32, false, false);
  float* values = RangeValues<float>(*this, range).data();
  if (NumChans_ == 1) {
    SigPrimsProcs.ippsMulC_32f_I(matrix[0], values, range.Frames());
  } else {
    BlockProcs.MatrixStereo(values, values, range.Frames(), matrix);
  }
  Changed();
}

void TWAVSample::Fade(int first, int last, float startGain, float endGain, int mode, double ratio) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return;
  const int time = range.Last - range.First;
  TSmoother smoother;
  InitSmoother(smoother, mode, time, ratio);
  TSmootherState state;
  ResetSmoother(state, 0.0);
  const int chans = NumChans_;
  float* values = RangeValues<float>(*this, range).data();
  const double span = static_cast<double>(endGain) - startGain;
  for (int k = 0; k <= time; ++k) {
    const double s = SmoothValue(smoother, state, 1.0);
    // The ramp ends on the end gain: a single frame takes it, and the last frame does not overshoot it.
    const double t = time > 0 ? std::min(static_cast<double>(k + 1) / time, 1.0) : 1.0;
    // The smoother's progress s is blended with the linear t, so the gain arrives at endGain even
    // if s has not reached 1. With time 4, t runs 0.25, 0.5, 0.75, 1, 1; fading from 0 to 1 with s
    // at 0.2 on the first frame gives 0.2 * 0.75 + 0.25 = 0.4.
    const float gain = static_cast<float>((s * (1.0 - t) + t) * span + startGain);
    for (int c = 0; c < chans; ++c) values[static_cast<std::size_t>(k) * chans + c] *= gain;
  }
  Changed();
}

void TWAVSample::Declick(int first, int last, bool atEnd) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return;
  const std::span<float> values = RangeValues<float>(*this, range);
  // The edge is the first channel of the outermost frame: for 100 stereo frames declicked at the
  // end, that is value 198 of 200.
  float* edge = atEnd ? values.data() + values.size() - NumChans_ : values.data();
  DeclickEdge(edge, SampleRate_, range.Frames(), atEnd, true, NumChans_);
  Changed();
}

void TWAVSample::GenerateNoise(int first, int last, bool gaussian) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return;
  // One generator state for all channels, drawn channel after channel, so that the channels differ.
  unsigned seed = ClockSeed();
  const int chans = NumChans_;
  float* values = RangeValues<float>(*this, range).data();
  std::array<float, NoiseChunk> drawn;
  for (int c = 0; c < chans; ++c) {
    // The noise replaces the old values. 2500 frames are drawn as 1024, 1024 and 452, and the seed
    // advances through its pointer, so a later chunk continues the sequence instead of repeating
    // it.
    for (int done = 0; done < range.Frames(); done += NoiseChunk) {
      const int n = std::min(NoiseChunk, range.Frames() - done);
      if (gaussian) {
        SigPrimsProcs.ippsRandGauss_Direct_32f(drawn.data(), n, NoiseMean, NoiseStdDev, &seed);
      } else {
        SigPrimsProcs.ippsRandUniform_Direct_32f(drawn.data(), n, UniformLow, UniformHigh, &seed);
      }
      for (int k = 0; k < n; ++k) values[static_cast<std::size_t>(done + k) * chans + c] = drawn[k];
    }
  }
  Changed();
}

}  // namespace orv
