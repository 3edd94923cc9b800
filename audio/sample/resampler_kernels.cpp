// The interpolation routines: linear, the six-point fifth-order Hermite polynomial and the windowed
// sinc, each for mono and stereo frames of 16-bit or float values. 16-bit values are read as integers
// and the result scaled by 2^-15. The sinc routine computes four taps a vector with SSE2: per frame a
// few sines and cosines of the fraction, per tap the angle sums against the tables and one division.
#include "audio/sample/resampler_kernels.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orv {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double HalfPi = Pi / 2;
// The largest float below 1: a fraction that rounds up to 1 would put a tap on a zero of its
// denominator.
constexpr float BelowOne = 0x1.fffffep-1f;

// ---- Sine and cosine for the per-frame coefficients, to about double precision ------------------

// |x| <= pi / 2: Taylor series to x^15 and x^16, error below 1e-11.
double SinSmall(double x) {
  const double x2 = x * x;
  double sum = -1.0 / 1307674368000.0;  // -1/15!
  for (const double c :
       {1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0, -1.0 / 5040.0, 1.0 / 120.0, -1.0 / 6.0, 1.0})
    sum = sum * x2 + c;
  return sum * x;
}

double CosSmall(double x) {
  const double x2 = x * x;
  double sum = 1.0 / 20922789888000.0;  // 1/16!
  for (const double c : {-1.0 / 87178291200.0, 1.0 / 479001600.0, -1.0 / 3628800.0, 1.0 / 40320.0,
                         -1.0 / 720.0, 1.0 / 24.0, -0.5, 1.0})
    sum = sum * x2 + c;
  return sum;
}

// |x| <= pi.
void SinCos(double x, double& s, double& c) {
  if (x > HalfPi) {
    s = SinSmall(Pi - x), c = -CosSmall(Pi - x);
  } else if (x < -HalfPi) {
    s = SinSmall(-Pi - x), c = -CosSmall(-Pi - x);
  } else {
    s = SinSmall(x), c = CosSmall(x);
  }
}

// ---- Loading frames -----------------------------------------------------------------------------

template <class T, int Chans>
struct Frames {
  static constexpr float Gain = sizeof(T) == 2 ? Int16ToFloatGain : 1.0f;
  static float Value(const std::byte* frame, int k, int chan) {
    return static_cast<float>(reinterpret_cast<const T*>(frame)[k * Chans + chan]);
  }
};

// Four frames from frame t on: mono values in one vector, stereo frames as (L0 R0 L1 R1) (L2 R2 L3 R3).
inline __m128 LoadMono(const float* p) { return _mm_loadu_ps(p); }
inline __m128 LoadMono(const std::int16_t* p) {
  const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  return _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
}
inline void LoadStereo(const float* p, __m128& lo, __m128& hi) {
  lo = _mm_loadu_ps(p);
  hi = _mm_loadu_ps(p + 4);
}
inline void LoadStereo(const std::int16_t* p, __m128& lo, __m128& hi) {
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  lo = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16));
  hi = _mm_cvtepi32_ps(_mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16));
}

// ---- Linear and polynomial ----------------------------------------------------------------------

template <class T, int Chans>
void LinearProc(const TResampleKernel&, const std::byte* const* frames, const double* fractions, float* dest,
                int count) {
  using F = Frames<T, Chans>;
  for (int i = 0; i < count; ++i) {
    const float f = static_cast<float>(fractions[i]);
    for (int c = 0; c < Chans; ++c) {
      const float y0 = F::Value(frames[i], 0, c), y1 = F::Value(frames[i], 1, c);
      dest[i * Chans + c] = (y0 + (y1 - y0) * f) * F::Gain;
    }
  }
}

// The centred six-point fifth-order Hermite form: coefficient k from the outer, middle and inner odd
// and even pair sums.
struct HermiteRow {
  float Outer, Middle, Inner;
};
constexpr std::array<HermiteRow, 6> HermiteRows = {{
    {3.0f / 256, -25.0f / 256, 75.0f / 128},  // c0, even
    {-3.0f / 128, 61.0f / 384, -87.0f / 64},  // c1, odd
    {-5.0f / 96, 13.0f / 32, -17.0f / 48},    // c2, even
    {5.0f / 48, -11.0f / 16, 37.0f / 24},     // c3, odd
    {1.0f / 48, -1.0f / 16, 1.0f / 24},       // c4, even
    {-1.0f / 24, 5.0f / 24, -5.0f / 12},      // c5, odd
}};

template <class T, int Chans>
void HermiteProc(const TResampleKernel&, const std::byte* const* frames, const double* fractions, float* dest,
                 int count) {
  using F = Frames<T, Chans>;
  for (int i = 0; i < count; ++i) {
    const float z = static_cast<float>(fractions[i]) - 0.5f;
    for (int c = 0; c < Chans; ++c) {
      const auto y = [&](int k) { return F::Value(frames[i], k, c); };
      const float odd[3] = {y(-2) - y(3), y(-1) - y(2), y(0) - y(1)};
      const float even[3] = {y(-2) + y(3), y(-1) + y(2), y(0) + y(1)};
      float value = 0.0f;
      for (int k = 5; k >= 0; --k) {
        const float* pairs = k % 2 == 0 ? even : odd;
        const HermiteRow& row = HermiteRows[k];
        value = value * z + (row.Outer * pairs[0] + row.Middle * pairs[1] + row.Inner * pairs[2]);
      }
      dest[i * Chans + c] = value * F::Gain;
    }
  }
}

// ---- Windowed sinc ------------------------------------------------------------------------------

// The weights of four taps from table entry t: (window x sine) / (f - j). At full band the sine is
// (-1)^j sin(pi f), folded into the tables' signs and applied after the sum.
struct SincFrame {
  __m128 F, WinCos, WinSin;   // f, cos(2wf), sin(2wf)
  __m128 LeftSin, LeftCos;    // sin(cf), cos(cf)
  __m128 RightSin, RightCos;  // sin(c(f - 1)), cos(c(f - 1))
  float Scale;                // what the sum is multiplied by
};

template <bool FullBand>
inline __m128 Weights(const TResampleTables& tables, const SincFrame& frame, int t, bool right) {
  const __m128 den = _mm_sub_ps(frame.F, _mm_loadu_ps(&tables.Index[t]));
  if constexpr (FullBand) {
    const __m128 num = _mm_add_ps(_mm_loadu_ps(&tables.BandHalf[t]),
                                  _mm_add_ps(_mm_mul_ps(frame.WinCos, _mm_loadu_ps(&tables.BandCos[t])),
                                             _mm_mul_ps(frame.WinSin, _mm_loadu_ps(&tables.BandSin[t]))));
    return _mm_div_ps(num, den);
  } else {
    const __m128 window =
        _mm_add_ps(_mm_loadu_ps(&tables.WindowHalf[t]),
                   _mm_add_ps(_mm_mul_ps(frame.WinCos, _mm_loadu_ps(&tables.WindowCos[t])),
                              _mm_mul_ps(frame.WinSin, _mm_loadu_ps(&tables.WindowSin[t]))));
    const __m128 s = right ? frame.RightSin : frame.LeftSin;
    const __m128 c = right ? frame.RightCos : frame.LeftCos;
    const __m128 sine = _mm_sub_ps(_mm_mul_ps(s, _mm_loadu_ps(&tables.CutoffCos[t])),
                                   _mm_mul_ps(c, _mm_loadu_ps(&tables.CutoffSin[t])));
    return _mm_div_ps(_mm_mul_ps(window, sine), den);
  }
}

template <bool FullBand, class T>
SincFrame PrepareFrame(const TResampleKernel& kernel, double fraction) {
  float f = std::clamp(static_cast<float>(fraction), SincMinFraction, BelowOne);
  if (!(f >= SincMinFraction)) f = SincMinFraction;  // NaN
  const double fd = f;
  SincFrame frame;
  frame.F = _mm_set1_ps(f);
  const double winAngle = kernel.HalfStep * fd;
  frame.WinCos = _mm_set1_ps(static_cast<float>(CosSmall(winAngle)));
  frame.WinSin = _mm_set1_ps(static_cast<float>(SinSmall(winAngle)));
  constexpr double gain = sizeof(T) == 2 ? Int16ToFloatGain : 1.0;
  if constexpr (FullBand) {
    // sin(pi f) = sin(pi (1 - f)): the nearer zero keeps its relative precision.
    frame.Scale = static_cast<float>(SinSmall(Pi * std::min(fd, 1.0 - fd)) / Pi * gain);
  } else {
    double s, c;
    SinCos(kernel.CutoffExact * fd, s, c);
    frame.LeftSin = _mm_set1_ps(static_cast<float>(s));
    frame.LeftCos = _mm_set1_ps(static_cast<float>(c));
    SinCos(kernel.CutoffExact * (fd - 1.0), s, c);
    frame.RightSin = _mm_set1_ps(static_cast<float>(s));
    frame.RightCos = _mm_set1_ps(static_cast<float>(c));
    frame.Scale = static_cast<float>(gain / Pi);
  }
  return frame;
}

// The sum runs from the outermost taps inwards on each side, so that the large central products come
// last and the small ones are not lost against them.
template <bool FullBand, class T, int Chans>
void SincProc(const TResampleKernel& kernel, const std::byte* const* frames, const double* fractions,
              float* dest, int count) {
  const TResampleTables& tables = *kernel.Tables;
  const int reach = kernel.Reach;
  for (int i = 0; i < count; ++i) {
    const SincFrame frame = PrepareFrame<FullBand, T>(kernel, fractions[i]);
    const T* first = reinterpret_cast<const T*>(frames[i]) - (reach - 1) * Chans;
    if constexpr (Chans == 1) {
      __m128 left = _mm_setzero_ps(), right = _mm_setzero_ps();
      for (int t = 0; t < reach; t += SincTapGroup)
        left = _mm_add_ps(left, _mm_mul_ps(Weights<FullBand>(tables, frame, t, false), LoadMono(first + t)));
      for (int t = 2 * reach - SincTapGroup; t >= reach; t -= SincTapGroup)
        right = _mm_add_ps(right, _mm_mul_ps(Weights<FullBand>(tables, frame, t, true), LoadMono(first + t)));
      __m128 sum = _mm_add_ps(left, right);
      sum = _mm_add_ps(sum, _mm_movehl_ps(sum, sum));
      sum = _mm_add_ss(sum, _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(1, 1, 1, 1)));
      dest[i] = _mm_cvtss_f32(sum) * frame.Scale;
    } else {
      __m128 left0 = _mm_setzero_ps(), left1 = _mm_setzero_ps();
      __m128 right0 = _mm_setzero_ps(), right1 = _mm_setzero_ps();
      __m128 lo, hi;
      for (int t = 0; t < reach; t += SincTapGroup) {
        const __m128 w = Weights<FullBand>(tables, frame, t, false);
        LoadStereo(first + 2 * t, lo, hi);
        left0 = _mm_add_ps(left0, _mm_mul_ps(_mm_unpacklo_ps(w, w), lo));
        left1 = _mm_add_ps(left1, _mm_mul_ps(_mm_unpackhi_ps(w, w), hi));
      }
      for (int t = 2 * reach - SincTapGroup; t >= reach; t -= SincTapGroup) {
        const __m128 w = Weights<FullBand>(tables, frame, t, true);
        LoadStereo(first + 2 * t, lo, hi);
        right0 = _mm_add_ps(right0, _mm_mul_ps(_mm_unpacklo_ps(w, w), lo));
        right1 = _mm_add_ps(right1, _mm_mul_ps(_mm_unpackhi_ps(w, w), hi));
      }
      __m128 sum = _mm_add_ps(_mm_add_ps(left0, left1), _mm_add_ps(right0, right1));
      sum = _mm_mul_ps(_mm_add_ps(sum, _mm_movehl_ps(sum, sum)), _mm_set1_ps(frame.Scale));
      _mm_storel_pi(reinterpret_cast<__m64*>(dest + 2 * i), sum);
    }
  }
}

template <class T, int Chans>
void SincAnyProc(const TResampleKernel& kernel, const std::byte* const* frames, const double* fractions,
                 float* dest, int count) {
  if (kernel.FullBand) {
    SincProc<true, T, Chans>(kernel, frames, fractions, dest, count);
  } else {
    SincProc<false, T, Chans>(kernel, frames, fractions, dest, count);
  }
}

// By min(quality, 3) - 1, channels - 1 and format.
constexpr TResampleProc Procs[3][2][2] = {
    {{LinearProc<std::int16_t, 1>, LinearProc<float, 1>},
     {LinearProc<std::int16_t, 2>, LinearProc<float, 2>}},
    {{HermiteProc<std::int16_t, 1>, HermiteProc<float, 1>},
     {HermiteProc<std::int16_t, 2>, HermiteProc<float, 2>}},
    {{SincAnyProc<std::int16_t, 1>, SincAnyProc<float, 1>},
     {SincAnyProc<std::int16_t, 2>, SincAnyProc<float, 2>}},
};

// cos(a m) and sin(a m) for m = 0 .. count - 1, by rotating in double precision.
template <class Store>
void Rotations(double a, int count, Store&& store) {
  const double ca = std::cos(a), sa = std::sin(a);
  double c = 1.0, s = 0.0;
  for (int m = 0; m < count; ++m) {
    store(m, c, s);
    const double next = c * ca - s * sa;
    s = s * ca + c * sa;
    c = next;
  }
}

}  // namespace

TResampleTables::TResampleTables()
    : Index(std::make_unique<float[]>(SincMaxTaps)),
      BandHalf(std::make_unique<float[]>(SincMaxTaps)),
      BandCos(std::make_unique<float[]>(SincMaxTaps)),
      BandSin(std::make_unique<float[]>(SincMaxTaps)),
      WindowHalf(std::make_unique<float[]>(SincMaxTaps)),
      WindowCos(std::make_unique<float[]>(SincMaxTaps)),
      WindowSin(std::make_unique<float[]>(SincMaxTaps)),
      CutoffCos(std::make_unique<float[]>(SincMaxTaps)),
      CutoffSin(std::make_unique<float[]>(SincMaxTaps)) {}

TResampleProc SelectResampleProc(int quality, int channels, TSampleFormat format) {
  return Procs[std::clamp(quality, 1, 3) - 1][channels == 2 ? 1 : 0][format == sfFloat32 ? 1 : 0];
}

void BuildWindowTables(TResampleTables& tables, int halfWidth, int reach) {
  const int taps = 2 * reach;
  for (int t = 0; t < taps; ++t) {
    const int j = t - reach + 1;
    tables.Index[t] = static_cast<float>(j);
    tables.WindowHalf[t] = tables.WindowCos[t] = tables.WindowSin[t] = 0.0f;
    tables.BandHalf[t] = tables.BandCos[t] = tables.BandSin[t] = 0.0f;
  }
  // cos(2wj) and sin(2wj), w = pi / (2 halfWidth), over the taps that have weight: -h + 1 .. h.
  Rotations(Pi / halfWidth, halfWidth + 1, [&](int m, double c, double s) {
    for (const int j : {m, -m}) {
      if (j <= -halfWidth || j > halfWidth) continue;
      const int t = j + reach - 1;
      const double sign = (j & 1) ? -1.0 : 1.0;
      const double sj = j < 0 ? -s : s;
      tables.WindowHalf[t] = 0.5f;
      tables.WindowCos[t] = static_cast<float>(0.5 * c);
      tables.WindowSin[t] = static_cast<float>(0.5 * sj);
      tables.BandHalf[t] = static_cast<float>(0.5 * sign);
      tables.BandCos[t] = static_cast<float>(0.5 * c * sign);
      tables.BandSin[t] = static_cast<float>(0.5 * sj * sign);
    }
  });
}

void BuildCutoffTables(TResampleTables& tables, double cutoff, int reach) {
  // Left of the centre (t < reach) j' = j = t - reach + 1 runs -reach + 1 .. 0; right of it j' = j - 1
  // runs 0 .. reach - 1.
  Rotations(cutoff, reach, [&](int m, double c, double s) {
    tables.CutoffCos[reach - 1 - m] = static_cast<float>(c);
    tables.CutoffSin[reach - 1 - m] = static_cast<float>(-s);
    tables.CutoffCos[reach + m] = static_cast<float>(c);
    tables.CutoffSin[reach + m] = static_cast<float>(s);
  });
}

}  // namespace orv
