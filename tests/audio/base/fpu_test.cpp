#include "audio/base/fpu.h"

#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <cmath>
#include <limits>

#include "platform/os/cpu.h"

namespace orv {
namespace {

constexpr int IntMax = std::numeric_limits<int>::max();
constexpr int IntMin = std::numeric_limits<int>::min();
constexpr unsigned MXCSRStatusFlags = 0x3F;
constexpr std::uint16_t X87ExceptionFlags = 0x3F;
constexpr std::uint16_t HostDefaultWord = 0x023F;  // 53-bit precision, as Windows starts a thread

std::uint16_t FPUStatusWord() {
  std::uint16_t word;
  __asm__ volatile("fnstsw %0" : "=m"(word));
  return word;
}

// Leaves the thread's registers and the setting as the test found them.
class FloatingPointTest : public testing::Test {
 protected:
  void SetUp() override {
    savedCsr_ = _mm_getcsr();
    savedSetting_ = MXCSRSetting;
  }
  void TearDown() override {
    _mm_setcsr(savedCsr_);
    MXCSRSetting = savedSetting_;
    ResetFPU();
  }

 private:
  unsigned savedCsr_ = 0;
  std::int32_t savedSetting_ = 0;
};

TEST_F(FloatingPointTest, SettersLoadTheirWords) {
  SetFPURoundDown();
  EXPECT_EQ(FPUControlWord(), FPUWordRoundDown);
  SetFPURoundNearest();
  EXPECT_EQ(FPUControlWord(), FPUWordStandard);
}

TEST_F(FloatingPointTest, ResetClearsPendingExceptionsAndLoadsTheStandardWord) {
  SetFPUControlWord(FPUWordChop);
  volatile long double zero = 0;
  volatile long double quotient = 1 / zero;  // raises the masked zero-divide flag
  (void)quotient;
  ASSERT_NE(FPUStatusWord() & X87ExceptionFlags, 0);
  ResetFPU();
  EXPECT_EQ(FPUStatusWord() & X87ExceptionFlags, 0);
  EXPECT_EQ(FPUControlWord(), FPUWordStandard);
}

// Each conversion starts under another word and must end under the standard one.
TEST_F(FloatingPointTest, TruncationsEndUnderTheStandardWord) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float x;
    int expected;
  } singles[] = {
      {-2.7f, -2},     {2.7f, 2},
      {-0.5f, 0},      {2147483520.0f, 2147483520},
      {3e9f, IntMax},  {-2147483648.0f, IntMin},
      {-3e9f, IntMin}, {nan, 0},
  };
  for (const auto& c : singles) {
    SetFPURoundDown();
    EXPECT_EQ(TruncSingle(c.x), c.expected) << c.x;
    EXPECT_EQ(FPUControlWord(), FPUWordStandard);
  }
  const struct {
    double x;
    int expected;
  } doubles[] = {
      {-2.7, -2}, {2147483647.9, IntMax}, {2147483648.0, IntMax}, {-2147483648.9, IntMin}, {-1e300, IntMin},
  };
  for (const auto& c : doubles) {
    SetFPUControlWord(FPUWordChop);
    EXPECT_EQ(TruncDouble(c.x), c.expected) << c.x;
    EXPECT_EQ(FPUControlWord(), FPUWordStandard);
  }
}

TEST_F(FloatingPointTest, FracSingleKeepsTheSignAndEndsUnderTheStandardWord) {
  SetFPURoundDown();
  EXPECT_EQ(FracSingle(2.75f), 0.75L);
  EXPECT_EQ(FPUControlWord(), FPUWordStandard);
  SetFPURoundDown();
  EXPECT_EQ(FracSingle(-2.75f), -0.75L);
  // A whole number leaves +0; subtracting under round-down would have given -0.
  SetFPURoundDown();
  const long double whole = FracSingle(-2.0f);
  EXPECT_EQ(whole, 0.0L);
  EXPECT_FALSE(std::signbit(whole));
  EXPECT_TRUE(std::isnan(FracSingle(std::numeric_limits<float>::infinity())));
}

TEST_F(FloatingPointTest, RoundingScopeRestoresTheStandardWordOnEveryExit) {
  const auto underRoundDown = [](bool leaveEarly) {
    const FPURoundingScope scope(FPUWordRoundDown);
    long double x = -0.5L;
    __asm__ volatile("frndint" : "+t"(x));  // -1 under round-down, -0 to the nearest
    if (leaveEarly) return x;
    return x * 2;
  };
  EXPECT_EQ(underRoundDown(true), -1.0L);
  EXPECT_EQ(FPUControlWord(), FPUWordStandard);
  EXPECT_EQ(underRoundDown(false), -2.0L);
  EXPECT_EQ(FPUControlWord(), FPUWordStandard);
}

TEST_F(FloatingPointTest, StartUpLoadsTheSseSettingAndKeepsTheHostsX87Word) {
  SetFPUControlWord(HostDefaultWord);
  MXCSRSetting = MXCSRInitial;
  InitFloatingPoint();
  InitFloatingPoint();  // a second load adds nothing
  const std::int32_t expected = MXCSRInitial | (CpuFeatures().DenormalsAreZero ? MXCSRDenormalsAreZero : 0);
  EXPECT_EQ(MXCSRSetting, expected);
  EXPECT_EQ(_mm_getcsr() & ~MXCSRStatusFlags, static_cast<unsigned>(expected));
  EXPECT_EQ(FPUControlWord(), HostDefaultWord);
  // Flush-to-zero is in force: a result below the normal range becomes 0.
  volatile float tiny = 1e-30f;
  EXPECT_EQ(tiny * 1e-10f, 0.0f);
}

TEST_F(FloatingPointTest, ASettingOfNeverLeavesTheRegisterAlone) {
  _mm_setcsr(0x1F80);
  MXCSRSetting = MXCSRNever;
  LoadMXCSR();
  EXPECT_EQ(_mm_getcsr() & ~MXCSRStatusFlags, 0x1F80u);
}

}  // namespace
}  // namespace orv
