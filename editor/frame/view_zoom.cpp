/*
 * Computes spans and positions from a copy of the scroller's state and changes nothing itself.
 * Results may reach outside Min and Max, because the scroller clamps them when they are applied.
 */
#include "editor/frame/view_zoom.h"

namespace orv {
namespace {

constexpr int FollowRightMargins = 3;

}  // namespace

std::optional<TTimeSpan> ZoomMenuSpan(int Tag, const TScrollerState& Scroller, double SelStart, double SelEnd,
                                      double Quarter) {
  const double p = Scroller.Position;
  const double l = Scroller.SelLength;
  const bool selection = SelEnd != -1;
  switch (Tag) {
    case ZoomIn: {
      const double start = p + l / 4;
      return TTimeSpan{start, start + l / 2};
    }
    case ZoomOut: {
      // Doubles the span about its centre. With Min 0, Max 100, Position 80 and SelLength 16,
      // start is 72 and end 104; start then moves back by 4 to 68, and clamping the end to 100
      // leaves the full 32.
      double start = p - l / 2;
      if (start <= Scroller.Min) start = Scroller.Min;
      // The end is taken before the shift: the scroller clamps what lies beyond its range.
      const double end = start + 2 * l;
      if (end > Scroller.Max) start -= end - Scroller.Max;
      return TTimeSpan{start, end};
    }
    case ZoomFull:
      return TTimeSpan{Scroller.Min, Scroller.Max};
    case ZoomSelection: {
      if (!selection) return std::nullopt;
      const double centre = (SelStart + SelEnd) / 2;
      double half = (SelEnd - SelStart) / 2;
      // The limit applies to the half, so the span is never shorter than twice SelMin.
      if (half <= Scroller.SelMin) half = Scroller.SelMin;
      return TTimeSpan{centre - half, centre + half};
    }
    case ZoomLeftOfSelection:
      if (!selection) return std::nullopt;
      return TTimeSpan{SelStart - Quarter, SelStart + Quarter};
    case ZoomRightOfSelection:
      if (!selection) return std::nullopt;
      return TTimeSpan{SelEnd - Quarter, SelEnd + Quarter};
    default:
      return std::nullopt;
  }
}

std::optional<TTimeSpan> WheelZoomSpan(const TScrollerState& Scroller, double Time, int Delta, int Lines,
                                       double Step) {
  const double p = Scroller.Position;
  const double l = Scroller.SelLength;
  if (!(l > 0)) return std::nullopt;
  // The share of the view that lies to the right of Time.
  const double right = (l / 2 + p - Time) / l + 0.5;
  // The cast keeps fractions of a notch. With Position 10, length 8 and Time 12, right is 0.75;
  // one notch of 3 lines at step 0.05 gives factor 0.85, span 6.8 and the view 10.3 to 17.1, with
  // Time still a quarter of the way in.
  const double factor = 1 - static_cast<double>(Lines) * Delta / WheelNotch * Step;
  double span = l * factor;
  // A large turn can make the factor zero or negative, as 5 lines at step 0.2 do; SelMin replaces
  // such a span.
  if (!(span > Scroller.SelMin)) span = Scroller.SelMin;
  return TTimeSpan{Time - (1 - right) * span, Time + right * span};
}

double WheelScrollPosition(const TScrollerState& Scroller, int Delta, int Lines) {
  return Scroller.Position - static_cast<double>(Delta) * Scroller.LineSize * Lines / WheelNotch;
}

std::optional<double> FollowPosition(double Time, int Width, double LeftTime, double RightTime,
                                     double TimePerPixel) {
  const int margin = FollowMargin(Width);
  // At Width 800 the margin is 100: Time lands on pixel 500 and has 200 pixels to run before the
  // next jump.
  if (Time > RightTime) return Time - (Width - FollowRightMargins * margin) * TimePerPixel;
  if (Time < LeftTime) return Time - margin * TimePerPixel;
  return std::nullopt;
}

}  // namespace orv
