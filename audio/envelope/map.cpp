/*
 * Builds an envelope that starts flat, with one point at time 0 and one at MaxTime, and denies
 * moving or deleting those two ends.
 */
#include "audio/envelope/map.h"

namespace orv {
namespace {

constexpr double MapMaxTime = 1.0;

}  // namespace

TMMap::TMMap() : TMMap(EnvKindMap) {}

TMMap::TMMap(int Kind) : TCustomMEnvelope(Kind) {
  Options = 0;
  MaxTime = MapMaxTime;
  // MaxTime has to be set by now, since Clear places the last point there.
  TMMap::Clear();
}

void TMMap::Clear() {
  TCustomMEnvelope::Clear();
  // The base Clear has left a single point of value 0 at time 0.
  Points.front().Value = GetDefaultValue();
  AddPoint(MaxTime, GetDefaultValue(), 0);
}

bool TMMap::CanMove(int Index) const { return Index >= 1 && Index <= Last() - 1; }

bool TMMap::CanDelete(int Index) const { return Index >= 1 && Index <= Last() - 1; }

TFnvResult TMMap::SaveRestore(TStream& Stream, bool Save) {
  const TFnvResult result = TCustomMEnvelope::SaveRestore(Stream, Save);
  if (!Save) Changed();
  return result;
}

float TMMap::GetDefaultValue() const { return Bipolar ? 0.5f : 1.0f; }

bool TMMap::IsDefault() const {
  float value = 0;
  // Flat alone is not enough: a bipolar map must lie at 0.5, another at 1.0.
  return IsFlat(value) && value == GetDefaultValue();
}

bool TMMap::IsFlat(float& Value) const {
  if (Points.empty()) return false;
  Value = Points.front().Value;
  for (const TMEnvPoint& point : Points)
    if (point.Value != Value) return false;
  return true;
}

}  // namespace orv
