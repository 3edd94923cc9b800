/*
 * Moves times and values to the nearest point the current snap kind allows, working in view time
 * and converting through frames where the sample decides.
 */
#include <cmath>

#include "editor/frame/env_editor_core.h"
#include "editor/frame/grid_round.h"

namespace orv {
namespace {

constexpr int SnapRangePixels = 12;

}  // namespace

void TMEnvEditorCore::SetSnapKind(TSnapKind Value) {
  if (Value < skGrid || Value > skPeriod) return;
  SnapKind = Value;
  ShowSnapKind(Value);
}

void TMEnvEditorCore::SnapValue(int Axis, double& Value) const {
  const TMEAxis& axis = Axes[static_cast<std::size_t>(Axis)];
  if (axis.Snap) Value = RoundToStep(Value, axis.Step);
}

double TMEnvEditorCore::SnapTime(TShiftState Shift, double Time) {
  if (!SnapOn || !Axes[TimeAxis].Snap || (Shift & ShiftKeyAlt)) return Time;
  // The other kinds read the sample, so without one the kind is switched to the grid, and stays so
  // afterwards.
  if (!Sample) SetSnapKind(skGrid);
  switch (SnapKind) {
    case skMarkers: {
      // Starts from the nearer end of the time range: with length 10, time 7 starts at 10.
      double best = std::fabs(Time - TimeLength) < Time ? TimeLength : 0.0;
      auto consider = [&](double candidate) {
        if (std::fabs(candidate - Time) < std::fabs(best - Time)) best = candidate;
      };
      const int dragged = DraggedRegion();
      for (int index = static_cast<int>(Sample->Regions.size()) - 1; index >= LoopIndex; --index) {
        // A dragged region would otherwise snap to its own old edges.
        if (index == dragged) continue;
        const TWAVRegion& region = Sample->GetRegion(index);
        if (region.Start >= 0) consider(FrameToTime(region.Start));
        // End is the region's last frame, so its edge is one frame later.
        if (region.End != MarkerEnd) consider(FrameToTime(static_cast<double>(region.End) + 1));
      }
      // Beyond 12 pixels the time stays as it was.
      return TimeToPixels(std::fabs(Time - best)) <= SnapRangePixels ? best : Time;
    }
    case skPeriod:
      return RoundToStep(Time, FrameToTime(Sample->RootNotePeriod()));
    case skZeroCross:
      return FrameToTime(Sample->NearestZeroCrossing(TimeToFrame(Time)));
    case skGrid:
      return RoundToStep(Time, Axes[TimeAxis].Step);
    default:
      return RoundToStep(Time, FrameToTime(1.0));
  }
}

}  // namespace orv
