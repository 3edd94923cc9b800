// Editing over the whole envelope: tidying, trimming, simplifying and smoothing.
#include <cmath>

#include "audio/envelope/envelope.h"

namespace orv {
namespace {

// SmoothUp spreads steps shorter than this over this much time, in proportion to their height.
constexpr double SmoothTime = 0.04;

bool IsCurve(std::uint8_t Curve) { return Curve == pcSingleCurve || Curve == pcDoubleCurve; }

}  // namespace

void TCustomMEnvelope::RemoveRedundantPoints() {
  int i = 1;
  while (i < Last()) {
    bool nearMarker = false;
    for (const int marker : {DecayPoint, SustainLoopStart, SustainLoopEnd})
      if (marker >= i - 1 && marker <= i + 1) nearMarker = true;
    const TMEnvPoint &previous = Points[i - 1], &point = Points[i], &next = Points[i + 1];
    const bool redundant = !nearMarker && point.Value == previous.Value &&
                           (next.Value == point.Value || (point.Curve == pcHold && next.Curve == pcHold));
    // A point that the envelope does not let go is kept, so the walk always moves on.
    if (!redundant || !DeletePoint(i)) ++i;
  }
}

void TCustomMEnvelope::TrimToMaxTime() {
  int index = IndexAtTime(MaxTime);
  if (index < 0) index = InsertPointAt(MaxTime);
  if (index < 0 || index >= Last()) return;
  Points.resize(index + 1);
  // Markers on the points that went go with them; a loop without its end has no start either.
  if (SustainLoopEnd > index) SustainLoopStart = SustainLoopEnd = NoMarker;
  for (int* marker : {&DecayPoint, &SustainLoopStart})
    if (*marker > index) *marker = NoMarker;
  Changed();
  RemoveRedundantPoints();
}

void TCustomMEnvelope::Simplify(float Tolerance) {
  if (Points.size() < 2) return;
  const auto angle = [this](int i) {
    return std::atan2(static_cast<double>(Points[i].Value) - Points[i - 1].Value, Points[i].Delta);
  };
  double kept = angle(1);
  for (int i = 2; i <= Last(); ++i) {
    const double a = angle(i);
    if (std::fabs(a - kept) < Tolerance) {
      Points[i - 1].Curve = pcDeleted;
    } else {
      kept = a;
    }
  }
  PackPoints();
}

void TCustomMEnvelope::SmoothUp() {
  for (int i = 1; i <= Last(); ++i) {
    TMEnvPoint &point = Points[i], &previous = Points[i - 1];
    if (!(point.Delta < SmoothTime) || !CanMove(i - 1) || !IsCurve(point.Curve)) continue;
    if (i - 1 == SustainLoopStart || i - 1 == SustainLoopEnd) continue;
    double shift = (SmoothTime - point.Delta) * std::fabs(static_cast<double>(point.Value) - previous.Value);
    if (shift > previous.Delta) shift = previous.Delta;
    point.Delta += shift;
    previous.Delta -= shift;
  }
  Changed();
}

}  // namespace orv
