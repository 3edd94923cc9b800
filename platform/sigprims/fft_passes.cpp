// The passes of the real FFT, each written once over a lane type.
//
// Forward: the N real values, read as M = N/2 complex pairs, go through radix-4 passes of growing
// stride; the last pass (radix 4, or 2 when log2 M is odd) needs no twiddles and also splits the
// complex spectrum Z into the real one, X[k] = (E + t D) / 2 and X[M-k] = conj(E - t D) / 2,
// with E = Z[k] + conj Z[M-k], D = Z[k] - conj Z[M-k] and t = -i exp(-2 pi i k / N).
// Inverse: the same join in reverse, then the same forward passes on the conjugate spectrum;
// the conjugate of their result is the signal.
#include <algorithm>
#include <utility>

#include "platform/sigprims/fft_lanes.h"
#include "platform/sigprims/fft_plan.h"

namespace orv::sigprims {
namespace {

// A work area (see FftPlan): Quarter(j) is where quarter j starts and At(i) where the group of
// complex value i starts, for i a multiple of the lane width.
template <typename T>
struct Area {
  T* Base;
  int QuarterValues, Shift;
  T* Quarter(int j) const { return Base + j * QuarterValues; }
  T* At(int i) const { return Quarter(i >> Shift) + 2 * (i & ((1 << Shift) - 1)); }
  bool Padded() const { return QuarterValues != 2 << Shift; }
};

template <typename T>
Area<T> MakeArea(const FftPlan<T>& plan, T* base) {
  return {base, 2 * (plan.M / 4 + plan.Pad), plan.QuarterShift};
}

template <typename V>
struct Cx {
  V Re, Im;
  friend Cx operator+(Cx a, Cx b) { return {a.Re + b.Re, a.Im + b.Im}; }
  friend Cx operator-(Cx a, Cx b) { return {a.Re - b.Re, a.Im - b.Im}; }
};

template <typename V>
Cx<V> Times(Cx<V> a, V wRe, V wIm) {
  return {a.Re * wRe - a.Im * wIm, a.Re * wIm + a.Im * wRe};
}

template <typename V, typename T>
Cx<V> Load(const T* group) {
  return {V::Load(group), V::Load(group + V::Width)};
}

template <typename V, typename T>
void Store(T* group, Cx<V> v) {
  v.Re.Store(group);
  v.Im.Store(group + V::Width);
}

// Forward DFT of R = 2 or 4 points, in place.
template <typename V, int R>
void Dft(Cx<V> (&x)[R]) {
  if constexpr (R == 4) {
    const Cx<V> apc = x[0] + x[2], amc = x[0] - x[2], bpd = x[1] + x[3], bmd = x[1] - x[3];
    x[0] = apc + bpd;
    x[2] = apc - bpd;
    x[1] = {amc.Re + bmd.Im, amc.Im - bmd.Re};  // amc - i bmd
    x[3] = {amc.Re - bmd.Im, amc.Im + bmd.Re};
  } else {
    const Cx<V> difference = x[0] - x[1];
    x[0] = x[0] + x[1];
    x[1] = difference;
  }
}

// Stride 1: the M inputs come as (re, im) pairs; butterfly p writes outputs 4p .. 4p+3, so in a
// padded area each quarter of the butterflies fills one quarter.
template <typename V, typename T>
void FirstPass(const T* src, Area<T> y, int quarter, const T* const* w) {
  constexpr int W = V::Width;
  const int parts = y.Padded() ? 4 : 1;
  for (int part = 0, p = 0; part < parts; ++part) {
    T* out = y.Quarter(part);
    for (const int end = p + quarter / parts; p < end; p += W, out += 8 * W) {
      Cx<V> x[4];
      for (int j = 0; j < 4; ++j) V::LoadPairs(src + 2 * (p + j * quarter), x[j].Re, x[j].Im);
      Dft<V, 4>(x);
      for (int j = 1; j < 4; ++j) x[j] = Times(x[j], V::Load(w[2 * j - 2] + p), V::Load(w[2 * j - 1] + p));
      V::StoreColumns(out, x[0].Re, x[1].Re, x[2].Re, x[3].Re);
      V::StoreColumns(out + W, x[0].Im, x[1].Im, x[2].Im, x[3].Im);
    }
  }
}

// Radix-4 butterflies on rows of `step` values with the twiddles of one p; those of p = 0 are 1.
template <typename V, bool Unit, typename T>
[[gnu::always_inline]] inline void Butterflies(const T* const (&in)[4], T* const (&out)[4], int step,
                                               const T* w) {
  const V w1Re = V::Splat(w[0]), w1Im = V::Splat(w[1]);
  const V w2Re = V::Splat(w[2]), w2Im = V::Splat(w[3]);
  const V w3Re = V::Splat(w[4]), w3Im = V::Splat(w[5]);
  for (int q = 0; q < step; q += 2 * V::Width) {
    Cx<V> v[4];
    for (int j = 0; j < 4; ++j) v[j] = Load<V>(in[j] + q);
    Dft<V, 4>(v);
    Store(out[0] + q, v[0]);
    Store(out[1] + q, Unit ? v[1] : Times(v[1], w1Re, w1Im));
    Store(out[2] + q, Unit ? v[2] : Times(v[2], w2Re, w2Im));
    Store(out[3] + q, Unit ? v[3] : Times(v[3], w3Re, w3Im));
  }
}

template <typename V, typename T>
[[gnu::always_inline]] inline void Butterflies(const T* const (&in)[4], T* const (&out)[4], int step,
                                               const T* w, bool unit) {
  unit ? Butterflies<V, true>(in, out, step, w) : Butterflies<V, false>(in, out, step, w);
}

// Stride s >= the lane width: butterfly p reads rows of s values at p s + j M/4 and writes them
// at (4p + j) s, all with the twiddles of p. In a padded area the butterflies go by the quarters
// they write, so that the pointers only advance; the last pass before a radix-2 one has only two
// butterflies, each writing across quarters.
template <typename V, typename T>
[[gnu::always_inline]] inline void MiddlePass(Area<T> x, Area<T> y, int stride, int quarter, const T* w) {
  const int count = quarter / stride, step = 2 * stride;
  const T* in[4];
  for (int j = 0; j < 4; ++j) in[j] = x.Quarter(j);
  const auto advance = [&] {
    for (auto& row : in) row += step;
    w += FftTwiddlesPerStep;
  };
  if (count < 4 && y.Padded()) {
    for (int p = 0; p < count; ++p, advance()) {
      T* const out[4] = {y.At(stride * 4 * p), y.At(stride * (4 * p + 1)), y.At(stride * (4 * p + 2)),
                         y.At(stride * (4 * p + 3))};
      Butterflies<V>(in, out, step, w, p == 0);
    }
    return;
  }
  const int parts = y.Padded() ? 4 : 1;
  for (int part = 0; part < parts; ++part) {
    T* at = y.Quarter(part);
    for (int p = 0; p < count / parts; ++p, advance(), at += 4 * step) {
      T* const out[4] = {at, at + step, at + 2 * step, at + 3 * step};
      Butterflies<V>(in, out, step, w, part == 0 && p == 0);
    }
  }
}

// X[k] = h (E + t D) into lo and X[M-k] = h conj(E - t D) into hi, from a = Z[k] and b = Z[M-k].
template <typename V>
void SplitPair(Cx<V> a, Cx<V> b, V tRe, V tIm, V h, Cx<V>& lo, Cx<V>& hi) {
  const V eRe = a.Re + b.Re, eIm = a.Im - b.Im, dRe = a.Re - b.Re, dIm = a.Im + b.Im;
  const V uRe = tRe * dRe - tIm * dIm, uIm = tRe * dIm + tIm * dRe;
  lo = {h * (eRe + uRe), h * (eIm + uIm)};
  hi = {h * (eRe - uRe), h * (uIm - eIm)};
}

// The last pass of the forward transform, stride s = M/R, which needs no twiddles, fused with the
// split: column q holds Z[q + r s] and column s - q their partners Z[M - q - r s]. Columns
// 0 .. s/2 - 1 go by lanes, with their mirrors gathered from two groups; columns 0 and s/2, which
// pair up within themselves, go on scalars. Each half of a row lies within one quarter, so the
// rows are reached from where they start (Ahead) and from their last group (Mirror).
template <typename T, int R>
struct LastRows {
  const T* Ahead[R];
  const T* Mirror[R];
};

// Columns q .. q+W-1 and their mirrors. In the first block the mirror of lane 0 would be column s,
// which does not exist: that lane's results are left out or overwritten by column 0.
template <typename V, int R, bool FirstBlock, typename T>
[[gnu::always_inline]] inline void SplitBlock(const FftPlan<T>& plan, const LastRows<T, R>& rows, int q, V h,
                                              T* dst) {
  constexpr int W = V::Width;
  const int stride = plan.M / R;
  Cx<V> f[R], g[R];
  for (int j = 0; j < R; ++j) {
    f[j] = Load<V>(rows.Ahead[j] + 2 * q);
    const T* below = rows.Mirror[j] - 2 * q;
    const Cx<V> low = Load<V>(below), high = Load<V>(FirstBlock ? rows.Ahead[(j + 1) % R] : below + 2 * W);
    g[j] = {V::MirrorOf(low.Re, high.Re), V::MirrorOf(low.Im, high.Im)};
  }
  Dft<V, R>(f);
  Dft<V, R>(g);
  for (int r = 0; r < R; ++r) {
    const int k = q + r * stride;
    Cx<V> lo, hi;
    SplitPair(f[r], g[R - 1 - r], V::Load(plan.SplitRe + k), V::Load(plan.SplitIm + k), h, lo, hi);
    T* const low = dst + 2 * k - 1;
    T* const high = dst + 2 * (plan.M - k - W + 1) - 1;
    if (FirstBlock && r == 0) {  // bins 0 and M have no pair slots
      V::StorePairsButFirst(low, lo.Re, lo.Im);
      V::StorePairsButLast(high, Reverse(hi.Re), Reverse(hi.Im));
    } else {
      V::StorePairs(low, lo.Re, lo.Im);
      V::StorePairs(high, Reverse(hi.Re), Reverse(hi.Im));
    }
  }
}

// Columns 0 and s/2, whose values are lane 0 of their groups, pair up within themselves: rows r
// and R - r of column 0, where Z[0] alone gives the real bins 0 and N/2, and rows r and R - 1 - r
// of column s/2. Their R pairs go through the lanes together, gathered on the stack.
template <typename V, int R, typename T>
void SplitColumns(const FftPlan<T>& plan, const T* const (&zero)[R], const T* const (&middle)[R], T half,
                  T* dst) {
  using S = ScalarLane<T>;
  constexpr int W = V::Width, Lanes = (R + W - 1) / W * W;
  const int stride = plan.M / R;
  Cx<S> z[R], c[R];
  for (int j = 0; j < R; ++j) z[j] = {{zero[j][0]}, {zero[j][W]}}, c[j] = {{middle[j][0]}, {middle[j][W]}};
  Dft<S, R>(z);
  Dft<S, R>(c);
  dst[0] = 2 * half * (z[0].Re.v + z[0].Im.v);
  dst[plan.N - 1] = 2 * half * (z[0].Re.v - z[0].Im.v);

  alignas(sizeof(V)) T aRe[Lanes], aIm[Lanes], bRe[Lanes], bIm[Lanes], tRe[Lanes], tIm[Lanes];
  int bin[Lanes];
  for (int n = 0; n < Lanes; ++n) {  // lanes past the R pairs repeat them
    const int pair = n % R, r = pair % (R / 2);
    const bool first = pair < R / 2;
    const Cx<S> a = first ? z[r + 1] : c[r], b = first ? z[R - 1 - r] : c[R - 1 - r];
    bin[n] = first ? (r + 1) * stride : stride / 2 + r * stride;
    aRe[n] = a.Re.v, aIm[n] = a.Im.v, bRe[n] = b.Re.v, bIm[n] = b.Im.v;
    tRe[n] = plan.SplitRe[bin[n]], tIm[n] = plan.SplitIm[bin[n]];
  }
  for (int g = 0; g < Lanes; g += W) {
    Cx<V> lo, hi;
    SplitPair<V>({V::Load(aRe + g), V::Load(aIm + g)}, {V::Load(bRe + g), V::Load(bIm + g)}, V::Load(tRe + g),
                 V::Load(tIm + g), V::Splat(half), lo, hi);
    alignas(sizeof(V)) T low[2 * W], high[2 * W];
    V::StorePairs(low, lo.Re, lo.Im);
    V::StorePairs(high, hi.Re, hi.Im);
    for (int l = 0; l < W; ++l) {
      const int k = bin[g + l];
      std::copy_n(low + 2 * l, 2, dst + 2 * k - 1);
      std::copy_n(high + 2 * l, 2, dst + 2 * (plan.M - k) - 1);
    }
  }
}

template <typename V, int R, typename T>
void LastForward(const FftPlan<T>& plan, Area<T> x, T* dst) {
  constexpr int W = V::Width;
  const int stride = plan.M / R;
  const T half = plan.FwdScale / 2;
  const V h = V::Splat(half);
  LastRows<T, R> rows;
  const T* middle[R];
  constexpr int quarters = 4 / R;  // per row
  const int quarter = plan.M / 4;
  for (int j = 0; j < R; ++j) {
    rows.Ahead[j] = x.Quarter(j * quarters);
    rows.Mirror[j] = x.Quarter(j * quarters + quarters - 1) + 2 * (quarter - W);
    middle[j] = rows.Mirror[j] - 2 * (stride / 2 - W);
  }
  SplitBlock<V, R, true>(plan, rows, 0, h, dst);
  for (int q = W; q < stride / 2; q += W) SplitBlock<V, R, false>(plan, rows, q, h, dst);
  SplitColumns<V>(plan, rows.Ahead, middle, half, dst);
}

// Undoes the split: the conjugate of M complex values, scaled, as (re, im) pairs into out.
template <typename V, typename T>
void Join(const FftPlan<T>& plan, const T* src, T* out) {
  constexpr int W = V::Width;
  const T scale = plan.InvScale, first = src[0], last = src[plan.N - 1];
  out[0] = scale * (first + last);
  out[1] = -scale * (first - last);
  const V c = V::Splat(scale);
  for (int k = 1; k <= plan.M / 2; k += W) {
    Cx<V> a, b, lo, hi;
    V::LoadPairs(src + 2 * k - 1, a.Re, a.Im);
    V::LoadPairs(src + 2 * (plan.M - k - W + 1) - 1, b.Re, b.Im);
    b = {Reverse(b.Re), Reverse(b.Im)};
    SplitPair(a, b, V::LoadU(plan.SplitRe + k), -V::LoadU(plan.SplitIm + k), c, lo, hi);
    V::StorePairs(out + 2 * k, lo.Re, -lo.Im);
    V::StorePairs(out + 2 * (plan.M - k - W + 1), Reverse(hi.Re), -Reverse(hi.Im));
  }
}

// The last pass of the inverse: stride M/R, no twiddles, the conjugate as (re, im) pairs.
template <typename V, int R, typename T>
void LastInverse(const FftPlan<T>& plan, Area<T> x, T* dst) {
  const int stride = plan.M / R;
  for (int half = 0; half < 2; ++half) {  // each half of a row lies in one quarter
    const int first = half * stride / 2;
    const T* rows[R];
    for (int j = 0; j < R; ++j) rows[j] = x.At(first + j * stride);
    for (int q = first, at = 0; q < first + stride / 2; q += V::Width, at += 2 * V::Width) {
      Cx<V> z[R];
      for (int j = 0; j < R; ++j) z[j] = Load<V>(rows[j] + at);
      Dft<V, R>(z);
      for (int r = 0; r < R; ++r) V::StorePairs(dst + 2 * (q + r * stride), z[r].Re, -z[r].Im);
    }
  }
}

// From pairs (M complex values as (re, im)) through every pass but the last; returns the area that
// holds the result.
template <typename V, typename T>
Area<T> ComplexPasses(const FftPlan<T>& plan, const T* pairs, Area<T> a, Area<T> b) {
  const int quarter = plan.M / 4;
  FirstPass<V>(pairs, a, quarter, plan.First);
  const T* w = plan.Middle;
  for (int pass = 0, stride = 4; pass < plan.MiddlePasses; ++pass, stride *= 4) {
    MiddlePass<V>(a, b, stride, quarter, w);
    w += FftTwiddlesPerStep * (quarter / stride);
    std::swap(a, b);
  }
  return a;
}

template <typename V, typename T>
void Forward(const FftPlan<T>& plan, const T* src, T* dst, T* work) {
  const Area<T> x = ComplexPasses<V>(plan, src, MakeArea(plan, work), MakeArea(plan, work + plan.AreaValues));
  plan.LastRadix == 4 ? LastForward<V, 4>(plan, x, dst) : LastForward<V, 2>(plan, x, dst);
}

template <typename V, typename T>
void Inverse(const FftPlan<T>& plan, const T* src, T* dst, T* work) {
  T* pairs = work + plan.AreaValues;
  Join<V>(plan, src, pairs);
  const Area<T> x = ComplexPasses<V>(plan, pairs, MakeArea(plan, work), MakeArea(plan, pairs));
  plan.LastRadix == 4 ? LastInverse<V, 4>(plan, x, dst) : LastInverse<V, 2>(plan, x, dst);
}

// Packed index of the real part of bin k.
int PackedRe(int k, int n) { return k == 0 ? 0 : (2 * k == n ? n - 1 : 2 * k - 1); }

template <typename T>
void DirectForward(const FftPlan<T>& plan, const T* src, T* dst) {
  const int n = plan.N;
  long double packed[1 << FftDirectMaxOrder];
  for (int k = 0; 2 * k <= n; ++k) {
    long double re = 0, im = 0;
    for (int i = 0; i < n; ++i) {
      const int j = i * k % n;
      re += static_cast<long double>(src[i]) * plan.DirectCos[j];
      im -= static_cast<long double>(src[i]) * plan.DirectSin[j];
    }
    packed[PackedRe(k, n)] = re;
    if (k != 0 && 2 * k != n) packed[2 * k] = im;
  }
  for (int i = 0; i < n; ++i) dst[i] = static_cast<T>(packed[i] * plan.FwdScale);
}

template <typename T>
void DirectInverse(const FftPlan<T>& plan, const T* src, T* dst) {
  const int n = plan.N;
  long double out[1 << FftDirectMaxOrder];
  for (int i = 0; i < n; ++i) {
    long double sum = src[0];
    if (n > 1) sum += (i % 2 == 0 ? 1 : -1) * static_cast<long double>(src[n - 1]);
    for (int k = 1; 2 * k < n; ++k) {
      const int j = i * k % n;
      sum += 2 * (static_cast<long double>(src[2 * k - 1]) * plan.DirectCos[j] -
                  static_cast<long double>(src[2 * k]) * plan.DirectSin[j]);
    }
    out[i] = sum;
  }
  for (int i = 0; i < n; ++i) dst[i] = static_cast<T>(out[i] * plan.InvScale);
}

}  // namespace

template <typename T>
void FftForward(const FftPlan<T>& plan, const T* src, T* dst, T* work) {
  if (plan.Direct()) return DirectForward(plan, src, dst);
  plan.Wide ? Forward<typename WideLane<T>::Type>(plan, src, dst, work)
            : Forward<ScalarLane<T>>(plan, src, dst, work);
}

template <typename T>
void FftInverse(const FftPlan<T>& plan, const T* src, T* dst, T* work) {
  if (plan.Direct()) return DirectInverse(plan, src, dst);
  plan.Wide ? Inverse<typename WideLane<T>::Type>(plan, src, dst, work)
            : Inverse<ScalarLane<T>>(plan, src, dst, work);
}

template void FftForward(const FftPlan<float>&, const float*, float*, float*);
template void FftForward(const FftPlan<double>&, const double*, double*, double*);
template void FftInverse(const FftPlan<float>&, const float*, float*, float*);
template void FftInverse(const FftPlan<double>&, const double*, double*, double*);

}  // namespace orv::sigprims
