// The arithmetic of the zoom commands, the mouse wheel over the view and the view that follows a
// moving time: each turns the scroller's state into the span or position to show next. The scroller
// then orders, clamps and applies it. Pure functions: any thread.
#pragma once

#include <optional>

#include "editor/frame/env_editor_core.h"

namespace orv {

// A stretch of view time, not yet ordered or clamped.
struct TTimeSpan {
  double Start = 0;
  double End = 0;
  friend bool operator==(const TTimeSpan&, const TTimeSpan&) = default;
};

// The zoom menu's items, by Tag.
inline constexpr int ZoomIn = 0;
inline constexpr int ZoomOut = 1;
inline constexpr int ZoomFull = 2;
inline constexpr int ZoomSelection = 3;
inline constexpr int ZoomLeftOfSelection = 4;
inline constexpr int ZoomRightOfSelection = 5;

// The view that the zoom item Tag asks for. Quarter is a quarter of the time that the view's pixels
// hold at two pixels a frame. Nothing for a tag it does not know, and for the selection's three
// without a selection (`SelEnd` -1).
std::optional<TTimeSpan> ZoomMenuSpan(int Tag, const TScrollerState& Scroller, double SelStart, double SelEnd,
                                      double Quarter);

// How much one notch of the wheel zooms: fine with Ctrl, coarse with Alt.
inline constexpr double WheelZoomStep = 0.05;
inline constexpr double WheelZoomFineStep = 0.0125;
inline constexpr double WheelZoomCoarseStep = 0.2;
inline constexpr int WheelNotch = 120;

// The view after a wheel turn of Delta (120 a notch, away from the user narrowing the view) with
// Lines lines a notch, zooming round Time so that Time keeps its place. Nothing for a view of no span.
std::optional<TTimeSpan> WheelZoomSpan(const TScrollerState& Scroller, double Time, int Delta, int Lines,
                                       double Step);
// The position after a wheel turn with Shift: a line a wheel line, forward to earlier times.
double WheelScrollPosition(const TScrollerState& Scroller, int Delta, int Lines);

// The pixels at either edge of a view Width pixels wide beyond which a moving time is followed.
inline int FollowMargin(int Width) { return Width / 8; }
// Where the view must start so that a moving Time stays in sight: nothing while it lies between the
// margins (LeftTime and RightTime: the times at pixels m and Width - m, m the margin); past the right
// one it comes to pixel Width - 3m, before the left one to pixel m.
std::optional<double> FollowPosition(double Time, int Width, double LeftTime, double RightTime,
                                     double TimePerPixel);

}  // namespace orv
