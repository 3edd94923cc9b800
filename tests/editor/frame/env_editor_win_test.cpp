/*
 * Runs the whole editor frame on a real form and feeds it window messages, to check its layout,
 * waveform selection, regions and loop, envelope points, step editing and menus. The fixture's
 * begin and end handlers watch each update: they compare a text of the playback data with the one
 * from the last end, so a change made outside a bracket fails at the next begin. Tests that alter
 * the sample or the map directly must therefore renew AtLastEnd. Clicks on points rely on the last
 * layout, so LayoutVisPoints is called where no paint has come in between.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "../../ui/graphics/sheet_png.h"
#include "../../ui/menus/menu_support.h"
#include "audio/envelope/map.h"
#include "editor/frame/data_folder.h"
#include "editor/frame/env_editor.h"
#include "platform/forms/form.h"
#include "platform/forms/screen.h"
#include "test_editor.h"
#include "ui/base/mouse_capture.h"

namespace orv {
namespace {

// The frame with its inner state open to the tests.
class TTestFrame : public TMEnvEditor {
 public:
  using TMEnvEditor::LastCurve;
  using TMEnvEditor::MenuPoint;
  using TMEnvEditor::SelEnd;
  using TMEnvEditor::SelStart;
  using TMEnvEditor::TimePerPixel;
};

// A frame of the plug-in window's size on a form, with a bracket recorder: every update opens and
// closes once, and what playback reads (the envelope's points, the loop and the regions) may change
// only between the two.
class EnvEditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetStylusMode(false);
    InitializeMouseCapture();
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(20, 20, 760, 220);
    Editor.SetParent(&Form);
    Editor.SetBounds(0, 0, FrameWidth, FrameHeight);
    // A change made between two updates is noticed here, at the begin after it, because the text
    // then differs from the one stored at the last end. The depth must be exactly one, so an
    // update opened inside another fails as well.
    Editor.OnBeginUpdate = [this](TMEnvEditorCore&, bool) {
      ++Depth;
      EXPECT_EQ(Depth, 1) << "nested update";
      EXPECT_EQ(Played(), AtLastEnd) << "playback data changed outside the bracket";
    };
    Editor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate ID) {
      --Depth;
      EXPECT_GE(Depth, 0) << "an update closed twice";
      Ends.push_back(ID);
      AtLastEnd = Played();
    };
    Form.Show();
  }
  void TearDown() override {
    EXPECT_EQ(Depth, 0) << "an update was left open";
    // The key state belongs to the thread, so an Alt left down by a test that ended early would
    // reach the tests after it.
    SetAlt(false);
    EndMouseCapture();
    Editor.SetParent(nullptr);
    FinalizeButtonFX();
  }

  // AtLastEnd is renewed between filling the sample and attaching it, since the new content was
  // not written inside a bracket. Ends is cleared last, so that it holds only what follows the
  // attachment.
  void AttachSample(int Frames = 44100) {
    editortest::MakeSample(Sample, Frames);
    AtLastEnd = Played();
    Editor.AttachSample(&Sample);
    Ends.clear();
  }
  // A map of 0..4 falling from 0.8 at 2 to 0.3 at 4.
  void BindMap() {
    Map.MaxTime = 4.0;
    Map.ClearPoints();
    // The first argument is the distance from the point before, so 0, 2 and 2 give the times 0, 2
    // and 4.
    Map.AddPoint(0, 0.2f, 0);
    Map.AddPoint(2, 0.8f, 0);
    Map.AddPoint(2, 0.3f, 0);
    Map.Changed();
    Editor.SetEnvelopeAndReset(&Map);
    // Lays the points out now, so that PointAt works without waiting for a paint.
    Editor.LayoutVisPoints();
    AtLastEnd = Played();
  }

  // What playback reads, as text.
  std::string Played() const {
    // The selection and the regions' names are not part of the text, so changing them outside a
    // bracket is not reported. The curve is cast to int to be written as a number.
    std::ostringstream s;
    for (const TMEnvPoint& p : Map.Points)
      s << p.Delta << ':' << p.Value << ':' << p.Tension << ':' << int(p.Curve) << ' ';
    s << "| " << Sample.Loop.Start << '-' << Sample.Loop.End;
    for (const TWAVRegion& r : Sample.Regions) s << ' ' << r.Start << '-' << r.End;
    return s.str();
  }

  // A real mouse message at a point of the view.
  void Mouse(UINT Msg, int X, int Y, WPARAM Keys = 0) {
    // The message goes to the frame's window, so the view's position is added to the point. The
    // WORD casts keep a negative coordinate within its 16 bits: with the view at the left edge,
    // -2000 travels as 63536 and is read back as a signed value.
    SendMessageW(Editor.Handle(), Msg, Keys,
                 MAKELPARAM(static_cast<WORD>(X + Editor.EnvVisual.Left()),
                            static_cast<WORD>(Y + Editor.EnvVisual.Top())));
  }
  // The release carries only the modifier keys, since Windows no longer reports the button as held
  // at that moment.
  void Drag(int X0, int Y0, int X1, int Y1, WPARAM Keys = 0) {
    Mouse(WM_LBUTTONDOWN, X0, Y0, Keys | MK_LBUTTON);
    Mouse(WM_MOUSEMOVE, X1, Y1, Keys | MK_LBUTTON);
    Mouse(WM_LBUTTONUP, X1, Y1, Keys);
  }
  // Still sends a move, but to the same point, so the editor must not take that move for a drag.
  void Click(int X, int Y, WPARAM Keys = 0) { Drag(X, Y, X, Y, Keys); }
  static void SetAlt(bool Down) {
    // Mouse messages have flags for Shift and Ctrl but none for Alt, so Alt is written into the
    // thread's key state, where 0x80 marks a key as down.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_MENU] = Down ? 0x80 : 0;
    SetKeyboardState(keys);
  }
  // Reads the last layout. After points were added, moved or removed, the frame has to be laid out
  // again before an index is used here.
  TPoint PointAt(int Index) const {
    const TMEnvVisPoint& v = Editor.GetVisPoints().at(static_cast<std::size_t>(Index));
    return TPoint{static_cast<int>(v.X), static_cast<int>(v.Y)};
  }

  static constexpr int FrameWidth = 720;
  static constexpr int FrameHeight = 171;
  TForm Form;
  TTestFrame Editor;
  TWAVSample Sample;
  TMMap Map;
  int Depth = 0;
  std::vector<TMEUpdate> Ends;
  // The text of the playback data when the last update closed. A test that sets up the map, loop
  // or regions by hand assigns it again, or the next begin reports that set-up as a change outside
  // the bracket.
  std::string AtLastEnd;
};

// ---- Layout ----------------------------------------------------------------------------------------

TEST_F(EnvEditorTest, ASampleShowsItsButtonsAndAMapOnlyTheSlideButtonRightAligned) {
  const auto rowIsTight = [this] {
    // Walks from the panel's right edge, less a margin of two pixels, towards the left. Hidden
    // buttons take no room, and each visible one must end exactly where the one to its right
    // begins.
    int x = Editor.GlobalPanel.ClientWidth() - 2;
    for (TQuickCheckBox* b : {&Editor.SlideBtn, &Editor.SnapBtn, &Editor.StepBtn, &Editor.ViewPointsBtn,
                              &Editor.ViewNoiseBtn, &Editor.FreezeBtn}) {
      if (!b->Visible()) continue;
      x -= b->ClientWidth();
      if (b->Left() != x) return false;
    }
    return true;
  };
  AttachSample();
  EXPECT_TRUE(Editor.ViewPointsBtn.Visible());
  EXPECT_TRUE(Editor.ViewNoiseBtn.Visible());
  EXPECT_TRUE(Editor.EditVolSel.Visible());
  EXPECT_FALSE(Editor.SlideBtn.Visible());
  EXPECT_TRUE(Editor.TimeScroller.Visible());
  EXPECT_EQ(Editor.MenuBtn.PopupMenu(), &Editor.WAVOptionsMenu);
  EXPECT_EQ(Editor.SnapBtn.Width(), 29);
  EXPECT_TRUE(rowIsTight());

  // A second frame on the same form shows the map layout from the start, not as a change from the
  // sample layout.
  TTestFrame mapEditor;
  mapEditor.SetParent(&Form);
  mapEditor.SetEnvelopeAndReset(&Map);
  EXPECT_FALSE(mapEditor.ViewPointsBtn.Visible());
  EXPECT_FALSE(mapEditor.ViewNoiseBtn.Visible());
  EXPECT_FALSE(mapEditor.EditVolSel.Visible());
  EXPECT_TRUE(mapEditor.SlideBtn.Visible());
  EXPECT_TRUE(mapEditor.MapPanel.Visible());
  EXPECT_FALSE(mapEditor.TimeScroller.Visible());
  EXPECT_EQ(mapEditor.SnapBtn.Width(), 35);
  EXPECT_EQ(mapEditor.MenuBtn.PopupMenu(), &mapEditor.EnvOptionsMenu);
  // The form outlives this local frame, so the frame is taken off it before it is destroyed.
  mapEditor.SetParent(nullptr);

  // The display cache lets a detached sample go with the frame.
  ASSERT_EQ(Editor.GetDisplayCache()->Sample(), &Sample);
  Editor.AttachSample(nullptr);
  EXPECT_EQ(Editor.GetDisplayCache()->Sample(), nullptr);
}

TEST_F(EnvEditorTest, TheFrameCarriesItsGlyphStripsAndPointCursors) {
  // Twenty frames share the 800 pixels, so each is 40 wide; the flags strip below has seven frames
  // of 6.
  EXPECT_EQ(Editor.BtnsIL.Glyph().Width(), 800);
  EXPECT_EQ(Editor.BtnsIL.Glyph().Height(), 11);
  EXPECT_EQ(Editor.BtnsIL.Glyph().FrameCount(), 20);
  EXPECT_EQ(Editor.FlagsIL.Glyph().Width(), 42);
  EXPECT_EQ(Editor.FlagsIL.Glyph().Height(), 7);
  EXPECT_EQ(Editor.FlagsIL.Glyph().FrameCount(), 7);
  // The selector's two grids of five cells, the selected one brighter.
  EXPECT_EQ(Editor.EditVolSel.Glyph().Width(), 160);
  // The second grid starts at half of the 160 pixels, so these two pixels are the same corner of
  // the first cell in its normal and its selected look.
  EXPECT_NE(Editor.EditVolSel.Glyph().GetPixel(0, 0), Editor.EditVolSel.Glyph().GetPixel(80, 0));
  for (TCursor c : {crAddPoint, crGrabPoint, crMoveTension}) {
    HCURSOR cursor = Screen().CursorHandle(c);
    // A handle equal to the arrow's would mean that the frame has not registered a cursor of its
    // own under this number.
    ASSERT_NE(cursor, Screen().CursorHandle(crArrow)) << c;
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_EQ(info.xHotspot, 8u);
    EXPECT_EQ(info.yHotspot, 8u);
    // GetIconInfo hands out new bitmaps that belong to the caller, so they are deleted here.
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
}

// The display cache and the gradient entries of the display menu are made with the first sample; a
// sample attached again after a detach finds them and adds no second set of entries.
TEST_F(EnvEditorTest, ASampleAttachedAgainKeepsTheDisplayCacheAndItsGradientEntries) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "orv_gradients";
  std::error_code ignored;
  fs::create_directories(root / "Spectrum gradients", ignored);
  // An empty file is enough, because the menu entry comes from the file's name. The capital
  // letters in the extension check that the search ignores case.
  std::FILE* file = std::fopen((root / "Spectrum gradients" / "Ember.BMP").string().c_str(), "wb");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  // Has to come before the first sample is attached, since the gradient entries are made then.
  SetDataFolder(root.string());

  AttachSample();
  const THQWAVScope* cache = Editor.GetDisplayCache();
  ASSERT_NE(cache, nullptr);
  ASSERT_EQ(Editor.DisSetMenu->Count(), 2);  // the caption line and the one gradient
  Editor.SetSample(nullptr);
  AttachSample();
  EXPECT_EQ(Editor.GetDisplayCache(), cache);
  EXPECT_EQ(Editor.DisSetMenu->Count(), 2);

  SetDataFolder("");
  fs::remove_all(root, ignored);
}

TEST_F(EnvEditorTest, TheScrollerTakesAnOddHeightFromThePanelsTop) {
  struct TCase {
    int FrameHeight;
    bool Above;
    int ScrollerTop, ScrollerHeight, ViewTop, ViewHeight;
  };
  // A panel top of 154 gives (15 | 1) raised to the minimum 19; one of 400 gives 41 cut to 31.
  const TCase cases[] = {
      {171, true, -1, 19, 18, 135}, {171, false, 135, 19, 0, 135}, {417, false, 369, 31, 0, 369}};
  AttachSample();
  for (const TCase& c : cases) {
    Editor.SetViewScrollerAbove(c.Above);
    Editor.SetBounds(0, 0, FrameWidth, c.FrameHeight);
    Editor.InvalidateViews();
    // The expected numbers below are worked out from the panel's top, so a wrong top ends the test
    // here.
    ASSERT_EQ(Editor.GlobalPanel.Top(), c.FrameHeight - 17);
    // Below the view the scroller ends at the panel: 154 - 19 gives 135, which is also the view's
    // height, and in the tall frame 400 - 31 gives 369. Above the view it starts one pixel outside
    // the frame, at -1, so its 19 pixels end at 18, where the view begins.
    EXPECT_EQ(Editor.TimeScroller.Top(), c.ScrollerTop) << c.FrameHeight << c.Above;
    EXPECT_EQ(Editor.TimeScroller.Height(), c.ScrollerHeight);
    EXPECT_EQ(Editor.EnvVisual.Top(), c.ViewTop);
    EXPECT_EQ(Editor.EnvVisual.Height(), c.ViewHeight);
  }
  // The whole sample is in view after the resize.
  EXPECT_NEAR(Editor.GetViewEnd() - Editor.GetViewStart(), Editor.GetTimeLength(), 1e-9);
}

TEST_F(EnvEditorTest, FreezingStopsEditingAndDisablingClosesTheFramesOpenMenu) {
  BindMap();
  Editor.FreezeBtn.SetDownEx(true, true);
  EXPECT_EQ(Editor.EnvVisual.Cursor(), crCross);
  // On a map a right click adds a point, so the unchanged three points show that the frozen frame
  // ignored it.
  Mouse(WM_RBUTTONDOWN, 100, 60, MK_RBUTTON);
  Mouse(WM_RBUTTONUP, 100, 60);
  EXPECT_EQ(Map.Points.size(), 3u);
  Editor.FreezeBtn.SetDownEx(false, true);

  AttachSample();
  bool disabled = false;
  // Each step is asked again until it returns true. The first waits for the menu to run and then
  // disables the frame from inside it; the second waits until the menu has gone without being
  // closed by the test.
  const bool closedByItself = test::RunScripted(Editor.WAVOptionsMenu, 100, 100,
                                                {[&] {
                                                   if (!Editor.WAVOptionsMenu.Running()) return false;
                                                   Editor.SetEnabled(false);
                                                   disabled = true;
                                                   return true;
                                                 },
                                                 [&] { return !Editor.WAVOptionsMenu.Running(); }});
  EXPECT_TRUE(disabled);
  EXPECT_TRUE(closedByItself);
  EXPECT_EQ(GetActivePopupMenu(), nullptr);
}

// ---- The waveform ----------------------------------------------------------------------------------

TEST_F(EnvEditorTest, DraggingSelectsAndAClickMovesTheNearerEndOrClearsWithCtrl) {
  AttachSample();
  // A click without movement and no selection selects nothing.
  Click(100, 50);
  EXPECT_EQ(Editor.SelEnd, -1);
  EXPECT_TRUE(Ends.empty());

  Drag(100, 50, 300, 50);
  EXPECT_DOUBLE_EQ(Editor.SelStart, Editor.XToTime(100));
  EXPECT_DOUBLE_EQ(Editor.SelEnd, Editor.XToTime(300));
  ASSERT_FALSE(Ends.empty());
  for (TMEUpdate id : Ends) EXPECT_EQ(id, MEUpdate_Selection);
  // -1 means that no drag is in progress, so the release has ended it.
  EXPECT_EQ(Editor.GetDragMode(), -1);

  // A plain click near the start moves the start; near the end the end.
  Click(120, 50);
  EXPECT_DOUBLE_EQ(Editor.SelStart, Editor.XToTime(120));
  EXPECT_DOUBLE_EQ(Editor.SelEnd, Editor.XToTime(300));
  Click(290, 50);
  EXPECT_DOUBLE_EQ(Editor.SelStart, Editor.XToTime(120));
  EXPECT_DOUBLE_EQ(Editor.SelEnd, Editor.XToTime(290));

  // With Ctrl a click starts a new selection of no length, which clears it.
  Click(200, 50, MK_CONTROL);
  EXPECT_EQ(Editor.SelEnd, -1);
  EXPECT_EQ(Editor.SelStart, -1);
}

TEST_F(EnvEditorTest, ShiftCtrlDragShiftsTheSelectionWithinTheSampleAndShiftDragScrolls) {
  AttachSample();
  Editor.SetSelection(0.5, 0.8);
  const double length = Editor.SelEnd - Editor.SelStart;
  const int undoBefore = Editor.GetUndoCount();
  // Shift with Ctrl moves the selection by as much as the pointer moves: from 200 to 190 shifts it
  // ten pixels earlier. The next two moves go far past both ends, where it has to stop with its
  // length kept, not shrink.
  Mouse(WM_LBUTTONDOWN, 200, 50, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  Mouse(WM_MOUSEMOVE, 190, 50, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_NEAR(Editor.SelStart, 0.5 - 10 * Editor.TimePerPixel, 1e-9);
  Mouse(WM_MOUSEMOVE, -2000, 50, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_EQ(Editor.SelStart, 0);
  EXPECT_NEAR(Editor.SelEnd - Editor.SelStart, length, 1e-9);
  Mouse(WM_MOUSEMOVE, 4000, 50, MK_LBUTTON | MK_SHIFT | MK_CONTROL);
  EXPECT_NEAR(Editor.SelEnd, Editor.GetTimeLength(), 1e-9);
  EXPECT_NEAR(Editor.SelEnd - Editor.SelStart, length, 1e-9);
  Mouse(WM_LBUTTONUP, 4000, 50);
  // One press with three moves is a single undo step.
  EXPECT_EQ(Editor.GetUndoCount(), undoBefore + 1);  // "shift selection"

  // Shift alone drags the view: dragging right shows earlier time.
  Editor.SetViewRange(1.0, 1.5);
  const double perPixel = Editor.TimePerPixel;
  Mouse(WM_LBUTTONDOWN, 400, 50, MK_LBUTTON | MK_SHIFT);
  Mouse(WM_MOUSEMOVE, 500, 50, MK_LBUTTON | MK_SHIFT);
  // A drag of 100 pixels to the right moves the view 100 pixels' worth of time earlier, as if the
  // waveform were held by the pointer.
  EXPECT_NEAR(Editor.TimeScroller.Position(), 1.0 - 100 * perPixel, 1e-9);
  Mouse(WM_LBUTTONUP, 500, 50);
  // The same selection length shows that Shift alone moved the view and left the selection as it
  // was.
  EXPECT_NEAR(Editor.SelEnd - Editor.SelStart, length, 1e-9);
}

TEST_F(EnvEditorTest, ARegionOrTheLoopEdgeMovesInsideTheBracketAndStopsAtTheLimits) {
  struct TCase {
    int Index;  // a region, or the loop
    WPARAM Keys;
    int ToX;
    int Start, End;  // expected, frames; -1: the far end of the sample
  };
  // The start edge dragged past the end stops at the end; with Shift the whole region keeps its length
  // and stops at the sample's end.
  const TCase cases[] = {{0, 0, 700, 20000, 20000},
                         {0, MK_SHIFT, 719, 44099 - 10000, 44099},
                         {LoopIndex, 0, 700, 20000, 20000},
                         {LoopIndex, MK_SHIFT, 719, 44099 - 10000, 44099}};
  // The region is 10000 frames long and the last frame is 44099. Moved whole to the right it stops
  // at 34099 to 44099, while its start edge dragged alone stops at 20000, the end.
  for (const TCase& c : cases) {
    AttachSample();
    Sample.Regions.clear();
    Sample.AddRegion("beat", 10000, 20000);
    Sample.SetLoop(10000, 20000);
    AtLastEnd = Played();
    Ends.clear();
    // The clickable marks normally come from the paint. One made by hand puts a known target at
    // the start edge, and it keeps apart the region and the loop, which cover the same frames.
    const int x = Editor.TimeToX(Editor.FrameToTime(10000));
    TWAVVisRegion entry;
    entry.Index = c.Index;
    entry.Start = TRect{x, 0, x + 6, 10};
    Editor.GetVisRegions().assign(1, entry);
    Mouse(WM_LBUTTONDOWN, x + 1, 5, MK_LBUTTON | c.Keys);
    EXPECT_EQ(Editor.GetHoverRegion(), c.Index);
    Mouse(WM_MOUSEMOVE, c.ToX, 5, MK_LBUTTON | c.Keys);
    Mouse(WM_LBUTTONUP, c.ToX, 5, c.Keys);
    const TWAVRegion& r = Sample.GetRegion(c.Index);
    EXPECT_EQ(r.Start, c.Start) << c.Index << " " << c.Keys;
    EXPECT_EQ(r.End, c.End);
    ASSERT_FALSE(Ends.empty());
    EXPECT_EQ(Ends.back(), MEUpdate_Region);
  }
}

TEST_F(EnvEditorTest, SlidingOverTheSelectorWithTheLeftButtonChoosesTheEnvelopeUnderIt) {
  AttachSample();
  const auto cell = [this](int Index) {
    // The selector is reached through the panel's window, so its place on the panel is added. Two
    // pixels inside the cell avoid its border.
    const TRect r = Editor.EditVolSel.CellRect(Index);
    return MAKELPARAM(Editor.EditVolSel.Left() + r.Left + 2, Editor.EditVolSel.Top() + r.Top + 2);
  };
  const HWND panel = Editor.GlobalPanel.Handle();
  SendMessageW(panel, WM_LBUTTONDOWN, MK_LBUTTON, cell(0));
  SendMessageW(panel, WM_MOUSEMOVE, MK_LBUTTON, cell(3));
  // Cell 0 stands for the waveform and has the index -1, so each cell's index is one less than its
  // number: cell 3 gives 2. The button stays down throughout, so the return to cell 0 is part of
  // the same slide.
  EXPECT_EQ(Editor.GetVolMapIndex(), 2);
  EXPECT_EQ(Editor.GetKind(), KindMap);
  SendMessageW(panel, WM_MOUSEMOVE, MK_LBUTTON, cell(0));
  SendMessageW(panel, WM_LBUTTONUP, 0, cell(0));
  EXPECT_EQ(Editor.GetVolMapIndex(), -1);
  EXPECT_EQ(Editor.GetKind(), KindWaveform);
}

TEST_F(EnvEditorTest, APureScrollMovesWhatThePaintLaidOutAndAZoomDoesNot) {
  AttachSample();
  // The volume envelope over the audio, clicked in the selector, with a point in the middle.
  const TRect cell = Editor.EditVolSel.CellRect(2);
  SendMessageW(Editor.GlobalPanel.Handle(), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(Editor.EditVolSel.Left() + cell.Left + 2, Editor.EditVolSel.Top() + cell.Top + 2));
  SendMessageW(Editor.GlobalPanel.Handle(), WM_LBUTTONUP, 0,
               MAKELPARAM(Editor.EditVolSel.Left() + cell.Left + 2, Editor.EditVolSel.Top() + cell.Top + 2));
  ASSERT_EQ(Editor.GetVolMapIndex(), 1);
  ASSERT_EQ(Editor.GetKind(), KindMap);
  TVolMap& map = *Editor.GetVolMap(1);
  map.InsertPoint(1.0, 0.75f);
  Editor.SetViewRange(0.5, 1.0);
  Editor.LayoutVisPoints();
  const double perPixel = Editor.TimePerPixel;
  const std::int64_t before = Editor.GetVisPoints().at(1).X;

  Editor.SetViewRange(0.75, 1.25);
  ASSERT_EQ(Editor.TimePerPixel, perPixel);  // the same span: a pure scroll
  // A copy, because the layout below works anew on the list that GetVisPoints refers to, and the
  // comparison would then be of the list with itself.
  const TMEnvVisPoints moved = Editor.GetVisPoints();
  EXPECT_NE(moved.at(1).X, before);
  Editor.LayoutVisPoints();
  for (std::size_t i = 0; i < moved.size(); ++i) {
    // Moving the old layout has to give exactly the coordinates of a new one; a rounding
    // difference of one pixel would make points jump between a scroll and the next paint.
    EXPECT_EQ(moved[i].X, Editor.GetVisPoints()[i].X) << i;
    EXPECT_EQ(moved[i].HandleX, Editor.GetVisPoints()[i].HandleX) << i;
  }
  // The span grows from half a second to a whole one, so the scale changes and this is no longer a
  // pure scroll.
  Editor.SetViewRange(0.5, 1.5);
  EXPECT_NE(Editor.TimePerPixel, perPixel);
}

TEST_F(EnvEditorTest, DraggingTheScrollersKnobEdgeZoomsTheViewAndScrollsUntilRelease) {
  AttachSample();
  Editor.SetViewRange(0.5, 1.5);
  const double perPixel = Editor.TimePerPixel;
  // Three pixels inside the knob's right end catch its edge, which changes the knob's length, and
  // not its middle, which would move it.
  const int x = Editor.TimeScroller.ValueToPixel(1.5) - 3;
  const int y = Editor.TimeScroller.Height() / 2;
  HWND bar = Editor.TimeScroller.Handle();
  SendMessageW(bar, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x - 200, y));
  EXPECT_TRUE(Editor.GetScrolling());
  EXPECT_LT(Editor.TimePerPixel, perPixel);
  EXPECT_NEAR(Editor.TimePerPixel, Editor.TimeScroller.SelLength() / Editor.EnvVisual.Width(), 1e-12);
  // Only the right edge was dragged, so the view keeps its start while its span shrinks.
  EXPECT_NEAR(Editor.GetViewStart(), 0.5, 1e-9);
  SendMessageW(bar, WM_LBUTTONUP, 0, MAKELPARAM(x - 200, y));
  EXPECT_FALSE(Editor.GetScrolling());
}

// ---- Envelopes -------------------------------------------------------------------------------------

TEST_F(EnvEditorTest, ARightClickAddsAPointThatDragsAtOnceAndModifiersHoldTimeOrValue) {
  BindMap();
  const int undoBefore = Editor.GetUndoCount();
  Mouse(WM_RBUTTONDOWN, 100, 40, MK_RBUTTON);
  // The point is added on the press, before the release, which is what lets the same press drag
  // it. It lands at index 1, between the points at 0 and 2.
  ASSERT_EQ(Map.Points.size(), 4u);
  EXPECT_NEAR(Map.PointTime(1), Editor.XToTime(100), 1e-6);
  EXPECT_NEAR(Map.Points[1].Value, Editor.YToValue(40), 1e-6);
  Mouse(WM_RBUTTONUP, 100, 40);
  EXPECT_EQ(Editor.GetUndoCount(), undoBefore + 1);
  // The new point is not in the last layout yet, and PointAt(1) would give the place of the old
  // one.
  Editor.LayoutVisPoints();

  struct TCase {
    WPARAM Keys;
    bool TimeMoves, ValueMoves;
  };
  // Ctrl holds the time and Shift holds the value. Both together hold neither, so the last row
  // expects the same as the first.
  const TCase cases[] = {{0, true, true},
                         {MK_CONTROL, false, true},
                         {MK_SHIFT, true, false},
                         {MK_SHIFT | MK_CONTROL, true, true}};
  for (const TCase& c : cases) {
    // Read again for each case, because the case before has moved the point.
    const TPoint p = PointAt(1);
    const double time = Map.PointTime(1);
    const float value = Map.Points[1].Value;
    Drag(p.X, p.Y, p.X + 30, p.Y + 20, c.Keys);
    EXPECT_EQ(Map.PointTime(1) != time, c.TimeMoves) << c.Keys;
    EXPECT_EQ(Map.Points[1].Value != value, c.ValueMoves) << c.Keys;
    if (c.TimeMoves) {
      EXPECT_NEAR(Map.PointTime(1) - time, 30 * Editor.TimePerPixel, 1e-6);
    }
    Editor.LayoutVisPoints();
  }
  for (TMEUpdate id : Ends) EXPECT_EQ(id, MEUpdate_Points);
}

TEST_F(EnvEditorTest, DraggingAFallingSegmentsHandleUpwardsBendsItNegative) {
  BindMap();
  const TMEnvVisPoint& v = Editor.GetVisPoints().at(2);
  ASSERT_NE(v.HandleX, NoVisHandle);
  const TPoint handle =
      Editor.EnvVisual.ClientToScreen(TPoint{static_cast<int>(v.HandleX), static_cast<int>(v.HandleY)});
  // The bend follows the real cursor and not the message's coordinates, which stay the same
  // through the whole drag. So the cursor is placed on the handle before the press and moved 20
  // pixels up before the move.
  SetCursorPos(handle.X, handle.Y);
  Mouse(WM_LBUTTONDOWN, static_cast<int>(v.HandleX), static_cast<int>(v.HandleY), MK_LBUTTON);
  ASSERT_EQ(Editor.GetHoverPart(), HoverPartTension);
  SetCursorPos(handle.X, handle.Y - 20);
  Mouse(WM_MOUSEMOVE, static_cast<int>(v.HandleX), static_cast<int>(v.HandleY), MK_LBUTTON);
  // The 20 pixels make 0.1, or 0.005 a pixel. Upwards is negative here because the segment falls,
  // from 0.8 to 0.3.
  EXPECT_NEAR(Map.Points[2].Tension, -0.1f, 1e-6);
  EXPECT_NEAR(Editor.GetLastTension(), -0.1f, 1e-6);
  Mouse(WM_LBUTTONUP, static_cast<int>(v.HandleX), static_cast<int>(v.HandleY));
  EXPECT_FALSE(MouseCaptureActive());
  // A segment's tension is kept by the point at its end, so the point at its start stays
  // untouched.
  EXPECT_EQ(Map.Points[1].Tension, 0);
}

TEST_F(EnvEditorTest, StepEditingErasesWithTheRightButtonAndRedrawsTheMapsEndsWithTheLeft) {
  BindMap();
  Editor.StepBtn.SetDownEx(true, true);
  Mouse(WM_RBUTTONDOWN, 0, 50, MK_RBUTTON);
  Mouse(WM_MOUSEMOVE, FrameWidth - 1, 50, MK_RBUTTON);
  Mouse(WM_RBUTTONUP, FrameWidth - 1, 50);
  ASSERT_EQ(Map.Points.size(), 2u);  // the first and last point of a map stay
  // The times are sums of distances, so removing the middle point has to add its 2 to the last
  // one; otherwise the map would end at 2.
  EXPECT_EQ(Map.PointTime(1), 4.0);

  // The row is a whole pixel, so the checks below compare with YToValue(y) and not with 0.5
  // itself.
  const int y = Editor.ValueToY(0.5);
  Mouse(WM_LBUTTONDOWN, 0, y, MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, FrameWidth - 1, y, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, FrameWidth - 1, y, MK_CONTROL);  // Ctrl keeps the drawn points as they are
  int atStart = 0;
  int atEnd = 0;
  // Counts the points at each end. Drawing there has to change the fixed point's value and not
  // place a second point at the same time.
  for (int i = 0; i <= Map.Last(); ++i) {
    atStart += Map.PointTime(i) == 0;
    atEnd += Map.PointTime(i) == 4.0;
  }
  EXPECT_EQ(atStart, 1);
  EXPECT_EQ(atEnd, 1);
  EXPECT_GT(Map.Points.size(), 2u);
  EXPECT_NEAR(Map.Points.front().Value, Editor.YToValue(y), 0.02);
  EXPECT_NEAR(Map.Points.back().Value, Editor.YToValue(y), 0.02);
}

// A map's fixed first point and a second point at the same time: drawing at that column gives the
// drawn value to one of them and takes the other away, leaving no old value at the column.
TEST_F(EnvEditorTest, StepEditingOverAFixedPointLeavesOnePointAtTheColumn) {
  BindMap();
  // The point at 2 moves to 0, beside the fixed first point; the last stays at 4.
  Map.Points[1].Delta = 0;
  // Takes up the 2 that the middle point gave away, since each time is the sum of the distances
  // before it.
  Map.Points[2].Delta = 4;
  Map.Changed();
  AtLastEnd = Played();
  Editor.StepBtn.SetDownEx(true, true);
  const int y = Editor.ValueToY(0.5);
  Mouse(WM_LBUTTONDOWN, 0, y, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, 0, y, MK_CONTROL);
  int atStart = 0;
  for (int i = 0; i <= Map.Last(); ++i)
    if (Map.PointTime(i) == 0) {
      ++atStart;
      EXPECT_NEAR(Map.Points[static_cast<std::size_t>(i)].Value, Editor.YToValue(y), 0.02) << i;
    }
  EXPECT_EQ(atStart, 1);
  EXPECT_EQ(Map.PointTime(Map.Last()), 4.0);
}

TEST_F(EnvEditorTest, AltClickOnAMapsFirstPointLeavesItButStoresTheUndoItem) {
  BindMap();
  const int undoBefore = Editor.GetUndoCount();
  SetAlt(true);
  const TPoint first = PointAt(0);
  Click(first.X, first.Y);
  EXPECT_EQ(Map.Points.size(), 3u);
  EXPECT_EQ(Editor.GetUndoCount(), undoBefore + 1);
  const TPoint middle = PointAt(1);
  // The click on the first point removed nothing, so the layout still fits and the middle point is
  // where it was.
  Click(middle.X, middle.Y);
  SetAlt(false);
  EXPECT_EQ(Map.Points.size(), 2u);
}

// The layout of the points is the last paint's; a click that comes before the next paint finds no
// point that has gone since.
TEST_F(EnvEditorTest, APointDeletedBeforeTheNextPaintIsNotHit) {
  BindMap();
  // Read before the point is removed, so that the clicks go to where the old layout still shows
  // it.
  const TPoint gone = PointAt(2);
  Map.Points.pop_back();
  Map.Changed();
  AtLastEnd = Played();
  for (const UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN}) {
    Mouse(WM_MOUSEMOVE, gone.X, gone.Y);
    EXPECT_LT(Editor.GetHoverPoint(), 2);
    Mouse(button, gone.X, gone.Y, button == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON);
    // In the Windows message numbers the release of a button directly follows its press, so adding
    // one works for both buttons.
    Mouse(button + 1, gone.X, gone.Y);
    Editor.LayoutVisPoints();
  }
}

TEST_F(EnvEditorTest, ThePointMenuDescribesItsPointAndDeletesIt) {
  // Set before the map is bound, so that the frame already finds the options when it takes the map
  // over.
  Map.Options = eoSustainLoop | eoDecay;
  BindMap();
  const TPoint p = PointAt(1);
  bool described = false;
  // The right press opens the menu and returns only when it has closed, so the checks run from the
  // idle handler inside the menu's own loop. Done = false asks for the next idle call without
  // waiting for a message, and described makes sure that the click on Delete is posted once.
  Application().OnIdle = [&](TObject&, bool& Done) {
    Done = false;
    if (!Editor.PointMenu.Running() || Editor.PointMenu.WindowCount() == 0) return;
    if (!described) {
      described = true;
      const auto& items = Editor.PointItems;
      // The caption counts from one: index 1 of three points.
      EXPECT_EQ(items.Caption->Caption(), "-Point 2/3");
      EXPECT_TRUE(items.Delete->Enabled());
      EXPECT_TRUE(Editor.PtCurve0Menu->Checked());
      EXPECT_TRUE(items.Markers[0]->Visible());
      EXPECT_FALSE(items.Arp->Visible());
      test::PostClickAt(Editor.PointMenu.Windows(0), *items.Delete);
    }
  };
  Mouse(WM_RBUTTONDOWN, p.X, p.Y, MK_RBUTTON);
  // The handler refers to locals of this test, so it is removed as soon as the menu has closed.
  Application().OnIdle = nullptr;
  Mouse(WM_RBUTTONUP, p.X, p.Y);
  test::Pump();
  EXPECT_TRUE(described);
  EXPECT_EQ(Editor.MenuPoint, 1);
  EXPECT_EQ(Map.Points.size(), 2u);

  // The first point offers no curve and cannot be deleted.
  Editor.MenuPoint = 0;
  // Called directly, which sets the items for MenuPoint without showing the menu.
  Editor.PointMenuPopup();
  EXPECT_FALSE(Editor.PointItems.Delete->Enabled());
  EXPECT_FALSE(Editor.PtCurve1Menu->Enabled());
  Editor.MenuPoint = 1;
  Editor.PtCurve3Menu->Click();
  EXPECT_EQ(Map.Points[1].Curve, pcStairs);
  EXPECT_EQ(Editor.LastCurve, pcStairs);
  Editor.PtArpNextMenu->Click();
  EXPECT_EQ(Map.Points[1].Arp, 3);
  // Choosing an arpeggio changes the point, but not the curve remembered for later points.
  EXPECT_EQ(Editor.LastCurve, pcStairs);
  Editor.PtSusMenuClick(0);
  EXPECT_EQ(Map.DecayPoint, 1);
  // Choosing the marker again on the point that holds it takes it away.
  Editor.PtSusMenuClick(0);
  EXPECT_EQ(Map.DecayPoint, NoMarker);
}

// With ORV_SHEET_DIR set, the whole frame on the plug-in window's size is written as a picture to look
// at: a sample with regions, a marker, the loop and a selection, and the same frame editing a map.
TEST_F(EnvEditorTest, SheetOfTheWholeFrame) {
  if (!test::SheetFolder()) GTEST_SKIP() << "pictures only when ORV_SHEET_DIR is set";
  const auto write = [&](const char* Name) {
    // Paints the form and its children before returning, so that the copy below shows the present
    // state and not the last one.
    RedrawWindow(Form.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    TDIB shot(FrameWidth, FrameHeight, 24, false);
    const HDC screen = GetDC(Form.Handle());
    BitBlt(shot.GetDC(), 0, 0, FrameWidth, FrameHeight, screen, 0, 0, SRCCOPY);
    ReleaseDC(Form.Handle(), screen);
    // GDI may still hold drawing calls back; they have to be finished before the picture's pixels
    // are read from memory.
    GdiFlush();
    test::WriteSheetPng(shot, Name);
  };
  BindMap();
  Editor.InvalidateViews();
  write("frame_map.png");

  AttachSample(88200);
  {
    auto values = Sample.WritableValues<std::int16_t>();
    for (std::size_t i = 0; i < values.size(); ++i) {
      // The two channels alternate, so values 0 and 1 both belong to frame 0 and get the same
      // sample.
      const std::size_t frame = i / 2;
      const double t = static_cast<double>(frame) / 44100.0;
      // A 220 Hz tone whose loudness swells with a 3 Hz wave, so the picture shows a clear
      // outline. The peak of 20000 stays inside the 16-bit limit of 32767.
      values[i] = static_cast<std::int16_t>(20000 * std::sin(2 * 3.14159265 * 3 * t) *
                                            std::sin(2 * 3.14159265 * 220 * t));
    }
    Sample.Changed();
  }
  Sample.AddRegion("Verse", 8000, 30000);
  Sample.AddRegion("Hit", 52000, MarkerEnd);
  Sample.SetLoop(60000, 80000);
  Editor.SetSelection(Editor.FrameToTime(34000), Editor.FrameToTime(48000));
  AtLastEnd = Played();  // set up directly, not edited
  Editor.InvalidateViews();
  write("frame_sample.png");
}

}  // namespace
}  // namespace orv
