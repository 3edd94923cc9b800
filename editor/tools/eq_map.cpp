/*
 * Converts between display positions, relative frequencies and Hz, and keeps the shared curve in
 * whichever unit its owner calls for.
 */
#include "editor/tools/eq_map.h"

#include <cmath>

namespace orv {
namespace {

bool HasAxis(const TEQAxis* axis) { return axis && axis->Rate > 0; }

}  // namespace

double EQFreqScale(int ScaleWheel) { return 2 * (std::pow(501.0, ScaleWheel / 256.0) - 1); }

double EQPositionToRel(double Position, double FreqScale) {
  // A scale of 0 would divide 0 by 0. At 1000, position 0.5 gives (1001^0.5 - 1) / 1000 = 0.0306,
  // about 676 Hz at a rate of 44100.
  if (FreqScale == 0) return Position;
  return (std::pow(FreqScale + 1, Position) - 1) / FreqScale;
}

double EQRelToPosition(double Rel, double FreqScale) {
  if (FreqScale == 0) return Rel;
  return std::log(Rel * FreqScale + 1) / std::log(FreqScale + 1);
}

double EQGain(double Value) { return (std::pow(3.0, 2 * Value) - 1) / 2; }

TMEQMap::TMEQMap() : TMMap(EnvKindEQMap) {
  MaxTime = UnboundedMaxTime;
  TMEQMap::Clear();
}

float TMEQMap::GetDefaultValue() const { return 0.5f; }

TFnvResult TMEQMap::SaveRestore(TStream& Stream, bool Save) {
  ToHz();
  const TFnvResult result = TMMap::SaveRestore(Stream, Save);
  // Runs whatever the result was, so a failed load does not leave the map in Hz.
  FromHz();
  return result;
}

void TMEQMap::ToHz() {
  if (!HasAxis(Owner)) return;
  MaxTime = UnboundedMaxTime;
  ToAbsoluteTimes();
  for (TMEnvPoint& point : Points)
    point.Delta = EQPositionToRel(point.Delta, Owner->FreqScale) * Owner->Rate / 2;
  ToDeltaTimes();
  Changed();
}

void TMEQMap::FromHz() {
  if (!HasAxis(Owner)) return;
  ToAbsoluteTimes();
  for (TMEnvPoint& point : Points)
    point.Delta = EQRelToPosition(point.Delta * 2 / Owner->Rate, Owner->FreqScale);
  ToDeltaTimes();
  MaxTime = 1.0;
  // At a rate of 32000 a point at 20000 Hz has f = 1.25, lands beyond position 1 and is cut.
  TrimToMaxTime();
  Changed();
}

TMEQMap& EQMap() {
  static TMEQMap map;
  return map;
}

}  // namespace orv
