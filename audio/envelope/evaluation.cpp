// The curve data derived from the points, and the read-out along the curve.
#include <algorithm>
#include <cmath>

#include "audio/base/float_math.h"
#include "audio/envelope/envelope.h"

namespace orv {
namespace {

// |Tension| 1 gives an effective tension of 1000000.
constexpr double TensionBase = 1000001.0;
// Stairs: u = 1 - |Tension| x StairsTensionWeight; N = Round(StairsScale x (TensionBase^u - 1)) + 1.
constexpr float StairsTensionWeight = 0.6f;
constexpr double StairsScale = 0.001;

// The documented range; a stored tension beyond it would bend the curve into infinities.
float LimitedTension(float Tension) { return std::clamp(Tension, -1.0f, 1.0f); }

void DeriveCurve(TMEnvPoint& Point) {
  const float tension = LimitedTension(Point.Tension);
  TMEnvCurveRec& rec = Point.CurveRec;
  switch (Point.Curve) {
    case pcSingleCurve:
    case pcDoubleCurve:
      SetTension(rec.Curve,
                 static_cast<float>(SignF(tension) * (std::pow(TensionBase, std::fabs(tension)) - 1)));
      break;
    case pcHold:
      break;
    default: {  // stairs, and any other type reads as stairs
      const float u = 1 - std::fabs(tension) * StairsTensionWeight;
      const int n = Round(StairsScale * (std::pow(TensionBase, u) - 1)) + 1;
      const int s = tension >= 0 ? 1 : -1;
      rec.Offset = s * 0.5f;
      rec.Steps = static_cast<float>(tension >= 0 ? n + 1 : n);
      rec.StepSize = 1 / (rec.Steps - s);
      break;
    }
  }
}

// Editing keeps times at single precision; a segment shorter than the smallest single (only a stored
// state can hold one) is passed like one of no length, so that no speed overflows.
constexpr double ShortestSegment = 0x1p-149;
bool HasLength(double Delta) { return Delta >= ShortestSegment; }

// The share of the segment's change reached at X, by the shape of the point it leads to.
double SegmentShape(const TMEnvPoint& Point, double X) {
  const TMEnvCurveRec& rec = Point.CurveRec;
  switch (Point.Curve) {
    case pcSingleCurve:
      return static_cast<double>(TensionCurve(rec.Curve, X));
    case pcDoubleCurve:
      if (X < 0.5) return static_cast<double>(TensionCurve(rec.Curve, 2 * X) * 0.5L);
      return static_cast<double>(1 - TensionCurve(rec.Curve, 2 * (1 - X)) * 0.5L);
    case pcHold:
      return X >= 1 ? 1 : 0;
    default:
      return Round(X * rec.Steps - rec.Offset) * static_cast<double>(rec.StepSize);
  }
}

}  // namespace

void TCustomMEnvelope::Changed() {
  for (TMEnvPoint& point : Points)
    if (!(point.Delta >= 0)) point.Delta = 0;
  for (std::size_t i = 1; i < Points.size(); ++i) DeriveCurve(Points[i]);
}

float TCustomMEnvelope::PointValue(int Index, float LevelOffset) const {
  const TMEnvPoint& point = Points[Index];
  float value = point.Value;
  if (LevelOffset != 0) {
    value += point.Weight * LevelOffset;
    if (Clamp) value = std::clamp(value, 0.0f, 1.0f);
  }
  return Bipolar ? value - 0.5f : value;
}

void TCustomMEnvelope::StartRead(TMEnvState& State) const {
  State.Index = 0;
  State.LevelOffset = 0;
  if (Points.empty()) {  // nothing to read: the reader rests at 0
    State = TMEnvState{};
    State.Stage = StageFinished;
    return;
  }
  const double first = Points[0].Delta;
  if (HasLength(first)) {
    State.Stage = StageRunning;
    State.Pos = 0;
    State.Speed = TimeScale / first;
  } else {
    State.Stage = StageAtStart;  // the first step passes point 0 at once
    State.Pos = 1.0;
    State.Speed = 1.0;
  }
  // Before point 0 the curve holds its value.
  State.StartValue = State.Value = PointValue(0, 0);
  State.ValueDelta = 0;
}

void TCustomMEnvelope::ReadStep(TMEnvState& State, double Delta) const {
  if (Points.empty() || State.Index < 0 || State.Index > Last()) return;
  State.Pos += Delta * State.Speed;
  while (State.Pos >= 1) {
    State.Pos = State.Speed != 0 ? (State.Pos - 1) / State.Speed : Delta;
    State.StartValue = PointValue(State.Index, 0);
    const bool atLast = State.Index == Last();
    if (atLast) {
      State.Stage = StageFinished;
    } else {
      ++State.Index;
    }
    State.ValueDelta = PointValue(State.Index, 0) - State.StartValue;
    if (atLast) {
      State.Pos = 0;  // the value rests on the last point from now on
      State.Speed = 0;
    } else if (const double d = Points[State.Index].Delta; !HasLength(d)) {
      State.Speed = 1;  // a segment of no length is passed in the same step
      State.Pos += 1;
    } else {
      State.Speed = 1 / d;
      State.Pos *= State.Speed;
    }
  }
  State.Value = SegmentShape(Points[State.Index], State.Pos) * State.ValueDelta + State.StartValue;
}

double TCustomMEnvelope::ValueAt(double Time) const {
  TMEnvState state;
  StartRead(state);
  ReadStep(state, Time);
  return state.Value;
}

void TCustomMEnvelope::Render(std::span<float> Values, double Step) const {
  if (Values.empty()) return;
  if (Step <= 0) Step = Values.size() > 1 ? MaxTime / static_cast<double>(Values.size() - 1) : 0;
  TMEnvState state;
  StartRead(state);
  for (float& value : Values) {
    value = static_cast<float>(state.Value);
    ReadStep(state, Step);
  }
}

}  // namespace orv
