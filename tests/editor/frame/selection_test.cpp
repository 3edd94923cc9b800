/*
 * Checks how the editor stores a time selection, turns it into frames and repaints it, and how its
 * view zooms, scrolls and shows a play cursor. The tests set editor state directly instead of
 * sending mouse events, then read back what the editor recorded in ViewAreas and Scrolls. Those
 * lists keep growing, so a test clears them after its setup to see one call alone. These samples
 * last two time units a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "audio/base/colors.h"
#include "audio/base/float_math.h"
#include "test_editor.h"

namespace orv {
namespace {

using editortest::MakeSample;
using editortest::TTestEditor;

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSample(Sample, 100);
    Editor.AttachSample(&Sample);
  }
  TWAVSample Sample;
  TTestEditor Editor;
};

TEST_F(Selection, IsOrderedAndNeverEmpty) {
  // Both times lie far past the sample, whose 100 frames last about 0.0045 units: storing a
  // selection orders its ends but does not clamp them.
  Editor.SetSelection(5.0, 2.0);
  EXPECT_EQ(Editor.SelStart, 2.0);
  EXPECT_EQ(Editor.SelEnd, 5.0);
  Editor.SetSelection(3.0, 3.0);
  EXPECT_EQ(Editor.SelStart, -1);
  EXPECT_EQ(Editor.SelEnd, -1);

  TWAVSample empty;
  Editor.AttachSample(&empty);
  Editor.SetSelection(0.0, 1.0);
  EXPECT_EQ(Editor.SelEnd, -1);
}

TEST_F(Selection, InFramesClampedToTheSample) {
  struct TCase {
    double Start, End;  // in frames
    int First, Last;
    bool Selected;
  };
  // The given end is exclusive and Last inclusive, so 10..20 gives frames 10 to 19. An end of 150
  // is cut to frame 99, a start of -5 raised to 0.
  const TCase cases[] = {
      {10, 10.5, 10, 10, true},  // the end rounds to 10, minus one, raised to the start
      {10, 20, 10, 19, true},
      {90, 150, 90, 99, true},
      {-5, 3, 0, 2, true},
  };
  for (const TCase& c : cases) {
    Editor.SetSelection(Editor.FrameToTime(c.Start), Editor.FrameToTime(c.End));
    int first = -1, last = -1;
    EXPECT_EQ(Editor.GetSelection(first, last), c.Selected);
    EXPECT_EQ(first, c.First) << c.Start << ".." << c.End;
    EXPECT_EQ(last, c.Last) << c.Start << ".." << c.End;
  }
  // Without a selection the call returns false yet still fills in the whole sample, so only the
  // result tells this from a selection of everything.
  Editor.SetSelection(-1, -1);
  int first = -1, last = -1;
  EXPECT_FALSE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 99);

  // A sample emptied under a stored selection offers no frame of it.
  Editor.SetSelection(Editor.FrameToTime(10), Editor.FrameToTime(20));
  Sample.Clear(false);
  EXPECT_FALSE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, -1);

  TTestEditor unbound;
  EXPECT_FALSE(unbound.GetSelection(first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 0);
}

TEST_F(Selection, RepaintsOnlyTheStripThatChanged) {
  Editor.SetSelection(Editor.XToTime(100), Editor.XToTime(200));
  Editor.ViewAreas.clear();
  Editor.SetSelection(Editor.XToTime(100), Editor.XToTime(250));
  ASSERT_FALSE(Editor.ViewAreas.empty());
  const TRect area = Editor.ViewAreas.back();
  // Only the right end moved, from pixel 200 to 250; pixels 100 to 200 stay selected and need no
  // paint.
  EXPECT_EQ(area.Left, 200);
  EXPECT_EQ(area.Right, 250);
  EXPECT_EQ(area.Bottom, Editor.Height);
}

TEST_F(Selection, AnchorOnlyWhileANewSelectionHasNoEndYet) {
  Editor.SetSelection(-1, -1);
  // Stands in for a mouse press. The anchor is reported only until SelEnd holds a real end; after
  // that it reads as -1 although the drag goes on.
  Editor.DragMode = 1;
  Editor.DragAnchor = 0.25;
  EXPECT_DOUBLE_EQ(Editor.GetSelectAnchor(), 0.25);
  EXPECT_TRUE(Editor.IsSelecting());
  Editor.SetSelection(0.25, 0.5);
  EXPECT_DOUBLE_EQ(Editor.GetSelectAnchor(), -1.0);
  Editor.DragMode = -1;
  EXPECT_FALSE(Editor.IsSelecting());
}

TEST(ViewRange, ZoomsInToSixteenPixelsAFrameAtMost) {
  TWAVSample sample;
  MakeSample(sample, 44100);
  TTestEditor editor;
  editor.AttachSample(&sample);
  // The first term decides here: 2 / 44100 / 16 is about 2.8e-6 units a pixel against 3.7e-9. Over
  // 700 pixels that keeps at least 43.75 frames in view.
  EXPECT_DOUBLE_EQ(editor.Scroller().SelMin, 700 * std::max(2.0 / 44100 / 16, 2 * 0x1p-29));
  EXPECT_DOUBLE_EQ(editor.GetViewStart(), 0);
  EXPECT_DOUBLE_EQ(editor.GetViewEnd(), 2.0) << "a new sample is shown whole";
  EXPECT_DOUBLE_EQ(editor.TimePerPixel, 2.0 / 700);

  editor.SetViewRange(1.0, 1.0);
  EXPECT_NEAR(editor.GetViewEnd() - editor.GetViewStart(), editor.Scroller().SelMin, 1e-12);
  EXPECT_NEAR(editor.TimeToPixels(editor.FrameToTime(1)), 16, 1);
}

TEST(ViewRange, AScrollMovesThePixelsByWhereTheOldOriginNowLiesAndAZoomRepaints) {
  TWAVSample sample;
  MakeSample(sample, 441000);
  TTestEditor editor;
  editor.AttachSample(&sample);
  editor.SetViewRange(2.0, 4.0);
  const double timePerPixel = editor.TimePerPixel;
  // Starts whose span stays exactly two units: a move of the knob without a zoom.
  for (const double start : {2.5, 2.0 + 0x1p-10, 7.25, 6.0}) {
    const double oldOrigin = editor.ViewOrigin;
    // Each origin is rounded by itself, so successive moves add up without drift. From 2.0 to 2.5
    // at 350 pixels a unit this is 700 - 875 = -175.
    const int expected = Round(oldOrigin * editor.PixelsPerTime) - Round(start * editor.PixelsPerTime);
    editor.Scrolls.clear();
    editor.SetViewRange(start, start + 2.0);
    ASSERT_EQ(editor.Scrolls.size(), 1u);
    EXPECT_EQ(editor.Scrolls[0], expected) << start;
    EXPECT_EQ(editor.TimePerPixel, timePerPixel);
  }
  editor.Scrolls.clear();
  editor.SetViewRange(6.0, 7.0);
  EXPECT_DOUBLE_EQ(editor.TimePerPixel, 1.0 / 700);
  EXPECT_DOUBLE_EQ(editor.Scroller().LineSize, 700 * editor.TimePerPixel / 8);
  EXPECT_DOUBLE_EQ(editor.Scroller().PageSize, 4 * editor.Scroller().LineSize);
}

TEST(ViewRange, AMapIsShownWholeWithItsEndOnTheLastPixel) {
  TMMap map;
  TTestEditor editor;
  editor.SetEnvelopeAndReset(&map);
  EXPECT_TRUE(editor.MapMode);
  EXPECT_EQ(editor.Kind, KindMap);
  EXPECT_EQ(editor.TimeToX(1.0), 699);
  EXPECT_DOUBLE_EQ(editor.Scroller().Max, 7200.0);
  EXPECT_DOUBLE_EQ(editor.Scroller().MoveMax, 2.0) << "one past the last point";
}

TEST(PlayCursor, ShadesFadeFromBlackToItsColourAndItsTrailIsRepainted) {
  TWAVSample sample;
  MakeSample(sample, 44100);
  TTestEditor editor;
  editor.AttachSample(&sample);
  editor.ViewAreas.clear();
  editor.SetPlayCursor(0x00FF8040, 1.0);
  EXPECT_EQ(editor.PlayCursorShades[7], 0x00FF8040u);
  EXPECT_EQ(editor.PlayCursorShades[0], BlendColors(0x00FF8040, 0, 13));
  ASSERT_EQ(editor.GetPlayCursors().size(), 1u);
  EXPECT_EQ(editor.GetPlayCursors()[0], 1.0);
  ASSERT_EQ(editor.ViewAreas.size(), 1u);
  // 1.0 of 2.0 units is column 350 of 700. The strip takes in the seven columns to its left for
  // the trail, and Right is exclusive.
  EXPECT_EQ(editor.ViewAreas[0].Left, 350 - 7);
  EXPECT_EQ(editor.ViewAreas[0].Right, 351);
  editor.SetPlayCursor(0x00FF8040, 1.5);
  ASSERT_EQ(editor.ViewAreas.size(), 3u) << "the old place and the new";
  editor.ClearPlayCursor();
  EXPECT_TRUE(editor.GetPlayCursors().empty());
  EXPECT_EQ(editor.ViewAreas.size(), 4u);
}

}  // namespace
}  // namespace orv
