// The inner loops over blocks of 32-bit float samples (full scale 1.0; a stereo frame is left then
// right). `BlockProcs` holds the loops that have a variant per instruction set: it starts as the x87
// variants, so it is callable from the first instruction, and `InitBlockProcs` switches it once at
// start-up, before the audio thread runs, to the fastest ones the processor has. After that any thread
// may call through it. The single-form routines below it are plain functions.
//
// Every routine runs on the audio thread's budget: none allocates (but AllocPlanar), locks or calls.
// A frames or count argument of 0 or less writes nothing. Buffers need not be aligned; where a source
// may be its destination the entry says so.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/dsp/stereo_matrix.h"
#include "platform/os/cpu.h"

namespace orv {

struct TBlockProcs {
  // Dst.L += Src.L x volL; Dst.R += Src.R x volR.
  void (*MixAddStereo)(const float* src, float* dst, int frames, float volL, float volR);
  // As MixAddStereo with the gains volL + k x stepL and volR + k x stepR for frame k.
  void (*MixAddStereoRamp)(const float* src, float* dst, int frames, float volL, float volR, float stepL,
                           float stepR);
  // From a mono source: Dst.L += Src[k] x volL; Dst.R += Src[k] x volR.
  void (*MixAddMonoToStereo)(const float* src, float* dst, int frames, float volL, float volR);
  // As MixAddMonoToStereo with the gains growing by the steps after each frame.
  void (*MixAddMonoToStereoRamp)(const float* src, float* dst, int frames, float volL, float volR,
                                 float stepL, float stepR);
  // Dst[i] += Src[i] x gain.
  void (*MixAddMono)(const float* src, float* dst, int count, float gain);
  // Dst[i] := Src[i] x gain; src may be dst.
  void (*ScaleCopy)(const float* src, float* dst, int count, float gain);
  // Dst[i] := Src[i] x (gain + i x step); src may be dst.
  void (*ScaleCopyRamp)(const float* src, float* dst, int count, float gain, float step);
  // Both values of each frame times gain; src may be dst.
  void (*ScaleCopyStereo)(const float* src, float* dst, int frames, float gain);
  // Both values of frame k times gain + k x step; src may be dst.
  void (*ScaleCopyStereoRamp)(const float* src, float* dst, int frames, float gain, float step);
  // Dst[k] := (Src.L + Src.R) x gain, from stereo to mono.
  void (*StereoToMonoScaled)(const float* src, float* dst, int frames, float gain);
  // peakL and peakR := the largest magnitude of each channel over the frames (0 for none).
  void (*StereoPeak)(const float* src, int frames, float& peakL, float& peakR);
  // Dst := (L x m[0] + R x m[4], R x m[1] + L x m[5]) per frame; src may be dst. When any step of m is
  // set (by bit pattern, so -0.0 counts) the gains ramp by them after each frame and the result is
  // true; m itself is not changed. Without steps and cross gains the cross terms are left out, and
  // with src = dst and unity direct gains nothing is written.
  bool (*MatrixStereo)(const float* src, float* dst, int frames, const TStereoMatrix& m);
  // As MatrixStereo, but adds into Dst, and writes in every case.
  bool (*MatrixMixStereo)(const float* src, float* dst, int frames, const TStereoMatrix& m);
  // Every value whose magnitude exceeds that of limit gets that magnitude, its sign kept.
  void (*ClampStereo)(float* buf, int frames, float limit);
};

// The table every caller calls through.
extern constinit TBlockProcs BlockProcs;

// The table a processor with these features gets: every entry starts as its x87 variant, then
// 3DNow!, SSE and SSE2, in this order, each overwrite the entries they have a variant for.
TBlockProcs BlockProcsFor(const TCpuFeatures& features);

// Fills BlockProcs for this processor. Called once at start-up, after the signal constants.
void InitBlockProcs();

// Dst.L += Src.L; Dst.R += Src.R.
void AddStereo(const float* src, float* dst, int frames);
// Dst.L := Src.L x gains[k]; Dst.R := Src.R x gains[k].
void ScaleStereoByGains(const float* src, float* dst, const float* gains, int frames);

// peak := the largest magnitude of count values (0 for none). Magnitudes here and in the clamps are
// compared as bit patterns with the sign cleared, which orders like the floats and keeps off the FPU.
void MaxAbs(const float* buf, int count, float& peak);
// The render's output meter: the same routine as MaxAbs.
inline constexpr auto& BufferPeak = MaxAbs;

// The larger of two values without the sign bit, compared as raw patterns; wrong for negative ones.
inline float MaxOfPositive(float a, float b) {
  return std::bit_cast<std::int32_t>(a) > std::bit_cast<std::int32_t>(b) ? a : b;
}

// As ClampStereo over count single values.
void ClampBuffer(float* buf, int count, float limit);

// Dst[i] := Src[i] x gain rounded to the nearest integer, ties to even. The caller keeps the products
// within -32768 .. 32767.
void FloatToInt16Scaled(const float* src, std::int16_t* dst, int count, float gain);
// Dst[i] := Src[i] x gain.
void Int16ToFloatScaled(const std::int16_t* src, float* dst, int count, float gain);

// buf holds frames mono values at its start and room for frames stereo frames; spreads each value to
// both channels of its frame, from the last frame backwards.
void MonoToStereoInPlace(float* buf, int frames);

// Two channels of the same length in one zeroed heap block: [0] is its first half (left), [1] its
// second half (right). Owned by one thread at a time.
class TPlanarPair {
 public:
  TPlanarPair() = default;
  float* operator[](std::size_t channel) const { return halves_[channel]; }
  int Frames() const { return frames_; }

 private:
  friend TPlanarPair AllocPlanar(int frames);
  std::unique_ptr<float[]> block_;
  std::array<float*, 2> halves_{};
  int frames_ = 0;
};

// A zeroed pair of frames values per channel; none for frames of 0 or less. Throws std::bad_alloc
// when the block cannot be had.
TPlanarPair AllocPlanar(int frames);
// Frees the pair's block before the pair ends and leaves it empty.
void FreePlanar(TPlanarPair& pair);

// pair[0][k] := Src[2k] x gain; pair[1][k] := Src[2k + 1] x gain.
void Int16StereoToPlanar(const std::int16_t* src, const TPlanarPair& pair, int frames, float gain);
// pair[0][k] := Src[2k]; pair[1][k] := Src[2k + 1].
void InterleavedToPlanar(const float* src, const TPlanarPair& pair, int frames);
// Dst[2k] := pair[0][k]; Dst[2k + 1] := pair[1][k].
void PlanarToInterleaved(float* dst, const TPlanarPair& pair, int frames);

}  // namespace orv
