// Our own primitives against plain scalar references, on odd lengths and on buffers at every
// misalignment, with guards on both sides of each output to catch writes past its ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <vector>

#include "platform/sigprims/sigprims.h"

namespace orv::sigprims {
namespace {

// Checks the signal primitives by running them on generated data and comparing the results with
// plain scalar code, with double-precision sums and logarithms, or with known statistics.
// TestValues supplies repeatable input, TGuarded holds inputs and outputs at chosen offsets, and
// its guard check after a call catches writes outside the output. Similar functions share a table
// of cases or a template helper, so one loop covers them at many lengths. Status codes for bad
// arguments come last, driven by small buffers at namespace scope. ASSERT macros leave the current
// function on failure, while EXPECT macros let its loops go on.
constexpr int Lengths[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 33, 1001};
// Four floats make 16 bytes, so for float these offsets reach each position within a 16-byte
// block, wherever the allocation itself starts.
constexpr int Offsets[] = {0, 1, 2, 3};  // elements past an allocation's start
// Nonzero, so a fill with zeros that runs past the block changes a guard and is noticed.
constexpr unsigned char GuardByte = 0xA5;
// Eight floats are 32 bytes, so the leading guard does not alter a float block's position within
// 16 bytes; only the offset does.
constexpr int GuardElements = 8;

// A block of len elements at an offset, between guard bytes.
template <class T>
class TGuarded {
 public:
  // The size covers a leading guard of GuardElements + offset, the len elements, and a trailing
  // guard of GuardElements. With len 5 and offset 3 that is 11 + 5 + 8 = 24 elements. The fill
  // covers the data elements too, so an output element that a call leaves unwritten still holds
  // the guard pattern.
  TGuarded(int len, int offset) : Len_(len), Offset_(offset), Storage_(len + offset + 2 * GuardElements) {
    std::memset(Storage_.data(), GuardByte, Storage_.size() * sizeof(T));
  }
  // The offset is added after the leading guard, so elements skipped to misalign the block count
  // as guard as well.
  T* Data() { return Storage_.data() + GuardElements + Offset_; }
  T& operator[](int i) { return Data()[i]; }
  // Works on bytes rather than elements, so the test does not depend on comparing T values. With
  // float, len 5 and offset 3, bytes 44 to 63 are data and the rest of the 96 must still equal
  // GuardByte.
  bool GuardsIntact() const {
    const auto* bytes = reinterpret_cast<const unsigned char*>(Storage_.data());
    const std::size_t begin = (GuardElements + Offset_) * sizeof(T);
    const std::size_t end = begin + Len_ * sizeof(T);
    for (std::size_t i = 0; i < Storage_.size() * sizeof(T); ++i) {
      if ((i < begin || i >= end) && bytes[i] != GuardByte) return false;
    }
    return true;
  }

 private:
  int Len_;
  int Offset_;
  std::vector<T> Storage_;
};

// Reproducible test values in [-2, 2), a few of them exactly zero.
std::vector<float> TestValues(int len, unsigned seed) {
  std::vector<float> values(len);
  // The top 24 bits of the seed, less 2^23, fit a float exactly, and dividing by 2^22 only changes
  // the exponent, so no rounding occurs. Unsigned overflow in the step wraps by definition. Zeros
  // fall at indices 5, 16, 27 and so on, so blocks shorter than 6 contain no forced zero.
  for (int i = 0; i < len; ++i) {
    seed = seed * 1664525u + 1013904223u;
    values[i] =
        (i % 11 == 5) ? 0.0f : static_cast<float>(static_cast<int>(seed >> 8) - (1 << 23)) / (1 << 22);
  }
  return values;
}

// Copies as many elements as values holds, so the block must be at least that long; a longer
// vector would overwrite the trailing guard.
template <class T>
void Fill(TGuarded<T>& block, const std::vector<T>& values) {
  std::copy(values.begin(), values.end(), block.Data());
}

// ---- Element-wise float operations: one table, each case with its scalar reference ----

using TElementOp = std::function<SigStatus(const float* a, const float* b, float* dst, int len)>;

// In-place forms get dst filled with a first, then work on it.
TElementOp InPlace(const std::function<SigStatus(const float* b, float* srcDst, int len)>& op) {
  // Captures op by value because the returned function outlives the temporary that the table
  // passes in. Since a is copied to dst first, the loop in the test can treat in-place and
  // out-of-place forms alike.
  return [op](const float* a, const float* b, float* dst, int len) {
    std::copy(a, a + len, dst);
    return op(b, dst, len);
  };
}

// 0.75 and 0.25 are exact in binary, so primitive and reference work with the same constant.
constexpr float Constant = 0.75f;
// Lies inside the range of TestValues, so longer blocks have values on both sides of the
// threshold, and the forced zeros fall below it.
constexpr float Level = 0.25f;

// Ours is a std::function because the lambda from InPlace has a capture; Reference can be a plain
// pointer because its lambdas have none. Both take a and b even where the operation ignores one,
// so that a single loop serves the whole table.
struct TElementCase {
  const char* Name;
  TElementOp Ours;
  float (*Reference)(float a, float b);
};

// To cover another element-wise operation, add a row whose reference computes one element in
// float; the test compares with ==, so a reference in another precision or order of operations
// could differ in the last bit.
const TElementCase ElementCases[] = {
    {"Add", ippsAdd_32f, [](float a, float b) { return a + b; }},
    {"Add_I", InPlace(ippsAdd_32f_I), [](float a, float b) { return a + b; }},
    {"AddC_I", InPlace([](const float*, float* d, int n) { return ippsAddC_32f_I(Constant, d, n); }),
     [](float a, float) { return a + Constant; }},
    {"Mul", ippsMul_32f, [](float a, float b) { return a * b; }},
    {"Mul_I", InPlace(ippsMul_32f_I), [](float a, float b) { return a * b; }},
    {"MulC", [](const float* a, const float*, float* d, int n) { return ippsMulC_32f(a, Constant, d, n); },
     [](float a, float) { return a * Constant; }},
    {"MulC_I", InPlace([](const float*, float* d, int n) { return ippsMulC_32f_I(Constant, d, n); }),
     [](float a, float) { return a * Constant; }},
    {"Sqr", [](const float* a, const float*, float* d, int n) { return ippsSqr_32f(a, d, n); },
     [](float a, float) { return a * a; }},
    {"Threshold_LT_I",
     InPlace([](const float*, float* d, int n) { return ippsThreshold_LT_32f_I(d, n, Level); }),
     [](float a, float) { return a < Level ? Level : a; }},
    {"Set", [](const float*, const float*, float* d, int n) { return ippsSet_32f(Constant, d, n); },
     [](float, float) { return Constant; }},
    {"Zero", [](const float*, const float*, float* d, int n) { return ippsZero_32f(d, n); },
     [](float, float) { return 0.0f; }},
    {"Move", [](const float* a, const float*, float* d, int n) { return ippsMove_32f(a, d, n); },
     [](float a, float) { return a; }},
};

TEST(Primitives, ElementWiseOperationsMatchTheirScalarReference) {
  for (const TElementCase& c : ElementCases) {
    for (const int len : Lengths) {
      for (const int offset : Offsets) {
        const std::vector<float> a = TestValues(len, 1), b = TestValues(len, 2);
        // The three blocks get different offsets, for example 1, 2 and 0 when offset is 1, so a
        // primitive that aligns itself to one pointer still meets the others misaligned.
        TGuarded<float> in1(len, offset), in2(len, (offset + 1) % 4), out(len, (offset + 3) % 4);
        Fill(in1, a);
        Fill(in2, b);
        ASSERT_EQ(c.Ours(in1.Data(), in2.Data(), out.Data(), len), SigNoErr) << c.Name;
        for (int i = 0; i < len; ++i) {
          // Compared without a tolerance, so vector body and tail must both round as the scalar
          // code does. The expected value comes from the vectors a and b, not from the guarded
          // inputs. As == treats -0 and 0 as equal, the sign of a zero is not checked.
          ASSERT_EQ(out[i], c.Reference(a[i], b[i])) << c.Name << " len " << len << " at " << i;
        }
        EXPECT_TRUE(out.GuardsIntact()) << c.Name << " len " << len << " offset " << offset;
      }
    }
  }
}

// ---- Complex values ----

struct TComplexCase {
  const char* Name;
  SigStatus(SIGPRIMS_CALL* Ours)(const SigComplex32*, float*, int);
  float (*Reference)(float re, float im);
};

// Both references take the real part first, matching the pairs of floats that the test reads as
// values[2 * i] and values[2 * i + 1].
const TComplexCase ComplexCases[] = {
    {"Magnitude", ippsMagnitude_32fc, [](float re, float im) { return std::sqrt(re * re + im * im); }},
    {"PowerSpectr", ippsPowerSpectr_32fc, [](float re, float im) { return re * re + im * im; }},
};

TEST(Primitives, MagnitudeAndPowerOfComplexValues) {
  for (const TComplexCase& c : ComplexCases) {
    for (const int len : Lengths) {
      for (const int offset : Offsets) {
        // Two floats make one complex value, so the input block has 2 * len elements while the
        // output has len. An odd offset then starts a complex value at a float that need not be
        // 8-byte aligned.
        const std::vector<float> values = TestValues(2 * len, 3);
        TGuarded<float> in(2 * len, offset), out(len, (offset + 2) % 4);
        Fill(in, values);
        // Complex values are only as aligned as their floats.
        ASSERT_EQ(c.Ours(reinterpret_cast<const SigComplex32*>(in.Data()), out.Data(), len), SigNoErr);
        for (int i = 0; i < len; ++i) {
          ASSERT_EQ(out[i], c.Reference(values[2 * i], values[2 * i + 1])) << c.Name << " len " << len;
        }
        EXPECT_TRUE(out.GuardsIntact()) << c.Name << " len " << len;
      }
    }
  }
}

// The packed spectrum of len real points, unpacked into its len / 2 + 1 bins.
std::vector<std::complex<float>> Unpack(const float* packed, int len) {
  // Bin 0 and, for even len, the last bin are real and take one float each; the others take a real
  // and imaginary pair. Length 8 gives five bins: p0, (p1, p2), (p3, p4), (p5, p6), p7. Length 5
  // gives three: p0, (p1, p2), (p3, p4).
  std::vector<std::complex<float>> bins(len / 2 + 1);
  bins[0] = packed[0];
  // The condition 2 * k < len keeps the imaginary index within the array and leaves the last bin
  // of an even length to the next line. Lengths 1 and 2 skip the loop.
  for (int k = 1; 2 * k < len; ++k) bins[k] = {packed[2 * k - 1], packed[2 * k]};
  if (len % 2 == 0) bins[len / 2] = packed[len - 1];
  return bins;
}

TEST(Primitives, MulPackMultipliesPackedSpectraBinByBin) {
  for (const int len : Lengths) {
    for (const bool inPlace : {false, true}) {
      const std::vector<float> a = TestValues(len, 4), b = TestValues(len, 5);
      TGuarded<float> in1(len, 1), in2(len, 2), out(len, 3);
      Fill(in1, a);
      Fill(in2, b);
      // In place, the first input is also the output, so the expected product below must come from
      // a and b, which the call cannot change.
      float* const dst = inPlace ? in1.Data() : out.Data();
      ASSERT_EQ(ippsMulPack_32f(in1.Data(), in2.Data(), dst, len), SigNoErr);
      const auto x = Unpack(a.data(), len), y = Unpack(b.data(), len), product = Unpack(dst, len);
      for (std::size_t k = 0; k < x.size(); ++k) {
        const std::complex<float> expected = x[k] * y[k];
        EXPECT_NEAR(product[k].real(), expected.real(), 1e-6f) << "len " << len << " bin " << k;
        EXPECT_NEAR(product[k].imag(), expected.imag(), 1e-6f) << "len " << len << " bin " << k;
      }
      // Checks both possible outputs: out for the separate destination and in1 for the in-place
      // round.
      EXPECT_TRUE(in1.GuardsIntact() && out.GuardsIntact()) << "len " << len;
    }
  }
}

TEST(Primitives, RealToCplxPairsTwoArraysAndZeroesAnAbsentPart) {
  for (const int len : Lengths) {
    const std::vector<float> re = TestValues(len, 6), im = TestValues(len, 7);
    TGuarded<float> a(len, 1), b(len, 2);
    Fill(a, re);
    Fill(b, im);
    // Each case pairs its pointers with the value expected in each half of a complex element. One
    // null part is valid input here and means zeros; both null is an error, covered in ErrorCases.
    struct {
      const float* Re;
      const float* Im;
      float (*ExpectedRe)(float, float);
      float (*ExpectedIm)(float, float);
    } const cases[] = {
        {a.Data(), b.Data(), [](float r, float) { return r; }, [](float, float i) { return i; }},
        {a.Data(), a.Data(), [](float r, float) { return r; },
         [](float r, float) { return r; }},  // mono to stereo
        {nullptr, b.Data(), [](float, float) { return 0.0f; }, [](float, float i) { return i; }},
        {a.Data(), nullptr, [](float r, float) { return r; }, [](float, float) { return 0.0f; }},
    };
    for (const auto& c : cases) {
      // A fresh block per case starts from nonzero guard bytes, so zeros expected for an absent
      // part must have been written by the call and cannot be left from an earlier case.
      TGuarded<float> out(2 * len, 3);
      ASSERT_EQ(ippsRealToCplx_32f(c.Re, c.Im, reinterpret_cast<SigComplex32*>(out.Data()), len), SigNoErr);
      for (int i = 0; i < len; ++i) {
        ASSERT_EQ(out[2 * i], c.ExpectedRe(re[i], im[i])) << "len " << len;
        ASSERT_EQ(out[2 * i + 1], c.ExpectedIm(re[i], im[i])) << "len " << len;
      }
      EXPECT_TRUE(out.GuardsIntact()) << "len " << len;
    }
  }
}

// ---- Conversion and interleaving ----

TEST(Primitives, Convert16sTo32fKeepsTheIntegerValues) {
  for (const int len : Lengths) {
    TGuarded<std::int16_t> in(len, 1);
    TGuarded<float> out(len, 2);
    for (int i = 0; i < len; ++i) {
      // Mixes values near both ends of the 16-bit range with values from -1000 to 1000: i = 0, 1,
      // 2 give -32768, 32766 and 954. Each 16-bit integer is exact in a float, which allows the
      // equality check below.
      in[i] = static_cast<std::int16_t>(i % 3 == 0 ? -32768 + i
                                                   : (i % 3 == 1 ? 32767 - i : (i * 977) % 2001 - 1000));
    }
    ASSERT_EQ(ippsConvert_16s32f(in.Data(), out.Data(), len), SigNoErr);
    for (int i = 0; i < len; ++i) ASSERT_EQ(out[i], static_cast<float>(in[i])) << "len " << len;
    EXPECT_TRUE(out.GuardsIntact());
  }
}

// Interleaves generated planes, checks the frames element by element, then splits those frames
// into other planes and compares them with the first ones. Checking the middle step matters,
// because two functions that share the same wrong order would still cancel out in a round trip.
template <class T>
void CheckInterleaving(SigStatus(SIGPRIMS_CALL* interleave)(const T* const*, int, int, T*),
                       SigStatus(SIGPRIMS_CALL* deinterleave)(const T*, int, int, T**)) {
  for (const int channels : {1, 2, 3, 5}) {
    for (const int len : Lengths) {
      std::vector<TGuarded<T>> planes, back;
      std::vector<const T*> in;
      std::vector<T*> out;
      for (int c = 0; c < channels; ++c) {
        planes.emplace_back(len, c % 4);
        back.emplace_back(len, (c + 1) % 4);
      }
      for (int c = 0; c < channels; ++c) {
        // With at most five channels, a step of 8 per frame makes each value differ from all
        // others, so a swapped channel or frame shows up. Subtracting 4 * len brings in negative
        // values and keeps the largest length within 16 bits: from -4004 to 4000.
        for (int i = 0; i < len; ++i) planes[c][i] = static_cast<T>(i * 8 + c - 4 * len);
        in.push_back(planes[c].Data());
        out.push_back(back[c].Data());
      }
      // Frame i occupies elements i * channels up to i * channels + channels - 1, so the block
      // holds len * channels elements.
      TGuarded<T> frames(len * channels, 3);
      ASSERT_EQ(interleave(in.data(), channels, len, frames.Data()), SigNoErr);
      for (int i = 0; i < len; ++i) {
        for (int c = 0; c < channels; ++c) {
          ASSERT_EQ(frames[i * channels + c], planes[c][i]) << channels << " channels, len " << len;
        }
      }
      EXPECT_TRUE(frames.GuardsIntact());
      ASSERT_EQ(deinterleave(frames.Data(), channels, len, out.data()), SigNoErr);
      for (int c = 0; c < channels; ++c) {
        for (int i = 0; i < len; ++i)
          ASSERT_EQ(back[c][i], planes[c][i]) << channels << " channels, len " << len;
        EXPECT_TRUE(back[c].GuardsIntact());
      }
    }
  }
}

TEST(Primitives, InterleavingAndBackKeepsEveryChannel) {
  CheckInterleaving<std::int16_t>(ippsInterleave_16s, ippsDeinterleave_16s);
  CheckInterleaving<float>(ippsInterleave_32f, ippsDeinterleave_32f);
}

// ---- Moves with overlap, in both directions ----

template <class T>
void CheckOverlappingMoves(SigStatus(SIGPRIMS_CALL* move)(const T*, T*, int)) {
  // The longest length, 61, plus the shift of 3 just fills the block of 64. Length 1 does not
  // overlap at this shift; 5, 17 and 61 do.
  constexpr int Size = 64;
  constexpr int Shift = 3;
  for (const int len : {1, 5, 17, 61}) {
    for (const bool forward : {true, false}) {
      std::vector<T> block(Size), expected;
      // Values 1 to 64 are distinct and fit a byte, so the same data serves all three element
      // types.
      for (int i = 0; i < Size; ++i) block[i] = static_cast<T>(i + 1);
      expected = block;
      // Forward, a simple ascending copy would read elements it had already overwritten: for
      // length 5 it would write 1 2 3 1 2 instead of 1 2 3 4 5. Backward, a descending copy would
      // fail in the same way.
      const int from = forward ? 0 : Shift, to = forward ? Shift : 0;
      // The expected result goes through this separate copy, so building it never copies between
      // overlapping ranges. Comparing whole blocks afterwards also shows writes outside the
      // destination.
      const std::vector<T> source(block.begin() + from, block.begin() + from + len);
      std::copy(source.begin(), source.end(), expected.begin() + to);
      ASSERT_EQ(move(block.data() + from, block.data() + to, len), SigNoErr);
      EXPECT_EQ(block, expected) << "len " << len << (forward ? " forward" : " backward");
    }
  }
}

TEST(Primitives, MovesAllowOverlap) {
  CheckOverlappingMoves<std::uint8_t>(ippsMove_8u);
  CheckOverlappingMoves<float>(ippsMove_32f);
  CheckOverlappingMoves<double>(ippsMove_64f);
}

TEST(Primitives, ZeroBytesClearsExactlyTheBlock) {
  for (const int len : Lengths) {
    TGuarded<std::uint8_t> block(len, 1);
    ASSERT_EQ(ippsZero_8u(block.Data(), len), SigNoErr);
    // The block was filled with the nonzero guard byte, so a byte the call skipped fails here.
    for (int i = 0; i < len; ++i) ASSERT_EQ(block[i], 0);
    EXPECT_TRUE(block.GuardsIntact());
  }
}

// ---- Sum ----

TEST(Primitives, SumMatchesADoublePrecisionSum) {
  for (const int len : Lengths) {
    for (const int offset : Offsets) {
      const std::vector<float> values = TestValues(len, 8);
      TGuarded<float> in(len, offset);
      Fill(in, values);
      // The sum of absolute values scales the tolerance. Positive and negative values can nearly
      // cancel, and a tolerance relative to the sum itself would then be too tight for float
      // results.
      double exact = 0.0, magnitude = 0.0;
      for (const float v : values) {
        exact += v;
        magnitude += std::fabs(v);
      }
      for (const int hint : {SigHintNone, SigHintFast, SigHintAccurate}) {
        // Starting from NaN makes a call that returns success without storing a sum fail, since a
        // NaN is not near anything. The small constant in the check keeps the tolerance above
        // zero.
        float sum = NAN;
        ASSERT_EQ(ippsSum_32f(in.Data(), len, &sum, hint), SigNoErr);
        EXPECT_NEAR(sum, exact, 1e-6 * magnitude + 1e-30) << "len " << len;
      }
    }
  }
}

// A long block of one value: a float running sum drifts by a percent here.
TEST(Primitives, SumOfALongBlockDoesNotDrift) {
  constexpr int Count = 1000000;
  const std::vector<float> values(Count, 0.1f);
  float sum = 0.0f;
  ASSERT_EQ(ippsSum_32f(values.data(), Count, &sum, SigHintNone), SigNoErr);
  // The double product is exact, as a 24-bit significand times a 20-bit count fits in 53 bits. It
  // is about 100000.0015; floats there lie 1/128 apart, so the expected result is 100000 and the
  // primitive must hit it exactly.
  EXPECT_EQ(sum, static_cast<float>(Count * static_cast<double>(0.1f)));
}

// ---- Logarithm ----

// Asked for 11 correct bits; we give about 20, and hold that here.
constexpr double Log10Tolerance = 1.0 / (1 << 20);

TEST(Primitives, Log10IsAccurateFromSubnormalsToTheLargestFloat) {
  std::vector<float> values;
  // 2^-149 is the smallest subnormal float and 127 the largest exponent. At the subnormal end
  // ldexp rounds, so some mantissas give the same value twice, which does no harm. 1.4142135f and
  // 1.4142137f are neighbouring floats on either side of the square root of 2, a common place for
  // a logarithm to switch its reduction.
  for (int e = -149; e <= 127; ++e) {
    for (const float m : {1.0f, 1.0000001f, 1.1f, 1.3f, 1.4142135f, 1.4142137f, 1.7f, 1.9999999f}) {
      const float x = std::ldexp(m, e);
      if (std::isfinite(x) && x > 0.0f) values.push_back(x);
    }
  }
  // Near 1 the logarithm approaches zero, so a relative tolerance leaves very little absolute
  // error there.
  for (const float near1 : {0.9999999f, 0.99f, 1.0000001f, 1.01f, 10.0f, 100.0f, 0.001f})
    values.push_back(near1);
  values.push_back(std::numeric_limits<float>::max());
  const int len = static_cast<int>(values.size());
  for (const int offset : Offsets) {
    TGuarded<float> in(len, offset), out(len, (offset + 1) % 4);
    Fill(in, values);
    ASSERT_EQ(ippsLog10_32f_A11(in.Data(), out.Data(), len), SigNoErr);
    for (int i = 0; i < len; ++i) {
      const double exact = std::log10(static_cast<double>(values[i]));
      // The tolerance is relative to the exact result. For x = 1, which the loop above includes,
      // it is zero, so the primitive must return exactly 0.
      ASSERT_NEAR(out[i], exact, Log10Tolerance * std::fabs(exact)) << "log10 of " << values[i];
    }
    EXPECT_TRUE(out.GuardsIntact());
  }
}

TEST(Primitives, Log10OfSpecialValues) {
  constexpr float Inf = std::numeric_limits<float>::infinity();
  const float NaN = std::numeric_limits<float>::quiet_NaN();
  struct {
    float X;
    float Expected;
  } const cases[] = {{1.0f, 0.0f}, {0.0f, -Inf}, {-0.0f, -Inf}, {Inf, Inf},
                     {-1.0f, NaN}, {-Inf, NaN},  {NaN, NaN}};
  // Each case alone, so that it runs in the tail, and all together in one block of four and a tail.
  std::vector<float> all;
  for (const auto& c : cases) {
    float out = 0.0f;
    ASSERT_EQ(ippsLog10_32f_A11(&c.X, &out, 1), SigNoErr);
    // A NaN compares unequal even to itself, so it needs its own test instead of EXPECT_EQ.
    if (std::isnan(c.Expected)) {
      EXPECT_TRUE(std::isnan(out)) << c.X;
    } else {
      EXPECT_EQ(out, c.Expected) << c.X;
    }
    all.push_back(c.X);
  }
  std::vector<float> out(all.size());
  // The seven cases give one block of four and a tail of three. Values are pushed in case order,
  // so out[i] belongs to cases[i], and a special value must not disturb its neighbours in the
  // block.
  ASSERT_EQ(ippsLog10_32f_A11(all.data(), out.data(), static_cast<int>(all.size())), SigNoErr);
  for (std::size_t i = 0; i < all.size(); ++i) {
    EXPECT_TRUE(out[i] == cases[i].Expected || (std::isnan(out[i]) && std::isnan(cases[i].Expected)))
        << all[i];
  }
}

// ---- Random values ----

using TRandom = SigStatus(SIGPRIMS_CALL*)(float*, int, float, float, unsigned*);

// Both generators share one signature, but the two floats differ in meaning: the lower and upper
// bound for the uniform one, the mean and standard deviation for the Gaussian one.
struct TRandomCase {
  const char* Name;
  TRandom Ours;
};

const TRandomCase RandomCases[] = {{"Uniform", ippsRandUniform_Direct_32f},
                                   {"Gauss", ippsRandGauss_Direct_32f}};

// The seed carries the sequence on: two calls give what one longer call gives, and again from the
// same seed the same values; another seed gives other values.
TEST(Primitives, RandomValuesContinueOneSequenceThroughTheSeed) {
  // 301 is odd and one more than a multiple of four, so the first call stops inside a pair and
  // inside a block of four. A generator that discards the rest of such a group, or keeps it
  // outside the seed, would not match the single long call.
  constexpr int First = 301, Second = 700;
  for (const TRandomCase& c : RandomCases) {
    unsigned seed = 12345;
    std::vector<float> whole(First + Second), split(First + Second), other(First + Second);
    ASSERT_EQ(c.Ours(whole.data(), First + Second, -1.0f, 1.0f, &seed), SigNoErr);
    const unsigned after = seed;
    EXPECT_NE(after, 12345u) << c.Name;
    seed = 12345;
    ASSERT_EQ(c.Ours(split.data(), First, -1.0f, 1.0f, &seed), SigNoErr);
    ASSERT_EQ(c.Ours(split.data() + First, Second, -1.0f, 1.0f, &seed), SigNoErr);
    EXPECT_EQ(split, whole) << c.Name;
    // Besides equal values, both paths must leave the same seed, or a third call would diverge.
    EXPECT_EQ(seed, after) << c.Name;
    seed = 12346;
    ASSERT_EQ(c.Ours(other.data(), First + Second, -1.0f, 1.0f, &seed), SigNoErr);
    EXPECT_NE(other, whole) << c.Name;
  }
}

struct TMoments {
  double Mean, StdDev, Outside;  // Outside: the share of values beyond two standard deviations
};

// The mean and stdDev passed in are the requested ones, not measured ones. The returned StdDev is
// therefore the root mean square distance from the requested mean, and a shifted mean raises it
// too. The values must not be empty, since all three results divide by their count.
TMoments Measure(const std::vector<float>& values, double mean, double stdDev) {
  double sum = 0, squares = 0, outside = 0;
  for (const float v : values) {
    sum += v;
    squares += (v - mean) * (v - mean);
    // The comparison adds 1 for a value beyond two standard deviations and 0 otherwise.
    outside += std::fabs(v - mean) > 2 * stdDev;
  }
  const double n = static_cast<double>(values.size());
  return {sum / n, std::sqrt(squares / n), outside / n};
}

TEST(Primitives, RandomValuesHaveTheAskedDistribution) {
  constexpr int Count = 200000;
  std::vector<float> values(Count);
  // A fixed seed makes the statistics repeatable; it runs on from the uniform call into the
  // Gaussian one.
  unsigned seed = 7;
  ASSERT_EQ(ippsRandUniform_Direct_32f(values.data(), Count, 2.0f, 6.0f, &seed), SigNoErr);
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  EXPECT_GE(*lowest, 2.0f);
  EXPECT_LE(*highest, 6.0f);
  // The standard deviation of a uniform distribution is its width over the square root of 12: 4 /
  // 3.464 = 1.155. Twice that is 2.309, more than the half width of 2, which is why no value may
  // count as outside.
  const double uniformSd = 4.0 / std::sqrt(12.0);
  const TMoments uniform = Measure(values, 4.0, uniformSd);
  // Five standard errors of the mean: 5 * 1.155 / 447.2, or about 0.013.
  EXPECT_NEAR(uniform.Mean, 4.0, 5 * uniformSd / std::sqrt(Count));
  EXPECT_NEAR(uniform.StdDev, uniformSd, 0.01 * uniformSd);
  EXPECT_EQ(uniform.Outside, 0.0);  // |x - mean| is at most 1.73 standard deviations

  ASSERT_EQ(ippsRandGauss_Direct_32f(values.data(), Count, -3.0f, 0.5f, &seed), SigNoErr);
  const TMoments normal = Measure(values, -3.0, 0.5);
  EXPECT_NEAR(normal.Mean, -3.0, 5 * 0.5 / std::sqrt(Count));
  EXPECT_NEAR(normal.StdDev, 0.5, 0.01 * 0.5);
  // Out of 200000 values about 9100 should lie outside; the tolerance allows 600 more or fewer.
  EXPECT_NEAR(normal.Outside, 0.0455, 0.003);  // a normal distribution's tails
}

// ---- Argument errors: null pointers first, then lengths below 1 ----

float A[16], B[16], D[16];
std::int16_t S[16];
std::uint8_t Bytes[16];
double Doubles[16];
SigComplex32 C[8];
// Shared by the generator rows of the error table, whose tests look only at the status and not at
// the values drawn.
unsigned Seed = 1;
const float* const PlanesIn[2] = {A, B};
float* PlanesOut[2] = {A, B};
// The two halves of S serve as two planes of eight elements. The successful calls use length 1, so
// these small shared buffers are large enough.
const std::int16_t* const ShortPlanesIn[2] = {S, S + 8};
std::int16_t* ShortPlanesOut[2] = {S, S + 8};

// Call passes valid pointers and varies only the length; CallWithNull passes a valid length with a
// pointer missing. Each error thus has a single cause.
struct TErrorCase {
  const char* Name;
  std::function<SigStatus(int len)> Call;
  std::function<SigStatus()> CallWithNull;
};

// The missing pointer is an input in some rows and an output, plane list or seed in others.
// RealToCplx_32f needs both parts null, because one absent part is allowed.
const TErrorCase ErrorCases[] = {
    {"Move_8u", [](int n) { return ippsMove_8u(Bytes, Bytes + 8, n); },
     [] { return ippsMove_8u(nullptr, Bytes, 1); }},
    {"Move_32f", [](int n) { return ippsMove_32f(A, D, n); }, [] { return ippsMove_32f(A, nullptr, 1); }},
    {"Move_64f", [](int n) { return ippsMove_64f(Doubles, Doubles + 8, n); },
     [] { return ippsMove_64f(nullptr, Doubles, 1); }},
    {"Zero_8u", [](int n) { return ippsZero_8u(Bytes, n); }, [] { return ippsZero_8u(nullptr, 1); }},
    {"Zero_32f", [](int n) { return ippsZero_32f(D, n); }, [] { return ippsZero_32f(nullptr, 1); }},
    {"Set_32f", [](int n) { return ippsSet_32f(1.0f, D, n); }, [] { return ippsSet_32f(1.0f, nullptr, 1); }},
    {"Convert_16s32f", [](int n) { return ippsConvert_16s32f(S, D, n); },
     [] { return ippsConvert_16s32f(nullptr, D, 1); }},
    {"RealToCplx_32f", [](int n) { return ippsRealToCplx_32f(A, B, C, n); },
     [] { return ippsRealToCplx_32f(nullptr, nullptr, C, 1); }},
    {"Interleave_16s", [](int n) { return ippsInterleave_16s(ShortPlanesIn, 2, n, S); },
     [] { return ippsInterleave_16s(nullptr, 2, 1, S); }},
    {"Interleave_32f", [](int n) { return ippsInterleave_32f(PlanesIn, 2, n, D); },
     [] { return ippsInterleave_32f(PlanesIn, 2, 1, nullptr); }},
    {"Deinterleave_16s", [](int n) { return ippsDeinterleave_16s(S, 2, n, ShortPlanesOut); },
     [] { return ippsDeinterleave_16s(S, 2, 1, nullptr); }},
    {"Deinterleave_32f", [](int n) { return ippsDeinterleave_32f(D, 2, n, PlanesOut); },
     [] { return ippsDeinterleave_32f(nullptr, 2, 1, PlanesOut); }},
    {"Add_32f", [](int n) { return ippsAdd_32f(A, B, D, n); }, [] { return ippsAdd_32f(A, nullptr, D, 1); }},
    {"Add_32f_I", [](int n) { return ippsAdd_32f_I(A, D, n); }, [] { return ippsAdd_32f_I(nullptr, D, 1); }},
    {"AddC_32f_I", [](int n) { return ippsAddC_32f_I(1.0f, D, n); },
     [] { return ippsAddC_32f_I(1.0f, nullptr, 1); }},
    {"Mul_32f", [](int n) { return ippsMul_32f(A, B, D, n); }, [] { return ippsMul_32f(nullptr, B, D, 1); }},
    {"Mul_32f_I", [](int n) { return ippsMul_32f_I(A, D, n); }, [] { return ippsMul_32f_I(A, nullptr, 1); }},
    {"MulC_32f", [](int n) { return ippsMulC_32f(A, 2.0f, D, n); },
     [] { return ippsMulC_32f(A, 2.0f, nullptr, 1); }},
    {"MulC_32f_I", [](int n) { return ippsMulC_32f_I(2.0f, D, n); },
     [] { return ippsMulC_32f_I(2.0f, nullptr, 1); }},
    {"Sqr_32f", [](int n) { return ippsSqr_32f(A, D, n); }, [] { return ippsSqr_32f(nullptr, D, 1); }},
    {"Sum_32f", [](int n) { return ippsSum_32f(A, n, D, SigHintNone); },
     [] { return ippsSum_32f(A, 1, nullptr, SigHintNone); }},
    {"Log10_32f_A11", [](int n) { return ippsLog10_32f_A11(A, D, n); },
     [] { return ippsLog10_32f_A11(nullptr, D, 1); }},
    {"Threshold_LT_32f_I", [](int n) { return ippsThreshold_LT_32f_I(D, n, 0.0f); },
     [] { return ippsThreshold_LT_32f_I(nullptr, 1, 0.0f); }},
    {"Magnitude_32fc", [](int n) { return ippsMagnitude_32fc(C, D, n); },
     [] { return ippsMagnitude_32fc(nullptr, D, 1); }},
    {"PowerSpectr_32fc", [](int n) { return ippsPowerSpectr_32fc(C, D, n); },
     [] { return ippsPowerSpectr_32fc(C, nullptr, 1); }},
    {"MulPack_32f", [](int n) { return ippsMulPack_32f(A, B, D, n); },
     [] { return ippsMulPack_32f(A, nullptr, D, 1); }},
    {"RandUniform_Direct_32f", [](int n) { return ippsRandUniform_Direct_32f(D, n, 0.0f, 1.0f, &Seed); },
     [] { return ippsRandUniform_Direct_32f(D, 1, 0.0f, 1.0f, nullptr); }},
    {"RandGauss_Direct_32f", [](int n) { return ippsRandGauss_Direct_32f(D, n, 0.0f, 1.0f, &Seed); },
     [] { return ippsRandGauss_Direct_32f(nullptr, 1, 0.0f, 1.0f, &Seed); }},
};

TEST(Primitives, ArgumentErrors) {
  for (const TErrorCase& c : ErrorCases) {
    // Success at length 1 shows that the other arguments are acceptable, so the errors at 0 and -3
    // come from the length alone.
    EXPECT_EQ(c.Call(1), SigNoErr) << c.Name;
    EXPECT_EQ(c.Call(0), SigSizeErr) << c.Name;
    EXPECT_EQ(c.Call(-3), SigSizeErr) << c.Name;
    EXPECT_EQ(c.CallWithNull(), SigNullPtrErr) << c.Name;
  }
}

// A channel count below 1 is a size error; a missing plane is a null pointer.
TEST(Primitives, InterleavingChecksItsChannels) {
  // The gap is in the second input plane but in the first output plane, so checking just one end
  // of a plane list would not pass both calls.
  const float* const missing[2] = {A, nullptr};
  float* missingOut[2] = {nullptr, B};
  EXPECT_EQ(ippsInterleave_32f(PlanesIn, 0, 1, D), SigSizeErr);
  EXPECT_EQ(ippsDeinterleave_16s(S, -1, 1, ShortPlanesOut), SigSizeErr);
  EXPECT_EQ(ippsInterleave_32f(missing, 2, 1, D), SigNullPtrErr);
  EXPECT_EQ(ippsDeinterleave_32f(D, 2, 1, missingOut), SigNullPtrErr);
}

}  // namespace
}  // namespace orv::sigprims
