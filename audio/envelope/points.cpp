// Construction, the point list and the markers.
#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/envelope/envelope.h"
#include "audio/envelope/single_time.h"

namespace orv {

TCustomMEnvelope::TCustomMEnvelope() : TCustomMEnvelope(EnvKindBase) {}

TCustomMEnvelope::TCustomMEnvelope(int Kind) : Kind_(Kind) { TCustomMEnvelope::Clear(); }

void TCustomMEnvelope::Clear() {
  Sync = 0;
  std::fill(std::begin(SyncSpare), std::end(SyncSpare), 0);
  Enabled = EnvEnabled;
  DecayPoint = SustainLoopStart = SustainLoopEnd = NoMarker;
  Points.clear();
  // Point 0 exists from here on, so derived classes can adjust it after calling this Clear.
  AddPoint(0, 0, 0);
}

void TCustomMEnvelope::SetBipolar(bool Value) {
  Bipolar = Value;
  Changed();
}

bool TCustomMEnvelope::CanMove(int Index) const { return Index >= 1 && Index <= Last(); }

bool TCustomMEnvelope::CanDelete(int Index) const { return Index >= 1 && Index <= Last(); }

// Delta is the time since the previous point, not a position. This only appends: it neither checks
// MaxTime nor calls Changed.
void TCustomMEnvelope::AddPoint(double Delta, float Value, float Tension) {
  TMEnvPoint point;
  point.Delta = Delta;
  point.Value = Value;
  point.Tension = Tension;
  Points.push_back(point);
}

void TCustomMEnvelope::ClearPoints() { Points.clear(); }

int TCustomMEnvelope::InsertPoint(double Time, float Value) {
  double t = Time > 0 ? Time : 0;  // NaN as well goes to the start
  if (t > MaxTime) t = MaxTime;
  // The first point after point 0 that lies strictly later; P is the time of the one before it.
  int index = Points.empty() ? 0 : 1;
  double p = Points.empty() ? 0 : Points[0].Delta;
  while (index <= Last() && p + Points[index].Delta <= t) p += Points[index++].Delta;

  TMEnvPoint point;
  const double delta = RoundToSingleTime(t - p);
  point.Delta = delta > 0 ? delta : 0;
  point.Value = Value;
  // The rounded delta is subtracted, not t - p, so that both parts still add up to the old gap.
  if (index <= Last()) Points[index].Delta -= point.Delta;
  Points.insert(Points.begin() + index, point);
  // Markers are point indices, so they must follow every insertion before Changed is called.
  ShiftMarkers(index, +1);
  Changed();
  return index;
}

int TCustomMEnvelope::InsertPointAt(double Time) {
  // A point within PointTimeTolerance counts as already there, and nothing is inserted.
  if (IndexAtTime(Time) >= 0) return -1;
  const float value = static_cast<float>(ValueAt(Time)) + (Bipolar ? 0.5f : 0.0f);
  return InsertPoint(Time, value);
}

bool TCustomMEnvelope::DeletePoint(int Index) {
  if (!CanDelete(Index)) return false;
  // The next point takes over the removed delta and keeps its time: 0, 0.25, 0.75 without point 1
  // becomes 0, 1.0. Deleting the last point shortens the envelope instead.
  if (Index < Last()) Points[Index + 1].Delta += Points[Index].Delta;
  Points.erase(Points.begin() + Index);
  // A loop cannot outlive its end point. This must precede ShiftMarkers, which clears the end
  // marker and would make the comparison fail.
  if (Index == SustainLoopEnd) SustainLoopStart = NoMarker;
  ShiftMarkers(Index, -1);
  Changed();
  return true;
}

// Without Slide the next point's delta absorbs the change and later points stay put. With Slide
// the later points move along, except a last point that CanMove refuses, whose delta then absorbs
// the change.
void TCustomMEnvelope::MovePoint(int Index, bool Slide, double Delta, float Value) {
  if (Index < 0 || Index > Last()) return;
  TMEnvPoint& point = Points[Index];
  double d = Delta > 0 ? Delta : 0;
  if (CanMove(Index)) {
    const bool hasNext = Index < Last();
    const bool fixedLast = !CanMove(Last());
    if (!Slide && hasNext) {
      // The point can at most reach its successor: deltas 0.25 and 0.25 with 0.75 asked for become
      // 0.5 and 0.
      d = RoundToSingleTime(std::min(d, point.Delta + Points[Index + 1].Delta));
    } else if (Slide && fixedLast) {
      // The room is what the last gap still holds. For deltas 0, 0.25, 0.25, 0.5, sliding point 1
      // to 0.9 stops at 0.75 and leaves the last delta 0, so the total stays 1.0.
      d = std::min(d, point.Delta + Points[Last()].Delta);
    }
    const double shift = d - point.Delta;
    point.Delta = d;
    if (!Slide && hasNext) {
      Points[Index + 1].Delta -= shift;
    } else if (Slide && fixedLast && Index < Last()) {
      Points[Last()].Delta -= shift;
    }
  }
  // The value changes even where CanMove has kept the time fixed.
  point.Value = Value;
  // Both ends of a sustain loop share one value, so editing either writes both.
  if (SustainLoopStart >= 0 && (Index == SustainLoopStart || Index == SustainLoopEnd)) {
    for (const int marker : {SustainLoopStart, SustainLoopEnd})
      if (marker >= 0 && marker <= Last()) Points[marker].Value = Value;
  }
  Changed();
}

void TCustomMEnvelope::SetSustainLoop(int LoopStart, int LoopEnd) {
  const auto onPoint = [this](int Index) { return Index >= 0 && Index <= Last() ? Index : NoMarker; };
  const int start = onPoint(LoopStart), end = onPoint(LoopEnd);
  SustainLoopEnd = end;
  // A loop needs start before end. Otherwise only the end marker remains, and without an end there
  // is no start either.
  SustainLoopStart = start >= end ? NoMarker : start;
  // The end point is moved to where it is, for the side effect that MovePoint copies its value to
  // the loop start.
  if (end >= 0) MovePoint(end, false, Points[end].Delta, Points[end].Value);
}

void TCustomMEnvelope::ShiftMarkers(int Index, int Count) {
  for (int* marker : {&DecayPoint, &SustainLoopStart, &SustainLoopEnd}) {
    // Markers before Index stay. For a marker at 4, inserting at 2 or at 4 gives 5, while deleting
    // point 4 clears it.
    if (Index > *marker) continue;
    *marker = *marker == Index && Count == -1 ? NoMarker : *marker + Count;
  }
}

void TCustomMEnvelope::PackPoints() {
  DecayPoint = SustainLoopStart = SustainLoopEnd = NoMarker;
  TMEnvPoints kept;
  kept.reserve(Points.size());
  double carried = 0;  // the deltas of removed points, for the next kept one
  for (const TMEnvPoint& point : Points) {
    if (point.Curve == pcDeleted) {
      carried += point.Delta;
      continue;
    }
    kept.push_back(point);
    // Deltas 0, 0.2 (deleted), 0.3 become 0, 0.5, so the kept point stays in time. Deleted points
    // at the very end have no successor, and their time is lost.
    kept.back().Delta += carried;
    carried = 0;
  }
  Points = std::move(kept);
  Changed();
}

void TCustomMEnvelope::Flip() {
  for (TMEnvPoint& point : Points) point.Value = 1 - point.Value;
  Changed();
}

double TCustomMEnvelope::PointTime(int Index) const {
  double time = 0;
  // An Index past the end gives the time of the last point, a negative one gives 0.
  for (int i = 0; i <= std::min(Index, Last()); ++i) time += Points[i].Delta;
  return time;
}

int TCustomMEnvelope::IndexAtTime(double Time) const {
  double time = 0;
  for (int i = 0; i <= Last(); ++i) {
    time += Points[i].Delta;
    if (std::fabs(time - Time) <= PointTimeTolerance) return i;
  }
  return -1;
}

// Until ToDeltaTimes has run, Delta holds positions, and methods that sum deltas, such as
// PointTime, give wrong times.
void TCustomMEnvelope::ToAbsoluteTimes() {
  double time = 0;
  for (TMEnvPoint& point : Points) point.Delta = time += point.Delta;
}

void TCustomMEnvelope::ToDeltaTimes() {
  double previous = 0;
  for (TMEnvPoint& point : Points) {
    // The position is saved before it is overwritten, because the next point's delta is measured
    // from it.
    const double time = point.Delta;
    point.Delta = time - previous;
    previous = time;
  }
}

}  // namespace orv
