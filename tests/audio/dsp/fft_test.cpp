/*
 * Checks a wrapper for real-input FFTs by transforming signals whose spectrum or round trip is
 * known in advance. Most tests call Init, then Forward and Inverse, with or without a work buffer
 * allocated first, and read the results from their own vectors or from the object's buffer. The
 * transforms are reached through the global table SigPrimsProcs, which the last test swaps while
 * objects are alive; its fixture puts the table back.
 */
#include "audio/dsp/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace orv {
namespace {

TEST(FFTOrder, IsTheSmallestCoveringPowerOfTwoFromOne) {
  struct Case {
    int n, order;
  };
  // Orders start at 1, so lengths up to 2 and negative ones give 1. 1025 no longer fits 2^10 =
  // 1024 and needs order 11.
  for (const Case c : {Case{-5, 1},
                       {0, 1},
                       {1, 1},
                       {2, 1},
                       {3, 2},
                       {4, 2},
                       {1024, 10},
                       {1025, 11},
                       {1 << 30, 30},
                       {(1 << 30) + 1, 31}}) {
    EXPECT_EQ(FFTOrder(c.n), c.order) << c.n;
  }
}

template <typename T>
std::vector<T> Noise(int n) {
  // The seed is fixed, so a length and type give the same signal on every run and a failure can be
  // repeated.
  std::mt19937 random(1234);
  std::uniform_real_distribution<T> uniform(-1, 1);
  std::vector<T> x(static_cast<std::size_t>(n));
  for (T& v : x) v = uniform(random);
  return x;
}

// T has to be the sample type that kind selects: float for FFTSingle, double for FFTDouble.
template <typename T>
void ExpectRoundTrip(std::uint8_t kind) {
  struct Case {
    int flag;
    double scale;  // of the round trip
  };
  for (const int order : {1, 4, 10}) {
    for (const Case c : {Case{FFTDivInvByN, 1},
                         {FFTNoDivByAny, double(1 << order)},
                         {FFTDivBySqrtN, 1},
                         {FFTDivFwdByN, 1}}) {
      TFFT fft;
      ASSERT_TRUE(fft.Init(order, kind, SigHintAccurate, c.flag));
      fft.AllocWorkBuffer();
      const std::vector<T> x = Noise<T>(fft.Size());
      std::vector<T> spectrum(x.size());
      std::vector<T> y(x.size());
      EXPECT_GE(fft.Forward(x.data(), spectrum.data()), 0);
      EXPECT_GE(fft.Inverse(spectrum.data(), y.data()), 0);
      // Without a division the round trip returns n times the signal, 1024 times at order 10, and
      // its rounding error grows alike, so the tolerance is scaled too.
      const double tolerance = (sizeof(T) == sizeof(float) ? 1e-5 : 1e-12) * c.scale;
      for (std::size_t i = 0; i < x.size(); ++i) {
        ASSERT_NEAR(y[i], c.scale * x[i], tolerance) << int(kind) << " order " << order << " flag " << c.flag;
      }
    }
  }
}

TEST(TFFT, InverseOfForwardIsTheSignalScaledByTheFlag) {
  ExpectRoundTrip<float>(FFTSingle);
  ExpectRoundTrip<double>(FFTDouble);
}

TEST(TFFT, SpectrumIsPacked) {
  TFFT fft;
  ASSERT_TRUE(fft.Init(7, FFTSingle, SigHintFast, FFTNoDivByAny));
  EXPECT_EQ(fft.Size(), 128);
  // 65 is 128 / 2 + 1 complex terms. They fit 128 floats because the imaginary parts of the first
  // and last terms are zero for real input and are not stored.
  EXPECT_EQ(fft.SpectrumSize(), 65);
  std::vector<float> x(128);
  for (std::size_t i = 0; i < x.size(); ++i) {
    // Three parts with one spectral term each: a mean of 1, a sine of three periods and an
    // alternating 0.5. The packed order is Re0, Re1, Im1, Re2, Im2 and so on, so Im3 is at index 2
    // x 3 = 6 and Re64 at 127.
    x[i] = 1 + static_cast<float>(std::sin(2 * std::numbers::pi * 3 * static_cast<double>(i) / 128)) +
           ((i & 1) ? -0.5f : 0.5f);
  }
  std::vector<float> spectrum(128);
  ASSERT_GE(fft.Forward(x.data(), spectrum.data()), 0);
  for (std::size_t i = 0; i < spectrum.size(); ++i) {
    // Re0 = 128 (the mean), Im3 = -64 (the sine), Re64 = 64 (the Nyquist term), nothing else.
    const float expected = i == 0 ? 128 : i == 6 ? -64 : i == 127 ? 64 : 0;
    EXPECT_NEAR(spectrum[i], expected, 1e-3f) << i;
  }
}

TEST(TFFT, NullMeansTheOwnBufferAndEqualPointersTransformInPlace) {
  TFFT fft;
  ASSERT_TRUE(fft.Init(6, FFTSingle, SigHintAccurate, FFTDivInvByN));
  // Init alone does not make the object's own buffer.
  EXPECT_FALSE(fft.Buffer());
  const std::vector<float> x = Noise<float>(64);
  std::vector<float> spectrum(64);
  ASSERT_GE(fft.Forward(x.data(), spectrum.data()), 0);

  ASSERT_GE(fft.Forward(x.data(), nullptr), 0);
  ASSERT_EQ(fft.Buffer().Singles().size(), 64u);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_FLOAT_EQ(fft.Buffer().Singles()[i], spectrum[i]) << i;
  // Source and destination are both the own buffer here, so the spectrum left by the call above is
  // replaced by the signal.
  ASSERT_GE(fft.Inverse(nullptr, nullptr), 0);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_NEAR(fft.Buffer().Singles()[i], x[i], 1e-6f) << i;

  std::vector<float> inPlace = x;
  ASSERT_GE(fft.Forward(inPlace.data(), inPlace.data()), 0);
  for (std::size_t i = 0; i < 64; ++i) EXPECT_FLOAT_EQ(inPlace[i], spectrum[i]) << i;

  const TFFTBuffer block = fft.AllocBuffer();
  EXPECT_EQ(block.Singles().size(), 64u);
  EXPECT_TRUE(block.Doubles().empty());
  EXPECT_NE(block.Data(), fft.Buffer().Data());
  // Aligned for vector loads, also where the heap aligns to 8 bytes only.
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block.Data()) % 64, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fft.Buffer().Data()) % 64, 0u);
}

TEST(TFFT, AnotherKindIsRefusedAndAFailedInitLeavesNoSpec) {
  TFFT fft;
  EXPECT_LT(fft.Forward(nullptr, nullptr), 0);  // nothing made yet
  ASSERT_TRUE(fft.Init(5, FFTDouble, SigHintFast, FFTDivInvByN));
  // An unknown kind is refused before anything changes: the double specification of order 5 stays
  // and still works below.
  for (const std::uint8_t kind : {0, 3, 255})
    EXPECT_FALSE(fft.Init(3, kind, SigHintFast, FFTDivInvByN)) << int(kind);
  EXPECT_TRUE(fft.HasSpec());
  EXPECT_EQ(fft.Order(), 5);
  EXPECT_EQ(fft.Kind(), FFTDouble);
  std::vector<double> x(32, 1.0);
  EXPECT_GE(fft.Forward(x.data(), x.data()), 0);
  // The first term is the plain sum of 32 ones, as this flag divides in the inverse only.
  EXPECT_DOUBLE_EQ(x[0], 32);

  // The order is refused: the old specification is gone, the old order stays.
  for (const int order : {-1, 31, 40}) {
    // Init returns true here although no specification was made, so its result alone does not tell
    // whether transforms will work; HasSpec does.
    EXPECT_TRUE(fft.Init(order, FFTSingle, SigHintFast, FFTDivInvByN)) << order;
    EXPECT_FALSE(fft.HasSpec());
    EXPECT_EQ(fft.Order(), 5);
    EXPECT_EQ(fft.Kind(), FFTDouble);
    EXPECT_LT(fft.Forward(x.data(), x.data()), 0);
    EXPECT_LT(fft.Inverse(nullptr, nullptr), 0);
  }
}

// A library bound after a specification was made: its entries count their calls and own one spec.
struct FakeLibrary {
  // Apart from InitAlloc, the entries return the new count as their status. It is not negative, so
  // it passes for success, and it shows through Forward and Inverse which call was made.
  static inline int Calls = 0;
  // Only the address of Token serves as the specification; nothing reads through it.
  static inline int Token = 0;
  static FFTSpecR32* Spec() { return reinterpret_cast<FFTSpecR32*>(&Token); }

  static SigStatus SIGPRIMS_CALL InitAlloc(FFTSpecR32** spec, int, int, int) {
    ++Calls;
    *spec = Spec();
    return SigNoErr;
  }
  static SigStatus SIGPRIMS_CALL Free(FFTSpecR32* spec) {
    EXPECT_EQ(spec, Spec());
    return ++Calls;
  }
  static SigStatus SIGPRIMS_CALL BufSize(const FFTSpecR32* spec, int* size) {
    EXPECT_EQ(spec, Spec());
    *size = 16;
    return ++Calls;
  }
  static SigStatus SIGPRIMS_CALL Transform(const float*, float*, const FFTSpecR32* spec, std::uint8_t*) {
    EXPECT_EQ(spec, Spec());
    return ++Calls;
  }
  static SigStatus SIGPRIMS_CALL InPlace(float*, const FFTSpecR32* spec, std::uint8_t*) {
    EXPECT_EQ(spec, Spec());
    return ++Calls;
  }

  // Works on a copy of the table and replaces its single-precision FFT entries; the other entries
  // stay as they were passed in.
  static TSigPrimsProcs Bound(TSigPrimsProcs procs) {
    procs.ippsFFTInitAlloc_R_32f = InitAlloc;
    procs.ippsFFTFree_R_32f = Free;
    procs.ippsFFTGetBufSize_R_32f = BufSize;
    procs.ippsFFTFwd_RToPack_32f = Transform;
    procs.ippsFFTFwd_RToPack_32f_I = InPlace;
    procs.ippsFFTInv_PackToR_32f = Transform;
    procs.ippsFFTInv_PackToR_32f_I = InPlace;
    return procs;
  }
};

class TableSwap : public testing::Test {
 protected:
  // The destructor also runs when an ASSERT leaves the test early, so later tests never see the
  // fake entries.
  ~TableSwap() override { SigPrimsProcs = Ours; }
  const TSigPrimsProcs Ours = SigPrimsProcs;
};

TEST_F(TableSwap, ASpecIsUsedAndFreedOnlyByTheImplementationThatMadeIt) {
  FakeLibrary::Calls = 0;
  {
    TFFT ours;
    ASSERT_TRUE(ours.Init(4, FFTSingle, SigHintAccurate, FFTDivInvByN));
    SigPrimsProcs = FakeLibrary::Bound(Ours);
    TFFT theirs;
    ASSERT_TRUE(theirs.Init(4, FFTSingle, SigHintAccurate, FFTDivInvByN));
    EXPECT_EQ(FakeLibrary::Calls, 1);
    // From here the table no longer matches the object theirs, which must go on with the entries
    // it was made with.
    SigPrimsProcs = Ours;  // the table changes under both objects again

    ours.AllocWorkBuffer();
    const std::vector<float> x = Noise<float>(16);
    std::vector<float> y = x;
    EXPECT_GE(ours.Forward(y.data(), y.data()), 0);
    EXPECT_GE(ours.Inverse(y.data(), y.data()), 0);
    for (std::size_t i = 0; i < x.size(); ++i) EXPECT_NEAR(y[i], x[i], 1e-6f) << i;

    // Asking for the buffer size is the fake's second call, so the three transforms that follow
    // return 3, 4 and 5.
    theirs.AllocWorkBuffer();
    EXPECT_EQ(theirs.Forward(x.data(), y.data()), 3);
    EXPECT_EQ(theirs.Inverse(y.data(), y.data()), 4);
    EXPECT_EQ(theirs.Forward(nullptr, nullptr), 5);
    SigPrimsProcs = FakeLibrary::Bound(Ours);  // ours must not reach the fake's free either
  }
  // theirs is destroyed first and its free is the sixth call. ours follows while the fake is
  // bound; freeing it through the table would make a seventh.
  EXPECT_EQ(FakeLibrary::Calls, 6);
}

}  // namespace
}  // namespace orv
