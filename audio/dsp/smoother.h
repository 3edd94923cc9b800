// The parameter smoother of control values (playback speed, smooth scrolling, fades): a one-pole or a
// smooth-start three-stage filter. Coefficients and state are caller-owned values; each user keeps
// them on one thread.
#pragma once

namespace orv {

enum : int { SmoothPassThrough = -1, SmoothOnePole = 0, SmoothThreeStage = 1 };

struct TSmoother {
  int Mode = SmoothPassThrough;
  double Pole0 = 0;  // the one-pole coefficient in mode 0
  double Pole1 = 0;
  double Pole2 = 0;
  double Weight0 = 0;
  double Weight1 = 0;
  double Weight2 = 0;
};

struct TSmootherState {
  double S0 = 0;
  double S1 = 0;
  double S2 = 0;
  double Output = 0;
};

// Time is in steps (calls of SmoothValue); a time of 0 or less gives pass-through. Ratio sets the
// three-stage mode's pole spread: callers pass values just below 1, such as 0.999. A ratio outside
// (0, 1) cannot make a three-stage response, which then becomes a one-pole one of the same time.
void InitSmoother(TSmoother& c, int mode, double time, double ratio);

// Output := value and the stages cleared.
void ResetSmoother(TSmootherState& s, double value);

// One step towards input. In three-stage mode Output keeps the value given to ResetSmoother and the
// stages integrate the distance from it: a step rises with zero slope, as p^k (1 - r^k)^2.
double SmoothValue(const TSmoother& c, TSmootherState& s, double input);

}  // namespace orv
