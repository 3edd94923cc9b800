// The passes of the real FFT, each written once over a lane type.
//
// Forward: the N real values, read as M = N/2 complex pairs, go through radix-4 passes of growing
// stride; the last pass (radix 4, or 2 when log2 M is odd) needs no twiddles and also splits the
// complex spectrum Z into the real one, X[k] = E + t D and X[M-k] = conj(E - t D), with
// E = Z[k] + conj Z[M-k], D = Z[k] - conj Z[M-k] and t = -i exp(-2 pi i k / N).
// Inverse: the same join in reverse, then the same forward passes on the conjugate spectrum;
// the conjugate of their result is the signal.
#include <utility>

#include "platform/sigprims/fft_lanes.h"
#include "platform/sigprims/fft_plan.h"

namespace orv::sigprims {
namespace {

// M complex values, real and imaginary parts apart: what the passes read and write.
template <typename T>
struct Split {
  T* Re;
  T* Im;
};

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
Cx<V> Load(Split<T> x, int at) {
  return {V::Load(x.Re + at), V::Load(x.Im + at)};
}

template <typename V, typename T>
void Store(Split<T> x, int at, Cx<V> v) {
  v.Re.Store(x.Re + at);
  v.Im.Store(x.Im + at);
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

// Stride 1: the M inputs come as (re, im) pairs; butterfly p writes outputs 4p .. 4p+3.
template <typename V, typename T>
void FirstPass(const T* src, Split<T> y, int quarter, const T* const* w) {
  for (int p = 0; p < quarter; p += V::Width) {
    Cx<V> x[4];
    for (int j = 0; j < 4; ++j) V::LoadPairs(src + 2 * (p + j * quarter), x[j].Re, x[j].Im);
    Dft<V, 4>(x);
    for (int j = 1; j < 4; ++j) x[j] = Times(x[j], V::Load(w[2 * j - 2] + p), V::Load(w[2 * j - 1] + p));
    V::StoreColumns(y.Re + 4 * p, x[0].Re, x[1].Re, x[2].Re, x[3].Re);
    V::StoreColumns(y.Im + 4 * p, x[0].Im, x[1].Im, x[2].Im, x[3].Im);
  }
}

// Stride s >= the lane width: butterfly p reads columns of s values at p s + j M/4 and writes them
// at (4p + j) s, all with the twiddles of p.
template <typename V, typename T>
void MiddlePass(Split<T> x, Split<T> y, int stride, int quarter, const T* w) {
  const int count = quarter / stride;
  for (int p = 0; p < count; ++p, w += FftTwiddlesPerStep) {
    const V w1Re = V::Splat(w[0]), w1Im = V::Splat(w[1]);
    const V w2Re = V::Splat(w[2]), w2Im = V::Splat(w[3]);
    const V w3Re = V::Splat(w[4]), w3Im = V::Splat(w[5]);
    const int in = stride * p, out = 4 * stride * p;
    for (int q = 0; q < stride; q += V::Width) {
      Cx<V> v[4];
      for (int j = 0; j < 4; ++j) v[j] = Load<V>(x, in + j * quarter + q);
      Dft<V, 4>(v);
      Store(y, out + q, v[0]);
      Store(y, out + stride + q, Times(v[1], w1Re, w1Im));
      Store(y, out + 2 * stride + q, Times(v[2], w2Re, w2Im));
      Store(y, out + 3 * stride + q, Times(v[3], w3Re, w3Im));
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

// The last pass of the forward transform, stride M/R, columns 1 .. stride/2 and their mirrors:
// column q holds Z[q + r stride] and column stride - q holds the partners Z[M - q - r stride].
template <typename V, int R, typename T>
void LastForwardColumns(const FftPlan<T>& plan, Split<T> x, T* dst, T half) {
  constexpr int W = V::Width;
  const int stride = plan.M / R;
  const V h = V::Splat(half);
  for (int q = 1; q <= stride / 2; q += W) {
    Cx<V> f[R], g[R];
    const int mirror = stride - q - W + 1;
    for (int j = 0; j < R; ++j) {
      f[j] = {V::LoadU(x.Re + q + j * stride), V::LoadU(x.Im + q + j * stride)};
      g[j] = {Reverse(V::Load(x.Re + mirror + j * stride)), Reverse(V::Load(x.Im + mirror + j * stride))};
    }
    Dft<V, R>(f);
    Dft<V, R>(g);
    for (int r = 0; r < R; ++r) {
      const int k = q + r * stride;
      Cx<V> lo, hi;
      SplitPair(f[r], g[R - 1 - r], V::LoadU(plan.SplitRe + k), V::LoadU(plan.SplitIm + k), h, lo, hi);
      V::StorePairs(dst + 2 * k - 1, lo.Re, lo.Im);
      V::StorePairs(dst + 2 * (plan.M - k - W + 1) - 1, Reverse(hi.Re), Reverse(hi.Im));
    }
  }
}

// Column 0 of the last forward pass: Z[0] gives the real bins 0 and N/2, and the rest pair up
// among themselves.
template <int R, typename T>
void LastForwardColumnZero(const FftPlan<T>& plan, Split<T> x, T* dst, T half) {
  using V = ScalarLane<T>;
  const int stride = plan.M / R;
  Cx<V> z[R];
  for (int j = 0; j < R; ++j) z[j] = {{x.Re[j * stride]}, {x.Im[j * stride]}};
  Dft<V, R>(z);
  dst[0] = 2 * half * (z[0].Re.v + z[0].Im.v);
  dst[plan.N - 1] = 2 * half * (z[0].Re.v - z[0].Im.v);
  for (int r = 1; 2 * r <= R; ++r) {
    const int k = r * stride;
    Cx<V> lo, hi;
    SplitPair(z[r], z[R - r], {plan.SplitRe[k]}, {plan.SplitIm[k]}, {half}, lo, hi);
    V::StorePairs(dst + 2 * k - 1, lo.Re, lo.Im);
    V::StorePairs(dst + 2 * (plan.M - k) - 1, hi.Re, hi.Im);
  }
}

template <int R, typename T>
void LastForward(const FftPlan<T>& plan, Split<T> x, T* dst) {
  using Wide = typename WideLane<T>::Type;
  const T half = plan.FwdScale / 2;
  LastForwardColumnZero<R>(plan, x, dst, half);
  if ((plan.M / R / 2) % Wide::Width == 0) {
    LastForwardColumns<Wide, R>(plan, x, dst, half);
  } else {
    LastForwardColumns<ScalarLane<T>, R>(plan, x, dst, half);
  }
}

// Undoes the split: the conjugate of M complex values, scaled, as (re, im) pairs into out.
template <typename V, typename T>
void JoinPairs(const FftPlan<T>& plan, const T* src, T* out, T scale) {
  constexpr int W = V::Width;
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

template <typename T>
void Join(const FftPlan<T>& plan, const T* src, T* out) {
  using Wide = typename WideLane<T>::Type;
  const T c = plan.InvScale, first = src[0], last = src[plan.N - 1];
  out[0] = c * (first + last);
  out[1] = -c * (first - last);
  if ((plan.M / 2) % Wide::Width == 0) {
    JoinPairs<Wide>(plan, src, out, c);
  } else {
    JoinPairs<ScalarLane<T>>(plan, src, out, c);
  }
}

// The last pass of the inverse: stride M/R, no twiddles, the conjugate as (re, im) pairs.
template <typename V, int R, typename T>
void LastInversePass(const FftPlan<T>& plan, Split<T> x, T* dst) {
  const int stride = plan.M / R;
  for (int q = 0; q < stride; q += V::Width) {
    Cx<V> z[R];
    for (int j = 0; j < R; ++j) z[j] = Load<V>(x, q + j * stride);
    Dft<V, R>(z);
    for (int r = 0; r < R; ++r) V::StorePairs(dst + 2 * (q + r * stride), z[r].Re, -z[r].Im);
  }
}

template <int R, typename T>
void LastInverse(const FftPlan<T>& plan, Split<T> x, T* dst) {
  using Wide = typename WideLane<T>::Type;
  if ((plan.M / R) % Wide::Width == 0) {
    LastInversePass<Wide, R>(plan, x, dst);
  } else {
    LastInversePass<ScalarLane<T>, R>(plan, x, dst);
  }
}

// From pairs (M complex values as (re, im)) through every pass but the last; returns the area that
// holds the result.
template <typename T>
Split<T> ComplexPasses(const FftPlan<T>& plan, const T* pairs, Split<T> a, Split<T> b) {
  using Wide = typename WideLane<T>::Type;
  const int quarter = plan.M / 4;
  if (quarter % Wide::Width == 0) {
    FirstPass<Wide>(pairs, a, quarter, plan.First);
  } else {
    FirstPass<ScalarLane<T>>(pairs, a, quarter, plan.First);
  }
  const T* w = plan.Middle;
  for (int pass = 0, stride = 4; pass < plan.MiddlePasses; ++pass, stride *= 4) {
    MiddlePass<Wide>(a, b, stride, quarter, w);
    w += FftTwiddlesPerStep * (quarter / stride);
    std::swap(a, b);
  }
  return a;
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
  const int m = plan.M;
  const Split<T> x = ComplexPasses(plan, src, {work, work + m}, {work + 2 * m, work + 3 * m});
  plan.LastRadix == 4 ? LastForward<4>(plan, x, dst) : LastForward<2>(plan, x, dst);
}

template <typename T>
void FftInverse(const FftPlan<T>& plan, const T* src, T* dst, T* work) {
  if (plan.Direct()) return DirectInverse(plan, src, dst);
  const int m = plan.M;
  T* pairs = work + 2 * m;
  Join(plan, src, pairs);
  const Split<T> x = ComplexPasses(plan, pairs, {work, work + m}, {pairs, pairs + m});
  plan.LastRadix == 4 ? LastInverse<4>(plan, x, dst) : LastInverse<2>(plan, x, dst);
}

template void FftForward(const FftPlan<float>&, const float*, float*, float*);
template void FftForward(const FftPlan<double>&, const double*, double*, double*);
template void FftInverse(const FftPlan<float>&, const float*, float*, float*);
template void FftInverse(const FftPlan<double>&, const double*, double*, double*);

}  // namespace orv::sigprims
