// The single-form block routines: stereo addition, per-frame gains, peaks, clamping, 16-bit
// conversion, mono-to-stereo spreading and the planar pair.
#include <emmintrin.h>

#include <cstddef>

#include "audio/dsp/kernel_bodies.h"
#include "audio/dsp/kernels.h"

namespace orv {

void AddStereo(const float* src, float* dst, int frames) {
  for (int i = 0; i < 2 * frames; ++i) dst[i] += src[i];
}

void ScaleStereoByGains(const float* src, float* dst, const float* gains, int frames) {
  for (int k = 0; k < frames; ++k) {
    dst[2 * k] = src[2 * k] * gains[k];
    dst[2 * k + 1] = src[2 * k + 1] * gains[k];
  }
}

void MaxAbs(const float* buf, int count, float& peak) {
  const std::int32_t pattern = count > 0 ? kernels::PeakPatterns<kernels::IntLane>(buf, count) : 0;
  peak = std::bit_cast<float>(pattern);
}

void ClampBuffer(float* buf, int count, float limit) {
  kernels::ClampValues<kernels::IntLane>(buf, count, limit);
}

void FloatToInt16Scaled(const float* src, std::int16_t* dst, int count, float gain) {
  // The product of two floats is exact in a double, so it is rounded once, under the current mode.
  for (int i = 0; i < count; ++i) {
    dst[i] = static_cast<std::int16_t>(_mm_cvtsd_si32(_mm_set_sd(static_cast<double>(src[i]) * gain)));
  }
}

void Int16ToFloatScaled(const std::int16_t* src, float* dst, int count, float gain) {
  for (int i = 0; i < count; ++i) dst[i] = src[i] * gain;
}

void MonoToStereoInPlace(float* buf, int frames) {
  // Backwards, a value is read before any frame written so far could reach it.
  for (int k = frames - 1; k >= 0; --k) {
    const float value = buf[k];
    buf[2 * k] = value;
    buf[2 * k + 1] = value;
  }
}

TPlanarPair AllocPlanar(int frames) {
  TPlanarPair pair;
  if (frames <= 0) return pair;
  const std::size_t perChannel = static_cast<std::size_t>(frames);
  pair.block_ = std::make_unique<float[]>(2 * perChannel);
  pair.halves_ = {pair.block_.get(), pair.block_.get() + perChannel};
  pair.frames_ = frames;
  return pair;
}

void FreePlanar(TPlanarPair& pair) { pair = TPlanarPair(); }

void Int16StereoToPlanar(const std::int16_t* src, const TPlanarPair& pair, int frames, float gain) {
  float* left = pair[0];
  float* right = pair[1];
  for (int k = 0; k < frames; ++k) {
    left[k] = src[2 * k] * gain;
    right[k] = src[2 * k + 1] * gain;
  }
}

void InterleavedToPlanar(const float* src, const TPlanarPair& pair, int frames) {
  float* left = pair[0];
  float* right = pair[1];
  for (int k = 0; k < frames; ++k) {
    left[k] = src[2 * k];
    right[k] = src[2 * k + 1];
  }
}

void PlanarToInterleaved(float* dst, const TPlanarPair& pair, int frames) {
  const float* left = pair[0];
  const float* right = pair[1];
  for (int k = 0; k < frames; ++k) {
    dst[2 * k] = left[k];
    dst[2 * k + 1] = right[k];
  }
}

}  // namespace orv
