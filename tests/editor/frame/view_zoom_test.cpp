/*
 * Checks the arithmetic that turns menu tags, wheel turns and a followed time into a new view,
 * with no window involved. A scroller state or plain numbers go in, and a span or position comes
 * out, or an empty result where there is nothing to show or no need to move. The tests share only
 * the helper that builds the state.
 */
#include "editor/frame/view_zoom.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Scroller(40, 10) shows 40..50 of the range 0..100. A line is an eighth of the view, which the
// wheel scrolling cases rely on.
TScrollerState Scroller(double Position, double Span, double Min = 0, double Max = 100, double SelMin = 1) {
  TScrollerState s;
  s.Min = Min;
  s.Max = Max;
  s.SelMin = SelMin;
  s.Position = Position;
  s.SelLength = Span;
  s.LineSize = Span / 8;
  return s;
}

TEST(ViewZoom, MenuItemsAskForTheSpansOfTheirTags) {
  struct Case {
    const char* Name;
    int Tag;
    TScrollerState Scroller;
    double SelStart, SelEnd;
    std::optional<TTimeSpan> Span;
  };
  // Zooming out doubles the span round its middle but starts no earlier than Min: 40..50 gives
  // 35..55, 0..10 gives 0..20. A selection below SelMin becomes twice SelMin wide: 20..21 with 4
  // gives 20.5 - 4 to 20.5 + 4.
  const Case cases[] = {
      {"in: the middle half", ZoomIn, Scroller(0, 8), -1, -1, TTimeSpan{2, 6}},
      {"out at the start", ZoomOut, Scroller(0, 10), -1, -1, TTimeSpan{0, 20}},
      // The end is taken before the shift; the scroller shows 80..100.
      {"out at the end", ZoomOut, Scroller(90, 10), -1, -1, TTimeSpan{80, 105}},
      {"out in the middle", ZoomOut, Scroller(40, 10), -1, -1, TTimeSpan{35, 55}},
      {"full", ZoomFull, Scroller(40, 10, 5, 90), -1, -1, TTimeSpan{5, 90}},
      {"selection", ZoomSelection, Scroller(0, 10), 20, 30, TTimeSpan{20, 30}},
      {"a selection shorter than the least span", ZoomSelection, Scroller(0, 10, 0, 100, 4), 20, 21,
       TTimeSpan{16.5, 24.5}},
      {"left of the selection", ZoomLeftOfSelection, Scroller(0, 10), 20, 30, TTimeSpan{17, 23}},
      {"right of the selection", ZoomRightOfSelection, Scroller(0, 10), 20, 30, TTimeSpan{27, 33}},
      {"selection without one", ZoomSelection, Scroller(0, 10), -1, -1, std::nullopt},
      {"left without one", ZoomLeftOfSelection, Scroller(0, 10), -1, -1, std::nullopt},
      {"an unknown tag", 6, Scroller(0, 10), 20, 30, std::nullopt},
  };
  // The 3 is the reach to either side of a selection edge, so left of 20..30 shows 17..23.
  for (const Case& c : cases)
    EXPECT_EQ(ZoomMenuSpan(c.Tag, c.Scroller, c.SelStart, c.SelEnd, 3), c.Span) << c.Name;
}

TEST(ViewZoom, TheWheelZoomsRoundTheTimeByItsStepAndScrollsByLines) {
  struct Case {
    const char* Name;
    int Delta, Lines;
    double Step;
    double Span;
  };
  // The width is scaled by 1 - notches x lines x step, with 120 to a notch. Ten coarse notches
  // would make that factor negative, so the width stops at SelMin, 1.
  const Case cases[] = {
      {"a notch forward narrows", 120, 3, WheelZoomStep, 0.85 * 40},
      {"a notch back widens", -120, 3, WheelZoomStep, 1.15 * 40},
      {"fine", 120, 3, WheelZoomFineStep, (1 - 3 * 0.0125) * 40},
      {"coarse", 120, 3, WheelZoomCoarseStep, 0.4 * 40},
      {"never below the least span", 1200, 3, WheelZoomCoarseStep, 1},
  };
  const TScrollerState s = Scroller(20, 40);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const double time = 30;  // a quarter into the view
    const auto span = WheelZoomSpan(s, time, c.Delta, c.Lines, c.Step);
    ASSERT_TRUE(span);
    EXPECT_NEAR(span->End - span->Start, c.Span, 1e-12);
    EXPECT_NEAR((time - span->Start) / (span->End - span->Start), 0.25, 1e-12) << "the time moved on screen";
  }
  EXPECT_FALSE(WheelZoomSpan(Scroller(20, 0), 20, 120, 3, WheelZoomStep));
  // Three lines of an eighth each, towards earlier times.
  EXPECT_DOUBLE_EQ(WheelScrollPosition(s, 120, 3), 20 - 3 * 5.0);
  EXPECT_DOUBLE_EQ(WheelScrollPosition(s, -240, 3), 20 + 6 * 5.0);
}

TEST(ViewZoom, AFollowedTimeStaysWhileInsideTheEighthsAndIsPlacedWhenPast) {
  // A view of 800 pixels from time 0 at one unit a pixel: the margins are pixels 100 and 700.
  const int w = 800;
  const double left = 100, right = 700;
  EXPECT_FALSE(FollowPosition(700, w, left, right, 1));
  EXPECT_FALSE(FollowPosition(100, w, left, right, 1));
  EXPECT_FALSE(FollowPosition(400, w, left, right, 1));
  // Past the right margin the time is placed 500 pixels into the view, so 700.5 gives a start of
  // 200.5.
  EXPECT_EQ(FollowPosition(700.5, w, left, right, 1), 700.5 - (800 - 300));
  EXPECT_EQ(FollowPosition(99, w, left, right, 1), 99 - 100);
  // The last argument is time per pixel: 500 pixels are 250 units here, and the view starts at
  // 1750.
  EXPECT_EQ(FollowPosition(2000, w, left, right, 0.5), 2000 - 500 * 0.5);
}

}  // namespace
}  // namespace orv
