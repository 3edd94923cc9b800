#include "audio/dsp/smoother.h"

#include <algorithm>
#include <cmath>

namespace orv {

namespace {
constexpr double OnePoleResidue = 0.01;  // of a step, left after Time steps
constexpr double MinOnePoleTime = 1;
constexpr double MinThreeStageTime = 10;
constexpr double ThreeStageSpan = 4.8;

void InitOnePole(TSmoother& c, double time) {
  c.Mode = SmoothOnePole;
  c.Pole0 = std::exp(std::log(OnePoleResidue) / std::max(time, MinOnePoleTime));
}
}  // namespace

void InitSmoother(TSmoother& c, int mode, double time, double ratio) {
  if (!(time > 0)) {
    c.Mode = SmoothPassThrough;
    return;
  }
  c.Mode = mode;
  if (mode == SmoothOnePole) {
    InitOnePole(c, time);
  } else if (mode == SmoothThreeStage) {
    // With ratio 1 the weights would be infinite; with a ratio of 0 or less, not numbers.
    if (!(ratio > 0 && ratio < 1)) {
      InitOnePole(c, time);
      return;
    }
    const double t = std::max(time, MinThreeStageTime);
    const double p = 1 - ThreeStageSpan / t;
    const double r = ratio;
    c.Pole0 = p;
    c.Pole1 = p * r;
    c.Pole2 = p * r * r;
    // The three geometric series sum to about -1 / ln(pole) each; G brings their sum to the step.
    const double lp = std::log(p);
    const double lr = std::log(r);
    const double g = 1 / (2 / (lp + lr) - 1 / (lp + 2 * lr) - 1 / lp);
    c.Weight0 = g;
    c.Weight1 = -2 * g;
    c.Weight2 = g;
  }
}

void ResetSmoother(TSmootherState& s, double value) {
  s.Output = value;
  s.S0 = 0;
  s.S1 = 0;
  s.S2 = 0;
}

double SmoothValue(const TSmoother& c, TSmootherState& s, double input) {
  switch (c.Mode) {
    case SmoothOnePole:
      s.Output = (s.Output - input) * c.Pole0 + input;
      return s.Output;
    case SmoothThreeStage: {
      const double d = input - s.Output;
      s.S0 = c.Pole0 * s.S0 + d;
      s.S1 = c.Pole1 * s.S1 + d;
      s.S2 = c.Pole2 * s.S2 + d;
      return s.Output + c.Weight0 * s.S0 + c.Weight1 * s.S1 + c.Weight2 * s.S2;
    }
    default:  // pass-through, and any mode that has no filter
      return input;
  }
}

}  // namespace orv
