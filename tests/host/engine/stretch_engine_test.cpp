// The stretch engine measured on its output: pitch, level, timing and the sharpness of attacks.
#include "host/engine/stretch_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/engines/stretch_binding.h"
#include "stretch_signal.h"

namespace orv::engine {
namespace {

using namespace test;

struct TFactors {
  double Stretch, Pitch;
};

// A steady sine comes out at the asked pitch and its own level in every method, whatever the two
// factors do, and without a click: no step between frames is steeper than the tone's own.
TEST(StretchEngine, KeepsASinesPitchAndLevelInEveryMode) {
  constexpr double Hz = 440, Amplitude = 0.5;
  const std::vector<float> input = Sine(Hz, 1.5, Amplitude, 2);
  for (int mode = 0; mode < StretchModeCount; ++mode) {
    for (const TFactors f :
         {TFactors{1.5, 1}, {0.7, 1}, {1, std::pow(2.0, 3 / 12.0)}, {1.2, std::pow(2.0, -5 / 12.0)}}) {
      const std::vector<float> out = Stretch(input, 2, mode, f.Stretch, f.Pitch);
      const int frames = static_cast<int>(out.size()) / 2;
      const int first = frames / 4, count = frames / 2;
      const double slope = Amplitude * 2 * std::numbers::pi * Hz * f.Pitch / Rate;
      double steepest = 0;
      // The input's own end is an edge: the last 20 ms stay out.
      const std::size_t end = out.size() - 2 * static_cast<std::size_t>(0.02 * Rate);
      for (std::size_t i = 2; i < end; ++i)
        steepest = std::max<double>(steepest, std::abs(out[i] - out[i - 2]));
      EXPECT_LT(steepest, 1.2 * slope) << "mode " << mode << " stretch " << f.Stretch << " pitch " << f.Pitch;
      for (int c = 0; c < 2; ++c) {
        const std::vector<double> middle = Channel(out, 2, c, first, count);
        const double expected = Hz * f.Pitch;
        EXPECT_NEAR(Cents(PeakHz(middle, expected), expected), 0, 1)
            << "mode " << mode << " stretch " << f.Stretch << " pitch " << f.Pitch;
        EXPECT_NEAR(20 * std::log10(Rms(middle) / (Amplitude / std::sqrt(2.0))), 0, 0.5)
            << "mode " << mode << " stretch " << f.Stretch << " pitch " << f.Pitch;
      }
    }
  }
}

}  // namespace
}  // namespace orv::engine
