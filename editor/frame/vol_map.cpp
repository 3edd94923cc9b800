/*
 * Gives each envelope map its resting shape and recognises it again, with the scratching map as
 * the exception to the flat default.
 */
#include "editor/frame/vol_map.h"

namespace orv {
namespace {

constexpr float VolMapDefault = 0.5f;
constexpr float ScratchStart = 0.0f;
constexpr float ScratchEnd = 1.0f;

}  // namespace

TVolMap::TVolMap(int Index_) : TMMap(EnvKindVolMap), Index(Index_) { TVolMap::Clear(); }

float TVolMap::GetDefaultValue() const { return VolMapDefault; }

void TVolMap::Clear() {
  TMMap::Clear();
  if (Index != VolMapScratch) return;
  Points.front().Value = ScratchStart;
  Points.back().Value = ScratchEnd;
}

bool TVolMap::IsDefault() const {
  if (Index != VolMapScratch) return TMMap::IsDefault();
  // Clear and this test must agree on the ramp; tension and curve are checked on the second point,
  // where the segment ends.
  return Points.size() == 2 && Points[0].Value == ScratchStart && Points[1].Value == ScratchEnd &&
         Points[1].Tension == 0 && Points[1].Curve != pcHold;
}

}  // namespace orv
