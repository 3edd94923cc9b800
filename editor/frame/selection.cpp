/*
 * Keeps the selection and the play cursors in view time and invalidates the parts of the view and
 * the scroller that a change touches. SelEnd == -1 marks that nothing is selected, and the
 * rectangle and frame queries all test it. Each change must handle both the old and the new
 * position, so the setters look at the state before and after they write it.
 */
#include <algorithm>
#include <array>

#include "audio/base/colors.h"
#include "audio/base/int_math.h"
#include "audio/base/rects.h"
#include "editor/frame/env_editor_core.h"

namespace orv {
namespace {

constexpr TColor Black = 0;
// One weight per shade; the last, 256, belongs to the cursor's own column and the others to its
// trail.
constexpr std::array<int, 8> PlayCursorWeights = {13, 26, 39, 52, 65, 78, 91, 256};
constexpr int PlayCursorTrail = 7;

}  // namespace

// The old rectangles must be read before SelStart and SelEnd change, as both getters compute from
// them.
void TMEnvEditorCore::SetSelection(double Start, double End) {
  TRect oldView, oldScroller;
  GetSelectionRect(oldView);
  GetScrollerSelectionRect(oldScroller);
  if (Sample && Sample->Length() < 1) Start = End = -1;
  // A selection is never empty: equal ends clear it.
  if (Start == End) {
    Start = End = -1;
  } else if (Start > End) {
    std::swap(Start, End);
  }
  SelStart = Start;
  SelEnd = End;
  TRect area, now;
  GetSelectionRect(now);
  RectChangeArea(area, oldView, now);
  InvalidateViewArea(area);
  GetScrollerSelectionRect(now);
  RectChangeArea(area, oldScroller, now);
  InvalidateScrollerArea(area);
}

// Gives inclusive frame numbers. Without a selection it returns false but still names the whole
// sample, which for a sample without frames is 0 to -1.
bool TMEnvEditorCore::GetSelection(int& First, int& Last) const {
  if (!Sample) {
    First = Last = 0;
    return false;
  }
  const int last = Sample->Length() - 1;
  // A selection kept while the sample lost its frames selects none of them.
  if (SelEnd == -1 || last < 0) {
    First = 0;
    Last = last;
    return false;
  }
  First = Clamp(TimeToFrame(SelStart), 0, last);
  // The selection's end is exclusive: times at frames 100 and 200 give 100 to 199. The lower bound
  // First keeps at least one frame when both ends round to the same one.
  Last = Clamp(TimeToFrame(SelEnd) - 1, First, last);
  return true;
}

void TMEnvEditorCore::GetSelectionRect(TRect& R) const {
  if (SelEnd == -1) {
    R = TRect{};
    return;
  }
  R.Left = TimeToX(SelStart);
  // A selection narrower than a pixel still shows as one column.
  R.Right = std::max(TimeToX(SelEnd), R.Left + 1);
  R.Top = 0;
  R.Bottom = ViewHeight();
}

void TMEnvEditorCore::GetScrollerSelectionRect(TRect& R) const {
  if (SelEnd == -1) {
    R = TRect{};
    return;
  }
  R.Left = TimeToScrollerX(SelStart);
  R.Right = std::max(TimeToScrollerX(SelEnd), R.Left + 1);
  R.Top = 1;
  R.Bottom = ScrollerHeight() - 1;
}

// Returns the anchor only while a selecting drag has not yet selected anything, and -1 otherwise.
double TMEnvEditorCore::GetSelectAnchor() const {
  return DragMode == DragSelecting && SelEnd == -1 ? DragAnchor : -1.0;
}

// ---- Play cursors ------------------------------------------------------------------------------------

void TMEnvEditorCore::SetPlayCursor(TColor Color, double Position) {
  // Called once for the old cursors and once for the new; leaving out the first would leave the
  // old line on screen.
  InvalidatePlayCursor();
  PlayCursors.assign(1, Position);
  InvalidatePlayCursor();
  for (std::size_t k = 0; k < PlayCursorShades.size(); ++k)
    PlayCursorShades[k] = BlendColors(Color, Black, PlayCursorWeights[k]);
}

void TMEnvEditorCore::ClearPlayCursor() {
  if (PlayCursors.empty()) return;
  InvalidatePlayCursor();
  PlayCursors.clear();
}

void TMEnvEditorCore::InvalidatePlayCursor() {
  for (const double t : PlayCursors) {
    const int x = TimeToX(t);
    // Covers the trail and the cursor's column: x = 50 gives 43 up to, not including, 51.
    InvalidateViewArea({x - PlayCursorTrail, 0, x + 1, ViewHeight()});
    if (!Sample) continue;
    const int sx = TimeToScrollerX(t);
    InvalidateScrollerArea({sx - PlayCursorTrail, 1, sx + 1, ScrollerHeight() - 1});
  }
}

}  // namespace orv
