/*
 * Checks the real-input FFT of sigprims, in float and in double, against a plain DFT summed in
 * long double. A traits template picks the functions for each precision, a wrapper owns the plan
 * and its work buffer, and the typed tests run one body for both. A seeded random signal goes
 * through the forward transform, and its packed output is compared with the reference bins. The
 * inverse then gets either the reference spectrum or the forward's own output, and has to return
 * the signal times a known factor. Further tests cover calls without a work buffer and arguments
 * that must be refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

#include "platform/sigprims/sigprims.h"

namespace orv {
namespace {

using Bin = std::complex<long double>;

// Maps a value type to its functions and tolerance. The functions are named directly in sigprims,
// not taken from the SigPrimsProcs table, so a bound library has no influence here. The general
// template has no body, so any type but float and double fails to compile.
template <typename T>
struct Fft;
template <>
struct Fft<float> {
  using Spec = FFTSpecR32;
  static constexpr auto InitAlloc = &sigprims::ippsFFTInitAlloc_R_32f;
  static constexpr auto Free = &sigprims::ippsFFTFree_R_32f;
  static constexpr auto BufSize = &sigprims::ippsFFTGetBufSize_R_32f;
  static constexpr auto Fwd = &sigprims::ippsFFTFwd_RToPack_32f;
  static constexpr auto FwdI = &sigprims::ippsFFTFwd_RToPack_32f_I;
  static constexpr auto Inv = &sigprims::ippsFFTInv_PackToR_32f;
  static constexpr auto InvI = &sigprims::ippsFFTInv_PackToR_32f_I;
  static constexpr long double Tolerance = 2e-6L;  // of the largest value
};
template <>
struct Fft<double> {
  using Spec = FFTSpecR64;
  static constexpr auto InitAlloc = &sigprims::ippsFFTInitAlloc_R_64f;
  static constexpr auto Free = &sigprims::ippsFFTFree_R_64f;
  static constexpr auto BufSize = &sigprims::ippsFFTGetBufSize_R_64f;
  static constexpr auto Fwd = &sigprims::ippsFFTFwd_RToPack_64f;
  static constexpr auto FwdI = &sigprims::ippsFFTFwd_RToPack_64f_I;
  static constexpr auto Inv = &sigprims::ippsFFTInv_PackToR_64f;
  static constexpr auto InvI = &sigprims::ippsFFTInv_PackToR_64f_I;
  // About 45 times the spacing of doubles near 1; the float figure is about 17 times the spacing
  // of floats there.
  static constexpr long double Tolerance = 1e-14L;
};

// What each flag divides the forward and the inverse transform by, as powers of sqrt N.
struct Scaling {
  int Flag;
  // 2 stands for a division by N, 1 for one by sqrt N and 0 for none.
  int FwdHalves, InvHalves;
};
constexpr Scaling Scalings[] = {
    {FFTDivFwdByN, 2, 0}, {FFTDivInvByN, 0, 2}, {FFTDivBySqrtN, 1, 1}, {FFTNoDivByAny, 0, 0}};

// N to the power of -halves / 2, with N = 2^order. For order 10, two halves give 1/1024 and one
// gives 1/32.
long double Factor(int order, int halves) { return std::pow(2.0L, -0.5L * order * halves); }

// Buffers start one value past an aligned block and end where the block ends, so that misaligned
// access works and every overrun is seen.
template <typename T>
class OddBuffer {
 public:
  // The extra value makes up for the one that Data() skips, so count values can be used. They
  // start as zero.
  explicit OddBuffer(std::size_t count) : storage_(count + 1) {}
  T* Data() { return storage_.data() + 1; }

 private:
  std::vector<T> storage_;
};

// The transform under test with its plan and a work buffer of exactly the reported size at an
// odd address.
template <typename T>
class Transform {
 public:
  // When the plan is refused, spec_ stays null and bufSize_ stays 0, so a test has to look at
  // Status() before it transforms anything.
  Transform(int order, int flag, int hint = SigHintNone) {
    status_ = Fft<T>::InitAlloc(&spec_, order, flag, hint);
    if (spec_ != nullptr) Fft<T>::BufSize(spec_, &bufSize_);
    // One byte more than reported, because Work() starts at the second. The usable part ends
    // exactly where the vector ends.
    work_.resize(bufSize_ + 1);
  }
  ~Transform() {
    // Freeing a null plan is reported as an error, so a plan that was never made is skipped.
    if (spec_ != nullptr) Fft<T>::Free(spec_);
  }
  // A copy would hold the same plan pointer and free it a second time.
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SigStatus Status() const { return status_; }
  const typename Fft<T>::Spec* Spec() const { return spec_; }
  std::uint8_t* Work() { return work_.data() + 1; }

  // Equal pointers choose the in-place function, so a test switches between the two just by what
  // it passes as dst. The work buffer is an argument, not taken from the member, so that null can
  // be tried too.
  SigStatus Forward(const T* src, T* dst, std::uint8_t* work) {
    return src == dst ? Fft<T>::FwdI(dst, spec_, work) : Fft<T>::Fwd(src, dst, spec_, work);
  }
  SigStatus Inverse(const T* src, T* dst, std::uint8_t* work) {
    return src == dst ? Fft<T>::InvI(dst, spec_, work) : Fft<T>::Inv(src, dst, spec_, work);
  }

 private:
  typename Fft<T>::Spec* spec_ = nullptr;
  SigStatus status_ = SigNoErr;
  int bufSize_ = 0;
  std::vector<std::uint8_t> work_;
};

template <typename T>
std::vector<long double> Signal(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-1, 1);
  std::vector<long double> x(n);
  // Each value is rounded to T before it is widened, so the reference and the transform start from
  // exactly the same numbers. Copying the signal back into a T buffer loses nothing.
  for (auto& v : x) v = static_cast<T>(value(random));
  return x;
}

// The plain DFT in extended precision. Its roots of unity are rotated one step at a time and
// taken afresh from cos and sin every so often, which keeps them exact to the last few bits.
class ReferenceDft {
 public:
  explicit ReferenceDft(const std::vector<long double>& x) : x_(x), cos_(x.size()), sin_(x.size()) {
    constexpr std::size_t fresh = 256;
    // The minus sign gives the forward transform, so sin_ already holds the sign of the imaginary
    // part.
    const long double step = -2 * std::numbers::pi_v<long double> / x.size();
    const long double turnCos = std::cos(step), turnSin = std::sin(step);
    for (std::size_t j = 0; j < x.size(); ++j) {
      // Index 0 is always taken afresh, so the rotation below never reads before the start of the
      // tables.
      if (j % fresh == 0) {
        cos_[j] = std::cos(step * j), sin_[j] = std::sin(step * j);
      } else {
        cos_[j] = cos_[j - 1] * turnCos - sin_[j - 1] * turnSin;
        sin_[j] = cos_[j - 1] * turnSin + sin_[j - 1] * turnCos;
      }
    }
  }

  // Sums all n terms for a single bin, so the full spectrum costs about n * n / 2 steps. k must be
  // below n.
  Bin At(std::size_t k) const {
    const std::size_t n = x_.size();
    long double re = 0, im = 0;
    // j is i * k modulo n, kept without a product. Both j and k are below n, so one subtraction is
    // enough: for n = 8 and k = 3 it runs 0, 3, 6, 1, 4, 7, 2, 5.
    for (std::size_t i = 0, j = 0; i < n; ++i, j = j + k < n ? j + k : j + k - n) {
      re += x_[i] * cos_[j], im += x_[i] * sin_[j];
    }
    return {re, im};
  }

 private:
  // Held by reference, so the signal has to outlive this object.
  const std::vector<long double>& x_;
  std::vector<long double> cos_, sin_;
};

// Reads bin k from the packed layout, which for n = 8 is R0, R1, I1, R2, I2, R3, I3, R4. Bins 0
// and n / 2 of a real signal have no imaginary part and take one place each. Testing k == 0 first
// also covers n = 1, where that is the only bin.
template <typename T>
Bin PackedBin(const T* packed, int n, int k) {
  if (k == 0) return packed[0];
  if (2 * k == n) return packed[n - 1];
  return {packed[2 * k - 1], packed[2 * k]};
}

// want[i] belongs to bin bins[i], not to bin i, so a few chosen bins can be checked. The largest
// error is held against the largest wanted bin, because rounding spreads over the whole spectrum
// and a tiny bin cannot be expected to be exact relative to itself.
template <typename T>
void ExpectBins(const T* packed, const std::vector<Bin>& want, const std::vector<int>& bins, int n) {
  long double largest = 0, error = 0;
  for (std::size_t i = 0; i < bins.size(); ++i) {
    largest = std::max(largest, std::abs(want[i]));
    error = std::max(error, std::abs(PackedBin(packed, n, bins[i]) - want[i]));
  }
  EXPECT_LE(error, Fft<T>::Tolerance * largest) << "largest bin " << largest;
}

template <typename T>
void ExpectSignal(const T* got, const std::vector<long double>& want) {
  // Measured like the bins: the worst error of any value against the largest wanted value.
  long double largest = 0, error = 0;
  for (std::size_t i = 0; i < want.size(); ++i) {
    largest = std::max(largest, std::abs(want[i]));
    error = std::max(error, std::abs(got[i] - want[i]));
  }
  EXPECT_LE(error, Fft<T>::Tolerance * largest) << "largest value " << largest;
}

template <typename T>
class FftTest : public testing::Test {};
using Precisions = testing::Types<float, double>;
TYPED_TEST_SUITE(FftTest, Precisions);

// Every order up to 1024 points covers the direct sums, both radices of the last pass, scalar and
// vector lanes and several middle passes.
TYPED_TEST(FftTest, MatchesThePlainDftForEveryFlagInAndOutOfPlace) {
  using T = TypeParam;
  for (int order = 0; order <= 10; ++order) {
    const int n = 1 << order;
    const auto x = Signal<T>(n, order);
    // The spectrum of a real signal mirrors itself, so bins 0 to n / 2 describe all of it.
    std::vector<int> bins(n / 2 + 1);
    std::vector<Bin> spectrum(bins.size());
    const ReferenceDft dft(x);
    // The reference is unscaled and computed once per order; each flag below only multiplies it.
    for (int k = 0; k <= n / 2; ++k) bins[k] = k, spectrum[k] = dft.At(k);
    for (const Scaling& scaling : Scalings) {
      SCOPED_TRACE(testing::Message() << "order " << order << ", flag " << scaling.Flag);
      Transform<T> fft(order, scaling.Flag);
      ASSERT_EQ(fft.Status(), SigNoErr);
      const long double fwd = Factor(order, scaling.FwdHalves), inv = Factor(order, scaling.InvHalves);
      std::vector<Bin> wantBins(spectrum);
      for (auto& bin : wantBins) bin *= fwd;
      std::vector<long double> wantSignal(x);
      // Forward and inverse without any division multiply the signal by n. The inverse's own
      // factor is applied here, the forward's further down.
      for (auto& v : wantSignal) v *= n * inv;

      for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "out of place");
        OddBuffer<T> in(n), out(n);
        // In place, the output lands in the input buffer, and Forward and Inverse see equal
        // pointers.
        T* dst = inPlace ? in.Data() : out.Data();
        std::copy(x.begin(), x.end(), in.Data());
        ASSERT_EQ(fft.Forward(in.Data(), dst, fft.Work()), SigNoErr);
        ExpectBins(dst, wantBins, bins, n);

        // The inverse on the exact spectrum, so that its faults do not hide behind the forward's.
        for (int k = 0; k <= n / 2; ++k) {
          // Writes the spectrum in the order PackedBin reads. All n values are replaced, so
          // nothing of the signal or of an in-place forward result is left in the buffer.
          const Bin bin = spectrum[k] * fwd;
          in.Data()[k == 0 ? 0 : (2 * k == n ? n - 1 : 2 * k - 1)] = static_cast<T>(bin.real());
          if (k != 0 && 2 * k != n) in.Data()[2 * k] = static_cast<T>(bin.imag());
        }
        ASSERT_EQ(fft.Inverse(in.Data(), dst, fft.Work()), SigNoErr);
        std::vector<long double> roundTrip(wantSignal);
        // The spectrum fed in carried the forward factor, so the result does too. For order 10,
        // dividing by sqrt N gives 1024 / 32 / 32 = 1, and no division gives 1024.
        for (auto& v : roundTrip) v *= fwd;
        ExpectSignal(dst, roundTrip);
      }
    }
  }
}

// At 2^20 points: bins at the edges, past the quarter and within, and the round trip.
TYPED_TEST(FftTest, KeepsLargeTransformsAccurate) {
  using T = TypeParam;
  constexpr int order = 20, n = 1 << order;
  const auto x = Signal<T>(n, 7);
  // With this flag the round trip has a factor of 1, so the result can be compared with x itself.
  Transform<T> fft(order, FFTDivInvByN);
  ASSERT_EQ(fft.Status(), SigNoErr);
  OddBuffer<T> in(n), out(n);
  std::copy(x.begin(), x.end(), in.Data());
  ASSERT_EQ(fft.Forward(in.Data(), out.Data(), fft.Work()), SigNoErr);

  // Only six bins, since each takes the reference about a million steps.
  const std::vector<int> bins = {0, 1, n / 4 + 1, n / 2 - 1, n / 2, 300001};
  std::vector<Bin> want;
  want.reserve(bins.size());
  const ReferenceDft dft(x);
  for (const int k : bins) want.push_back(dft.At(k));
  ExpectBins(out.Data(), want, bins, n);

  // This inverse starts from the forward's own output, so the errors of both directions together
  // have to stay within the tolerance.
  ASSERT_EQ(fft.Inverse(out.Data(), out.Data(), fft.Work()), SigNoErr);
  ExpectSignal(out.Data(), x);
}

// Without a work buffer the transform takes its own and gives the same values.
TYPED_TEST(FftTest, WorksWithoutAWorkBuffer) {
  using T = TypeParam;
  for (const int order : {2, 7, 10}) {
    const int n = 1 << order;
    const auto x = Signal<T>(n, 3);
    Transform<T> fft(order, FFTNoDivByAny, SigHintFast);
    OddBuffer<T> in(n), withBuffer(n), without(n);
    std::copy(x.begin(), x.end(), in.Data());
    ASSERT_EQ(fft.Forward(in.Data(), withBuffer.Data(), fft.Work()), SigNoErr);
    ASSERT_EQ(fft.Forward(in.Data(), without.Data(), nullptr), SigNoErr);
    // Exact equality, not a tolerance: where the scratch memory comes from must not change a
    // single value. The inverse below is held to the same rule.
    EXPECT_TRUE(std::equal(without.Data(), without.Data() + n, withBuffer.Data())) << "order " << order;
    ASSERT_EQ(fft.Inverse(withBuffer.Data(), withBuffer.Data(), fft.Work()), SigNoErr);
    ASSERT_EQ(fft.Inverse(without.Data(), without.Data(), nullptr), SigNoErr);
    EXPECT_TRUE(std::equal(without.Data(), without.Data() + n, withBuffer.Data())) << "order " << order;
  }
}

TYPED_TEST(FftTest, ReportsBadArguments) {
  using T = TypeParam;
  using F = Fft<T>;
  typename F::Spec* spec = nullptr;
  EXPECT_EQ(F::InitAlloc(nullptr, 5, FFTNoDivByAny, SigHintNone), SigNullPtrErr);
  for (const int order : {-1, 27}) {
    EXPECT_EQ(F::InitAlloc(&spec, order, FFTNoDivByAny, SigHintNone), SigFftOrderErr) << order;
    // A refused call must leave the pointer null; the same variable is used again for the next
    // attempt, so a plan left in it would show.
    EXPECT_EQ(spec, nullptr);
  }
  for (const int flag : {0, 3, 16}) {
    EXPECT_EQ(F::InitAlloc(&spec, 5, flag, SigHintNone), SigFftFlagErr) << flag;
    EXPECT_EQ(spec, nullptr);
  }
  for (const int hint : {SigHintNone, SigHintFast, SigHintAccurate}) {
    Transform<T> fft(5, FFTNoDivByAny, hint);
    EXPECT_EQ(fft.Status(), SigNoErr) << hint;
  }

  // Order 5 means 32 points, the size of data. Each call below has one null argument and otherwise
  // usable ones, so the error can be traced to that argument.
  Transform<T> fft(5, FFTNoDivByAny);
  T data[32] = {};
  int size = 0;
  EXPECT_EQ(F::BufSize(nullptr, &size), SigNullPtrErr);
  EXPECT_EQ(F::BufSize(fft.Spec(), nullptr), SigNullPtrErr);
  EXPECT_EQ(F::Free(nullptr), SigNullPtrErr);
  EXPECT_EQ(F::Fwd(nullptr, data, fft.Spec(), fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::Fwd(data, nullptr, fft.Spec(), fft.Work()), SigNullPtrErr);
  // The missing plan has to be noticed before anything is written: 32 values from data + 1 would
  // run past the end of the array.
  EXPECT_EQ(F::Fwd(data, data + 1, nullptr, fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::FwdI(nullptr, fft.Spec(), fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::FwdI(data, nullptr, fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::Inv(nullptr, data, fft.Spec(), fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::Inv(data, nullptr, fft.Spec(), fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::Inv(data, data + 1, nullptr, fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::InvI(nullptr, fft.Spec(), fft.Work()), SigNullPtrErr);
  EXPECT_EQ(F::InvI(data, nullptr, fft.Work()), SigNullPtrErr);
}

}  // namespace
}  // namespace orv
