// The resampler's interpolation routines and the per-width and per-cutoff tables of its sinc kernels.
// A routine turns a block of frame addresses and fractions into output frames; it allocates nothing.
// The tables belong to one resampler and change only when its speed or width does.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "audio/sample/wav_sample.h"

namespace orv {

// Taps the sinc routines compute at once; their reach around the frame p is rounded up to it.
inline constexpr int SincTapGroup = 4;
// The table entries for the widest kernel: 2 x 512 taps.
inline constexpr int SincMaxTaps = 2 * 512;
// A fraction below this is raised to it, so that the centre tap never divides 0 by 0.
inline constexpr float SincMinFraction = 1e-25f;

// One table per tap coefficient, indexed by t = j + Reach - 1 for the tap on frame p + j,
// j = -Reach + 1 .. Reach; w is the window step pi / (2 HalfWidth), c the cutoff. Taps beyond the
// half-width have zero weight. The window cos^2(w(f - j)) = 1/2 + cos(2w(f - j)) / 2 is summed from
// 1/2, cos(2wj) / 2 and sin(2wj) / 2 with the fraction's cos(2wf) and sin(2wf).
struct TResampleTables {
  TResampleTables();
  // j as a float: the denominators are f - j.
  std::unique_ptr<float[]> Index;
  // Full band (cutoff pi), where sin(pi(f - j)) = (-1)^j sin(pi f): the window's terms times (-1)^j.
  std::unique_ptr<float[]> BandHalf, BandCos, BandSin;
  // Below full band: the window's terms, and cos(cj') and sin(cj') for the numerator sin(c(f - j)),
  // with j' = j left of the centre and j - 1 right of it, so that the two taps next to the position
  // lose nothing to cancellation.
  std::unique_ptr<float[]> WindowHalf, WindowCos, WindowSin;
  std::unique_ptr<float[]> CutoffCos, CutoffSin;
};

// What a routine reads besides the frames.
struct TResampleKernel {
  int HalfWidth = 1;
  int Reach = 1;             // frames read before and after p: p - Reach + 1 .. p + Reach
  bool FullBand = true;      // cutoff pi: the sinc's sine factors out of the sum
  double HalfStep = 0.0;     // 2 x WindowStep = pi / HalfWidth
  double CutoffExact = 0.0;  // the cutoff in double precision
  const TResampleTables* Tables = nullptr;
};

// Frames[i] addresses frame p of output frame i (in the data or in an edge buffer whose frames around
// it were assembled), Fractions[i] its fraction 0 <= f <= 1. Writes Count frames of the source's
// channel count to Dest.
using TResampleProc = void (*)(const TResampleKernel& kernel, const std::byte* const* frames,
                               const double* fractions, float* dest, int count);

// The routine for quality 1..6 (linear, polynomial or sinc), 1 or 2 channels and a 16-bit or float
// format.
TResampleProc SelectResampleProc(int quality, int channels, TSampleFormat format);

// Fills the window and index tables for a half-width and a reach.
void BuildWindowTables(TResampleTables& tables, int halfWidth, int reach);
// Fills the cutoff tables for a cutoff below pi.
void BuildCutoffTables(TResampleTables& tables, double cutoff, int reach);

}  // namespace orv
