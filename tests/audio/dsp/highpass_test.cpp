#include "audio/dsp/highpass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

namespace orv {
namespace {

constexpr double Rate = 44100;
// The transient detector's setting.
constexpr float DetectorCoef = 9.134e-5f;
constexpr float DetectorDamp = 0.96f;

// The settled output level of a unit sine through the filter, measured over its last second.
double MeasuredGain(double freq) {
  THighPass2 f{DetectorCoef, DetectorDamp};
  const int n = static_cast<int>(Rate) * 4;
  std::vector<float> x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(std::sin(2 * std::numbers::pi * freq * i / Rate));
  RunHighPass(f, x.data(), x.data(), n);  // in place
  double sumSquares = 0;
  for (int i = n - static_cast<int>(Rate); i < n; ++i) sumSquares += x[i] * x[i];
  return std::sqrt(2 * sumSquares / Rate);
}

// |1 - C / ((1 - z^-1)(1 - D z^-1) + C z^-1)| on the unit circle: the filter's transfer function.
double ExpectedGain(double freq) {
  const std::complex<double> zi = std::polar(1.0, -2 * std::numbers::pi * freq / Rate);
  const double c = DetectorCoef;
  const double d = DetectorDamp;
  return std::abs(1.0 - c / ((1.0 - zi) * (1.0 - d * zi) + c * zi));
}

TEST(HighPass, ResponseAtKnownFrequencies) {
  const struct {
    double Freq;
    double AtLeast;
    double AtMost;
  } cases[] = {
      {2, 0.0, 0.2},      // far below the corner: mostly gone
      {16, 0.55, 0.85},   // near the corner (about 16 Hz)
      {100, 0.98, 1.05},  // passes, with the slight rise above the corner
      {1000, 0.999, 1.005}, {10000, 0.999, 1.001},
  };
  for (const auto& c : cases) {
    const double gain = MeasuredGain(c.Freq);
    EXPECT_GE(gain, c.AtLeast) << c.Freq;
    EXPECT_LE(gain, c.AtMost) << c.Freq;
    EXPECT_NEAR(gain, ExpectedGain(c.Freq), 0.01) << c.Freq;
  }
}

TEST(HighPass, ConstantInputSettlesToZero) {
  THighPass2 f{DetectorCoef, DetectorDamp};
  std::vector<float> x(44100 * 3, 1.0f);
  std::vector<float> y(x.size());
  RunHighPass(f, x.data(), y.data(), static_cast<int>(x.size()));
  EXPECT_EQ(y.front(), 1.0f - DetectorCoef);  // the first value passes almost whole
  EXPECT_LT(std::fabs(y.back()), 1e-4);
  EXPECT_NEAR(f.Low, 1.0, 1e-4);
  // Split into blocks, the state carries the filter on as if it ran in one.
  THighPass2 g{DetectorCoef, DetectorDamp};
  std::vector<float> z(x.size());
  const int half = static_cast<int>(x.size() / 2);
  RunHighPass(g, x.data(), z.data(), half);
  RunHighPass(g, x.data() + half, z.data() + half, static_cast<int>(x.size()) - half);
  EXPECT_NEAR(z.back(), y.back(), 1e-6);
  ResetHighPass(g);
  EXPECT_EQ(g.Low, 0.0);
  EXPECT_EQ(g.Band, 0.0);
}

TEST(HighPass, DecayedStateIsFlushed) {
  THighPass2 f{DetectorCoef, DetectorDamp};
  f.Low = 1e-9;
  std::vector<float> zeros(64, 0.0f);
  RunHighPass(f, zeros.data(), zeros.data(), 64);
  EXPECT_EQ(f.Low, 0.0);
  EXPECT_EQ(f.Band, 0.0);
}

// Chains of several lengths against their filters' passes one by one over X, into another buffer and
// in place.
void ChainMatchesPasses(const std::vector<float>& x) {
  for (const int stages : {0, 1, 2, 4, 5, 9}) {
    std::vector<THighPass2> chain, inPlace, passes;
    for (int s = 0; s < stages; ++s) {
      // Stages differ, and carry state in from an earlier block.
      const THighPass2 f{DetectorCoef * static_cast<float>(1 + s),
                         DetectorDamp - 0.01f * static_cast<float>(s), 0.1 * s, -0.01 * s};
      chain.push_back(f);
      inPlace.push_back(f);
      passes.push_back(f);
    }
    std::vector<float> expected = x;
    for (THighPass2& f : passes) RunHighPass(f, expected.data(), expected.data(), static_cast<int>(x.size()));
    std::vector<float> actual(x.size());
    RunHighPassChain(chain, x.data(), actual.data(), static_cast<int>(x.size()));
    EXPECT_EQ(actual, expected) << stages << " stages";
    std::vector<float> same = x;
    RunHighPassChain(inPlace, same.data(), same.data(), static_cast<int>(x.size()));
    EXPECT_EQ(same, expected) << stages << " stages in place";
    for (int s = 0; s < stages; ++s) {
      EXPECT_EQ(chain[s].Low, passes[s].Low);
      EXPECT_EQ(chain[s].Band, passes[s].Band);
    }
  }
}

// Blocks of one part, of a few, and of many with a shorter last one carry the stages' states on.
TEST(HighPass, ChainMatchesItsPassesToTheBit) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-1.0f, 1.0f);
  for (const std::size_t length : {1, 300, 700, 3000, 5003}) {
    std::vector<float> x(length);
    for (float& v : x) v = value(random);
    SCOPED_TRACE(length);
    ChainMatchesPasses(x);
  }
}

TEST(HighPass, FlushTiny) {
  EXPECT_EQ(FlushTiny(0x1p-24L), 0.0L);
  EXPECT_EQ(FlushTiny(-0x1p-24L), 0.0L);
  EXPECT_EQ(FlushTiny(-1e-7L), -1e-7L);
  EXPECT_EQ(FlushTiny(std::numeric_limits<long double>::quiet_NaN()), 0.0L);
  EXPECT_EQ(FlushTiny(3.5L), 3.5L);
}

}  // namespace
}  // namespace orv
