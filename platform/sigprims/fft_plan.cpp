// Building a real-FFT plan: its scaling and its twiddle tables.
#include "platform/sigprims/fft_plan.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sigprims/fft_lanes.h"

namespace orv::sigprims {
namespace {

// The factor of each direction is N to the power -Half/2.
struct ScaleRule {
  int Flag;
  // Counted in halves so that a square root stays an integer. For N = 16, a count of 1 gives
  // 16^-0.5 = 1/4, a count of 2 gives 1/16 and 0 gives 1.
  int FwdHalves, InvHalves;
};
constexpr ScaleRule ScaleRules[] = {
    {FFTDivFwdByN, 2, 0},
    {FFTDivInvByN, 0, 2},
    {FFTDivBySqrtN, 1, 1},
    {FFTNoDivByAny, 0, 0},
};

constexpr int OctantsPerTurn = 8;
constexpr int PaddedQuarter = 1024;  // complex values from which the quarters of a work area are padded
constexpr int AreaGapLines = 2;      // cache lines between the two work areas

// cos and sin of 2 pi j / n. One octant is evaluated in extended precision and the rest follows
// by symmetry, so that the axes are exact and mirrored angles agree to the last bit.
class UnitCircle {
 public:
  // n must be a power of two. For n below 8 the circle still gets 8 steps, so an octant is at
  // least one step long; At() scales its index by turn_ / n_ to match.
  explicit UnitCircle(int n) : n_(n), turn_(std::max(n, OctantsPerTurn)) {
    const int octant = turn_ / OctantsPerTurn;
    cos_.resize(octant + 1);
    sin_.resize(octant + 1);
    // The 45 degree entry is included because At() reads index quarter / 2 directly.
    for (int r = 0; r <= octant; ++r) {
      const long double angle = 2 * std::numbers::pi_v<long double> * r / turn_;
      cos_[r] = std::cos(angle);
      sin_[r] = std::sin(angle);
    }
  }

  // Folds the angle into the first octant, then turns it back. For n = 16 and j = 7, quarter is 4
  // and r is 3, past the octant, so c = sin_[1] and s = cos_[1]; one quarter turn then gives c =
  // -cos_[1], s = sin_[1], which is 157.5 degrees.
  void At(long long j, long double& c, long double& s) const {
    const int quarter = turn_ / 4;
    // The double remainder brings a negative j into 0..n-1 as well.
    const long long at = (j % n_ + n_) % n_ * (turn_ / n_);
    const int r = static_cast<int>(at % quarter);
    if (r <= quarter / 2) {
      c = cos_[r], s = sin_[r];
    } else {
      c = sin_[quarter - r], s = cos_[quarter - r];
    }
    for (long long turns = at / quarter; turns > 0; --turns) {  // a quarter turn each
      const long double was = c;
      c = -s, s = was;
    }
  }

  // exp(-2 pi i j / n)
  void Root(long long j, long double& re, long double& im) const {
    At(j, re, im);
    im = -im;
  }

 private:
  int n_, turn_;
  std::vector<long double> cos_, sin_;
};

// Rounds a count up to whole cache lines, so that the next table starts on one. With 4-byte floats
// a line holds 16 values, and 17 become 32.
template <typename T>
std::size_t Rounded(std::size_t values) {
  constexpr std::size_t unit = FftAlign / sizeof(T);
  return (values + unit - 1) / unit * unit;
}

template <typename T>
void FillDirect(FftPlan<T>& plan, T* at, const UnitCircle& circle) {
  T* cosines = at;
  T* sines = at + Rounded<T>(plan.N);
  for (int k = 0; k < plan.N; ++k) {
    long double c, s;
    circle.At(k, c, s);
    cosines[k] = static_cast<T>(c);
    sines[k] = static_cast<T>(s);
  }
  plan.DirectCos = cosines;
  plan.DirectSin = sines;
}

// Stores the three twiddles of butterfly p of a pass whose sub-length is N / (2 stride).
template <typename T>
void Butterfly(const UnitCircle& circle, long long p, long long stride, T* const out[FftTwiddlesPerStep],
               std::size_t index) {
  for (int j = 1; j <= 3; ++j) {
    long double re, im;
    // The circle has N = 2M points, hence the factor 2: with M = 16, p = 3, j = 3 and stride 1 the
    // index is 18 of 32, or 9/16 of a turn.
    circle.Root(2 * j * p * stride, re, im);  // exp(-2 pi i j p stride / M)
    out[2 * j - 2][index] = static_cast<T>(re);
    out[2 * j - 1][index] = static_cast<T>(im);
  }
}

// Lays the tables out in one block: six first-pass arrays, the middle passes, then the two split
// arrays. TableValues() must add up the same sizes, or the writes here run past the block.
template <typename T>
void FillTransform(FftPlan<T>& plan, T* at, const UnitCircle& circle) {
  const int quarter = plan.M / 4;
  T* first[FftTwiddlesPerStep];
  for (int i = 0; i < FftTwiddlesPerStep; ++i, at += Rounded<T>(quarter)) plan.First[i] = first[i] = at;
  for (int p = 0; p < quarter; ++p) Butterfly(circle, p, 1, first, p);

  T* const middle = at;
  plan.Middle = middle;
  for (int pass = 0, stride = 4; pass < plan.MiddlePasses; ++pass, stride *= 4) {
    const int count = plan.M / (4 * stride);
    // Middle twiddles are packed six per butterfly with no padding between passes, so a reader has
    // to walk them in this same order.
    for (int p = 0; p < count; ++p, at += FftTwiddlesPerStep) {
      T* const step[FftTwiddlesPerStep] = {at, at + 1, at + 2, at + 3, at + 4, at + 5};
      Butterfly(circle, p, stride, step, 0);
    }
  }
  at = middle + Rounded<T>(at - middle);

  T* splitRe = at;
  T* splitIm = at + Rounded<T>(plan.M);
  for (int k = 0; k < plan.M; ++k) {
    long double c, s;
    circle.At(k, c, s);
    // -i (c - i s) = -s - i c, which gives the two signs.
    splitRe[k] = static_cast<T>(-s);
    splitIm[k] = static_cast<T>(-c);
  }
  plan.SplitRe = splitRe;
  plan.SplitIm = splitIm;
}

template <typename T>
std::size_t TableValues(const FftPlan<T>& plan) {
  if (plan.Direct()) return 2 * Rounded<T>(plan.N);
  std::size_t middle = 0;
  for (int pass = 0, stride = 4; pass < plan.MiddlePasses; ++pass, stride *= 4)
    middle += FftTwiddlesPerStep * (plan.M / (4 * stride));
  return FftTwiddlesPerStep * Rounded<T>(plan.M / 4) + Rounded<T>(middle) + 2 * Rounded<T>(plan.M);
}

}  // namespace

template <typename T>
SigStatus BuildFftPlan(FftPlan<T>& plan, int order, int flag) {
  if (order < 0 || order > FftMaxOrder) return SigFftOrderErr;
  // The flag must equal one row exactly; a combination such as 1 | 2 finds none. Both argument
  // checks come before the first write, so a rejected call leaves the plan unchanged.
  const auto rule = std::find_if(std::begin(ScaleRules), std::end(ScaleRules),
                                 [flag](const ScaleRule& r) { return r.Flag == flag; });
  if (rule == std::end(ScaleRules)) return SigFftFlagErr;

  plan.Order = order;
  plan.N = 1 << order;
  plan.M = plan.N / 2;
  const long double n = plan.N;
  plan.FwdScale = static_cast<T>(std::pow(n, -0.5L * rule->FwdHalves));
  plan.InvScale = static_cast<T>(std::pow(n, -0.5L * rule->InvHalves));
  if (!plan.Direct()) {
    const int log2M = order - 1, quarter = plan.M / 4;
    plan.LastRadix = log2M % 2 == 0 ? 4 : 2;
    // The first pass takes two bits of log2 M and the last takes two or one, which leaves an even
    // number for the radix-4 passes. Order 10 has log2 M = 9, so the last radix is 2 and there are
    // (9 - 2 - 1) / 2 = 3 middle passes.
    plan.MiddlePasses = (log2M - 2 - (plan.LastRadix == 4 ? 2 : 1)) / 2;
    constexpr int width = WideLane<T>::Type::Width;
    // Both counts must be whole multiples of the lane width. With a width of 8, M = 32 qualifies
    // (8 and 8) but M = 16 does not (4 and 2).
    plan.Wide = quarter % width == 0 && plan.M / plan.LastRadix / 2 % width == 0;
    plan.QuarterShift = log2M - 2;
    // A pad is one cache line of complex values, 8 for float.
    plan.Pad = quarter >= PaddedQuarter ? static_cast<int>(FftAlign / (2 * sizeof(T))) : 0;
    // Only three pads are counted, since the gap follows the last quarter. For float and M = 4096
    // that is 2 * (4096 + 24) + 32 = 8272 values.
    plan.AreaValues = 2 * (plan.M + 3 * plan.Pad) + AreaGapLines * static_cast<int>(FftAlign / sizeof(T));
  }

  if (!plan.Tables.Allocate(TableValues(plan) * sizeof(T))) return SigMemAllocErr;
  T* at = reinterpret_cast<T*>(plan.Tables.Data());
  // The circle's vectors can throw; the handler turns that into a status like the failed
  // allocation above.
  try {
    const UnitCircle circle(plan.N);
    if (plan.Direct()) {
      FillDirect(plan, at, circle);
    } else {
      FillTransform(plan, at, circle);
    }
  } catch (const std::bad_alloc&) {
    return SigMemAllocErr;
  }
  return SigNoErr;
}

// The template's body is visible only here, so each precision in use needs its own instantiation.
template SigStatus BuildFftPlan(FftPlan<float>&, int, int);
template SigStatus BuildFftPlan(FftPlan<double>&, int, int);

}  // namespace orv::sigprims
