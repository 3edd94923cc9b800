// The view's paint rendered into bitmaps from real editor states and read back pixel by pixel: the
// grid, the row gradient, regions with their handles and labels, envelopes with their points and
// handles, the play cursor's layer and the dimming under an envelope over the audio. With
// ORV_SHEET_DIR naming a folder, the states are also written there as PNG pictures to look at.
#include "editor/frame/view_painter_win.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../../ui/controls/controls_support.h"
#include "../../ui/graphics/sheet_png.h"
#include "audio/base/colors.h"
#include "audio/envelope/map.h"
#include "platform/forms/form.h"
#include "test_editor.h"
#include "ui/controls/quick_controls.h"
#include "ui/controls/scroller.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

class TViewEditor : public editortest::TTestEditor {
 public:
  using TMEnvEditorCore::BackColor;
  using TMEnvEditorCore::Colors;
  using TMEnvEditorCore::HoverPart;
  using TMEnvEditorCore::HoverPoint;
  using TMEnvEditorCore::PlayCursorStyle;
  using TMEnvEditorCore::ViewGradient;
  using TMEnvEditorCore::ViewNoise;

  // The scroller as the frame places it: its track of TrackWidth pixels from x = 1 shows the whole
  // sample.
  int TimeToScrollerX(double Time) const override {
    const double length = GetTimeLength();
    return length > 0 ? 1 + static_cast<int>(std::lround(Time / length * TrackWidth)) : 1;
  }
  int TrackWidth = 200;
  int ScrollerRows = 20;

 protected:
  int ScrollerHeight() const override { return ScrollerRows; }
};

constexpr int W = 400, H = 101;

// The top Rows of Image (the view's band by default).
void WritePng(const TDIB& Image, const std::string& Name, int Rows = H) {
  if (!test::SheetFolder()) return;
  const TDIB band(Image.Width(), Rows, 24, false);
  for (int y = 0; y < Rows; ++y)
    for (int x = 0; x < Image.Width(); ++x) band.SetPixel24(x, y, Image.GetPixel24(x, y));
  test::WriteSheetPng(band, Name);
}

std::uint32_t Px(TColor C) { return SwapRB(C); }

// Per channel: the change from a to b (pixel order).
int RedDelta(std::uint32_t A, std::uint32_t B) {
  return static_cast<int>(B >> 16 & 0xFF) - static_cast<int>(A >> 16 & 0xFF);
}

class ViewPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    Editor.Width = W;
    Editor.Height = H;
    Editor.UpdateColors();
  }
  // A mono sine of Frames frames, shown whole; Sweep raises its frequency along the sample.
  void AttachSine(int Frames, double Cycles = 4, double Sweep = 0) {
    auto sample = std::make_unique<TWAVSample>(std::uint8_t{1}, sfFloat32, Frames, true);
    auto values = sample->WritableValues<float>();
    for (int i = 0; i < Frames; ++i) {
      const double u = static_cast<double>(i) / Frames;
      values[static_cast<std::size_t>(i)] =
          static_cast<float>(0.8 * std::sin(2 * 3.14159265358979 * (Cycles * u + Sweep * u * u)));
    }
    sample->Changed();
    sample->SetSampleRate(44100, 0);
    Editor.AttachSample(sample.get());
    Scope.SetSample(sample.get());
    Sample = std::move(sample);
    Editor.SetViewRange(0, Editor.GetTimeLength());
  }
  void Render(const TRect& Clip = TRect{0, 0, W, H}) {
    Image.CreateSize(W, TEditorViewPainter::ImageHeight(Editor, H), 24, false);
    Image.ClipRect = TRect{0, 0, Image.Width(), Image.Height()};
    Context.Scope = &Scope;
    Painter.Render(Editor, Image, Clip, Context);
  }
  std::uint32_t At(int X, int Y) const { return Image.GetPixel24(X, Y); }

  // The sample outlives the editor and the scope that point at it.
  std::unique_ptr<TWAVSample> Sample;
  THQWAVScope Scope;
  TViewEditor Editor;
  TEditorViewPainter Painter;
  TViewPaintContext Context;
  TDIB Image;
};

TEST_F(ViewPaint, GridDrawsBarsOverBeatsOverMinorLinesOnTheBackground) {
  TMMap map;
  map.MaxTime = 1;
  map.Clear();
  Editor.SetEnvelope(&map);
  Editor.Axes[TimeAxis] = TMEAxis{AxisKindTime, vfNumber, 8, 2, 0.025, 0, 0, 0.025, false, false};
  Editor.Axes[ValueAxis] = TMEAxis{AxisKindValue, vfPercent, 0, 2, 0.25, 0, 0, 0.25, false, false};
  Render();
  const TColor back = Editor.BackColor;
  const std::uint32_t fill = Px(BrightenColor(back, -112)), minor = Px(BrightenColor(back, -104)),
                      beat = Px(BrightenColor(back, -88)), bar = Px(BrightenColor(back, -60));
  const int row = Editor.ValueToY(0.6);  // between value lines
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    const int x = Editor.TimeToX(n * 0.025);
    if (x >= W) break;
    EXPECT_EQ(At(x, row), n % 8 == 0 ? bar : (n % 2 == 0 ? beat : minor));
    if (Editor.TimeToX((n + 0.5) * 0.025) != x) {
      EXPECT_EQ(At(Editor.TimeToX((n + 0.5) * 0.025), row), fill);
    }
  }
  // Value lines: every second one in the beat shade; bar columns cross them.
  const int gap = Editor.TimeToX(0.0125);
  EXPECT_EQ(At(gap, Editor.ValueToY(0.5)), beat);
  EXPECT_EQ(At(gap, Editor.ValueToY(0.25)), minor);
  EXPECT_EQ(At(Editor.TimeToX(0), Editor.ValueToY(0.5)), bar);
}

TEST_F(ViewPaint, RowGradientRisesToTheTopAndMirrorsWhenBipolar) {
  struct {
    int Height;
    bool Bipolar;
  } const cases[] = {{H, false}, {H, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Height << " " << c.Bipolar);
    Editor.Height = c.Height;
    Editor.Bipolar = c.Bipolar;
    Editor.ViewGradient = false;
    Render(TRect{0, 0, W, c.Height});
    TDIB plain;
    plain.Assign(&Image);
    Editor.ViewGradient = true;
    Painter.InvalidateRowColors();
    Render(TRect{0, 0, W, c.Height});
    const int x = 3;
    if (c.Height == 1) {
      EXPECT_EQ(At(x, 0), plain.GetPixel24(x, 0));
      continue;
    }
    const int top = RedDelta(plain.GetPixel24(x, 0), At(x, 0));
    EXPECT_NEAR(top, 7, 1);
    const int bottom = RedDelta(plain.GetPixel24(x, H - 1), At(x, H - 1));
    if (c.Bipolar) {
      EXPECT_EQ(bottom, top);
      EXPECT_NEAR(RedDelta(plain.GetPixel24(x, H / 2), At(x, H / 2)), -11, 1);
    } else {
      EXPECT_NEAR(bottom, -11, 1);
    }
  }
}

TEST_F(ViewPaint, RegionsMarkersAndTheLoopLeaveTheirHandles) {
  AttachSine(40000);
  Sample->AddRegion("Intro", 4000, 12000);
  Sample->AddRegion("", 20000, MarkerEnd);
  Sample->SetLoop(24000, 36000);
  Render();
  const auto& regions = Painter.VisRegions();
  ASSERT_EQ(regions.size(), 3u);
  // Regions from the last to the first, then the loop.
  const TWAVVisRegion& marker = regions[0];
  const TWAVVisRegion& region = regions[1];
  const TWAVVisRegion& loop = regions[2];
  EXPECT_EQ(marker.Index, 1);
  EXPECT_FALSE(marker.HasEnd());
  EXPECT_EQ(marker.End, (TRect{NoVisEdge, NoVisEdge, NoVisEdge, NoVisEdge}));
  EXPECT_EQ(region.Index, 0);
  EXPECT_EQ(loop.Index, LoopIndex);

  const int x1 = Editor.TimeToX(Editor.FrameToTime(4000));
  const int x2 = Editor.TimeToX(Editor.FrameToTime(12001)) - 1;
  EXPECT_EQ(region.Start.Left, x1);
  EXPECT_EQ(region.Start.Top, 0);
  EXPECT_EQ(region.Start.Bottom, 11);
  EXPECT_GT(region.Start.Right, x1 + 4) << "widened over the label";
  EXPECT_EQ(region.End, (TRect{x2 - 3, 0, x2 + 1, 11}));
  EXPECT_EQ(At(x1, H / 2 + 20), Px(Editor.Colors[10]));
  EXPECT_EQ(At(x2, H / 2 + 20), Px(Editor.GetFrozenColors()[10]));
  // The loop's flags hang at the bottom.
  EXPECT_EQ(loop.Start.Top, H - 11);
  EXPECT_EQ(loop.Start.Bottom, H);
  EXPECT_EQ(At(loop.Start.Left + 2, H - 2), Px(Editor.Colors[11]));
  EXPECT_NE(At(loop.Start.Left + 2, 2), Px(Editor.Colors[11]));
  WritePng(Image, "view_regions.png");
}

TEST_F(ViewPaint, LabelsAreCutOrDroppedBeforeTheNextRegion) {
  AttachSine(40000);
  const int frame = 10000;
  const double framesPerPixel = 40000.0 / W;
  const int apart = static_cast<int>(20 * framesPerPixel);
  struct {
    const char* Name;
    bool Drawn;
  } const cases[] = {{"A", true}, {"A much longer name", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Sample->DeleteAllRegions(rkAll);
    Sample->AddRegion(c.Name, frame, MarkerEnd);
    Sample->AddRegion("Next", frame + apart, MarkerEnd);
    Render();
    ASSERT_EQ(Painter.VisRegions().size(), 2u);
    const TWAVVisRegion& left = Painter.VisRegions()[1];
    EXPECT_EQ(left.Start.Right > left.Start.Left + 4, c.Drawn);
  }
}

TEST_F(ViewPaint, FarRegionsClampToTheDrawingRange) {
  AttachSine(400000);
  Editor.SetViewRange(Editor.FrameToTime(300000), Editor.FrameToTime(300000 + 4 * W));
  Sample->AddRegion("Long", 1000, 399000);
  Render();
  ASSERT_EQ(Painter.VisRegions().size(), 1u);
  const TWAVVisRegion& r = Painter.VisRegions()[0];
  EXPECT_EQ(r.Start.Left, -8192);
  EXPECT_FALSE(r.HasEnd()) << "its end lies beyond the view";
}

TEST_F(ViewPaint, EnvelopePointsHandlesAndCurvesLandWhereTheHitTestsLook) {
  TMMap map;
  map.MaxTime = 1;
  map.Clear();
  map.Points.resize(5);
  // Times from the previous point, values, curve types.
  const struct {
    double Delta;
    float Value;
    std::uint8_t Curve;
    float Tension;
  } points[] = {{0, 0.2f, pcSingleCurve, 0},
                {0.25, 0.8f, pcSingleCurve, 0.6f},
                {0.25, 0.3f, pcHold, 0},
                {0, 0.6f, pcSingleCurve, 0},
                {0.5, 0.6f, pcStairs, 0.5f}};
  for (std::size_t i = 0; i < 5; ++i) {
    map.Points[i].Delta = points[i].Delta;
    map.Points[i].Value = points[i].Value;
    map.Points[i].Curve = points[i].Curve;
    map.Points[i].Tension = points[i].Tension;
  }
  map.Changed();
  Editor.SetEnvelope(&map);
  Render();
  const auto& vis = Painter.VisPoints();
  ASSERT_EQ(vis.size(), 5u);
  double t = 0;
  for (std::size_t i = 0; i < 5; ++i) {
    t += points[i].Delta;
    EXPECT_EQ(vis[i].X, Editor.TimeToX(t));
    EXPECT_EQ(vis[i].Y, Editor.ValueToY(points[i].Value));
    EXPECT_EQ(vis[i].Point, &map.Points[i]);
  }
  EXPECT_FALSE(vis[0].HasHandle());
  EXPECT_TRUE(vis[1].HasHandle());
  EXPECT_NEAR(static_cast<double>(vis[1].HandleX), static_cast<double>(vis[0].X + vis[1].X) / 2, 1);
  EXPECT_FALSE(vis[2].HasHandle()) << "hold";
  // Two points in one column: a handle at their middle.
  EXPECT_EQ(vis[3].HandleX, vis[3].X);
  EXPECT_NEAR(static_cast<double>(vis[3].HandleY), static_cast<double>(vis[2].Y + vis[3].Y) / 2, 1);
  // The hold segment runs flat at the previous value and jumps at its point.
  const int holdRow = static_cast<int>(vis[1].Y);
  const int mid = static_cast<int>((vis[1].X + vis[2].X) / 2);
  EXPECT_EQ(At(mid, holdRow), Px(Editor.Colors[0]));
  EXPECT_NE(At(mid, static_cast<int>(vis[2].Y)), Px(Editor.Colors[0]));
  // Points are dots of the point colour with a black ring.
  EXPECT_EQ(At(static_cast<int>(vis[4].X) - 1, static_cast<int>(vis[4].Y)), Px(Editor.Colors[3]));
  WritePng(Image, "view_map.png");

  // A disabled envelope draws in the darker colours.
  map.Enabled = EnvDisabled;
  Render();
  EXPECT_EQ(At(mid, holdRow), Px(Editor.GetFrozenColors()[0]));
  EXPECT_EQ(At(static_cast<int>(vis[4].X) - 1, static_cast<int>(vis[4].Y)), Px(Editor.GetFrozenColors()[3]));
}

TEST_F(ViewPaint, TheTrailingPlayCursorLiesOverTheCurveThePlainOneUnder) {
  TMMap map;
  map.MaxTime = 1;
  map.Clear();
  Editor.SetEnvelope(&map);
  const int row = Editor.ValueToY(map.Points[0].Value);
  for (const int style : {0, 1}) {
    SCOPED_TRACE(style);
    Editor.PlayCursorStyle = style;
    Editor.SetPlayCursor(0xFFFFFF, 0.5);
    Render();
    const int x = Editor.TimeToX(0.5);
    EXPECT_EQ(At(x, row) == Px(Editor.Colors[0]), style == 0);
  }
}

TEST_F(ViewPaint, AnEnvelopeOverTheAudioDimsTheWaveformUnderIt) {
  // Many cycles a column, so the wave fills each column from 0.1 to 0.9.
  AttachSine(40000, 1000);
  Render();
  const int x = W / 4;
  const int y = Editor.ValueToY(0.3);
  const std::uint32_t drawn = At(x, y);
  Editor.SelectVolMap(VolMapVolume);
  ASSERT_EQ(TEditorViewPainter::ImageHeight(Editor, H), 2 * H);
  Render();
  const std::uint32_t grid = At(x, y + H);
  const std::uint32_t dimmed = At(x, y);
  for (const int shift : {0, 8, 16}) {
    const int g = static_cast<int>(grid >> shift & 0xFF), d = static_cast<int>(drawn >> shift & 0xFF);
    const int expected = g + (d - g) * 58 / 256;
    EXPECT_NEAR(static_cast<int>(dimmed >> shift & 0xFF), expected, 1);
  }
}

TEST_F(ViewPaint, TheGrabbedPointOrHandleIsHighlighted) {
  TMMap map;
  map.MaxTime = 1;
  map.Clear();
  map.Points.insert(map.Points.begin() + 1, map.Points[1]);
  // Off the grid, so the crosshair shows.
  map.Points[1].Delta = 0.53;
  map.Points[2].Delta = 0.47;
  map.Points[1].Value = 0.33f;
  map.Points[1].Tension = 0.5f;
  map.Changed();
  Editor.SetEnvelope(&map);
  Context.HasCapture = true;
  Editor.HoverPoint = 1;
  const struct {
    int Part;
    bool PointGrabbed;
  } cases[] = {{0, true}, {1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Part);
    Editor.HoverPart = c.Part;
    Render();
    const TMEnvVisPoint& p = Painter.VisPoints()[1];
    const TMEnvVisPoint& q = Painter.VisPoints()[2];
    // A grabbed point is a larger dot of its own colour, with the crosshair through it.
    EXPECT_EQ(At(static_cast<int>(p.X) - 2, static_cast<int>(p.Y)) == Px(Editor.Colors[4]), c.PointGrabbed);
    const std::uint32_t beat = Px(BrightenColor(Editor.BackColor, -88));
    EXPECT_EQ(At(static_cast<int>(p.X), H - 20) == beat, c.PointGrabbed);
    // A grabbed handle is a filled disc over the segment in its own colour.
    EXPECT_EQ(At(static_cast<int>(p.HandleX), static_cast<int>(p.HandleY)) == Px(Editor.Colors[1]),
              !c.PointGrabbed);
    EXPECT_EQ(At(static_cast<int>(q.X) - 1, static_cast<int>(q.Y) + 1), Px(Editor.Colors[3]));
  }
}

// A view control whose paint message runs the painter.
class TPaintedView : public TQuickGraphicControl {
 public:
  std::function<void(TPaintedView&)> OnPaintView;

 protected:
  void Paint() override {
    if (OnPaintView) OnPaintView(*this);
  }
};

TEST_F(ViewPaint, APaintMessageShowsTheRenderedViewOnTheScreen) {
  AttachSine(40000, 37);
  Sample->AddRegion("Intro", 4000, 17000);
  Editor.SetSelection(Editor.FrameToTime(12000), Editor.FrameToTime(22000));
  Render();
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(40, 40, W, H);
  TPaintedView view;
  view.SetParent(&form);
  view.SetBounds(0, 0, W, H);
  view.OnPaintView = [&](TPaintedView& v) { Painter.Paint(Editor, v, Context); };
  form.Show();
  test::Paint(form.Handle());
  TDIB screen;
  test::Capture(form.Handle(), screen);
  ASSERT_EQ(screen.Width(), W);
  int differing = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) differing += screen.GetPixel24(x, y) != At(x, y);
  EXPECT_EQ(differing, 0);
  view.SetParent(nullptr);
}

// A scrolled view repaints only a strip: what it draws there is what the whole paint draws.
TEST_F(ViewPaint, AStripPaintsWhatTheWholeViewPaintsThere) {
  AttachSine(40000, 37);
  Sample->AddRegion("Intro", 4000, 17000);
  Sample->SetLoop(15000, 30000);
  Editor.SetSelection(Editor.FrameToTime(12000), Editor.FrameToTime(22000));
  TVolMap& map = *Editor.VolMaps[VolMapVolume];
  map.Points.insert(map.Points.begin() + 1, map.Points[1]);
  map.Points[1].Delta = map.Points[2].Delta * 0.4;
  map.Points[2].Delta -= map.Points[1].Delta;
  map.Points[1].Value = 0.3f;
  map.Points[1].Tension = 0.7f;
  map.Changed();
  Editor.SelectVolMap(VolMapPan);
  Render();
  TDIB whole;
  whole.Assign(&Image);
  for (const TRect strip : {TRect{150, 0, 163, H}, TRect{0, 0, 5, H}, TRect{392, 0, W, H}}) {
    SCOPED_TRACE(strip.Left);
    Render(strip);
    int differing = 0;
    for (int y = 0; y < H; ++y)
      for (int x = strip.Left; x < strip.Right; ++x) differing += At(x, y) != whole.GetPixel24(x, y);
    EXPECT_EQ(differing, 0);
    // Outside the strip nothing was drawn.
    const int outside = strip.Left > 0 ? strip.Left - 1 : strip.Right;
    EXPECT_EQ(At(outside, H / 2), 0u);
  }
}

TEST_F(ViewPaint, SelectionAndNoiseBandAreTintedOverTheirRows) {
  AttachSine(40000, 1000);
  Render();
  TDIB plain;
  plain.Assign(&Image);
  Editor.SetSelection(Editor.FrameToTime(10000), Editor.FrameToTime(20000));
  Editor.ViewNoise = true;
  Editor.SetNoiseThreshold(0.2f);
  Render();
  const auto changed = [&](int x, int y) { return At(x, y) != plain.GetPixel24(x, y); };
  const int inSel = Editor.TimeToX(Editor.FrameToTime(15000)),
            outSel = Editor.TimeToX(Editor.FrameToTime(30000));
  EXPECT_TRUE(changed(inSel, 2));
  EXPECT_FALSE(changed(outSel, 2));
  // The noise band covers the rows of -0.2..0.2 across the view.
  EXPECT_TRUE(changed(outSel, Editor.ValueToY(0.5)));
  EXPECT_TRUE(changed(outSel, Editor.ValueToY(0.59)));
  EXPECT_FALSE(changed(outSel, Editor.ValueToY(0.65)));
}

// Pictures of the states a person checks by eye: the whole sample down to single frames, the
// spectrum, regions with the loop and a selection, and each envelope over the audio.
TEST_F(ViewPaint, Sheets) {
  AttachSine(44100, 30);
  Sample->AddRegion("Verse", 4000, 16000);
  Sample->AddRegion("", 22000, MarkerEnd);
  Sample->SetLoop(26000, 40000);
  Editor.SetSelection(Editor.FrameToTime(8000), Editor.FrameToTime(30000));
  Editor.ViewGradient = true;
  Editor.SetPlayCursor(0xFFFFFF, Editor.FrameToTime(33000));
  Render();
  WritePng(Image, "view_whole.png");
  EXPECT_NE(At(Editor.TimeToX(Editor.FrameToTime(20000)), 5), At(0, 5));

  // Down to single frames of a fast tone.
  AttachSine(44100, 2205);
  for (const double frames : {40.0, 0.35, 0.125}) {
    Editor.SetViewRange(Editor.FrameToTime(1000), Editor.FrameToTime(1000 + frames * W));
    Render();
    WritePng(Image, "view_zoom_" + std::to_string(static_cast<int>(frames * 1000)) + ".png");
  }

  // A rising tone over the spectrum, through a gradient from black over red to yellow.
  AttachSine(44100, 500, 6000);
  Editor.SetVisMode(vmSpectrum);
  Scope.Gradient.clear();
  for (int i = 0; i < 256; ++i)
    Scope.Gradient.push_back(
        static_cast<std::uint32_t>(std::min(255, 2 * i) << 16 | std::max(0, 2 * i - 256) << 8));
  std::vector<float> rows;
  TEditorViewPainter::UpdateSpectrumRows(Editor, Scope, rows);
  EXPECT_EQ(rows.size(), static_cast<std::size_t>(H));
  EXPECT_TRUE(Scope.HasFFT());
  Render();
  WritePng(Image, "view_spectrum.png");
  Editor.SetVisMode(vmWaveform);

  AttachSine(44100, 30);
  for (int i = 0; i < VolMapCount; ++i) {
    TVolMap& map = *Editor.VolMaps[static_cast<std::size_t>(i)];
    map.Points.insert(map.Points.begin() + 1, map.Points[1]);
    map.Points[1].Delta = map.Points[2].Delta * (0.3 + 0.1 * i);
    map.Points[2].Delta -= map.Points[1].Delta;
    map.Points[1].Value = 0.15f + 0.2f * static_cast<float>(i);
    map.Points[1].Tension = 0.5f;
    map.Changed();
  }
  for (int i = 0; i < VolMapCount; ++i) {
    Editor.SelectVolMap(i);
    Render();
    WritePng(Image, "view_envelope_" + std::to_string(i) + ".png");
    EXPECT_EQ(Painter.VisPoints().size(), 3u);
  }
}

TEST_F(ViewPaint, ScrollerTrackShowsTheWholeSampleTheCursorAndTheSelection) {
  AttachSine(40000, 1000);
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(40, 40, 320, 60);
  TQuickScroller scroller;
  scroller.SetParent(&form);
  scroller.SetBounds(0, 0, 202, 20);
  scroller.SetOptions(nbSlideKnob | nbHideArrows | nbCanSelect | nbOnBackPaint);
  Editor.SetSelection(Editor.GetTimeLength() * 0.5, Editor.GetTimeLength() * 0.75);
  Editor.SetPlayCursor(0xFFFFFF, Editor.GetTimeLength() * 0.25);
  TDIB target(202, 20, 24, false);
  TScrollerPaintContext context{&Scope, &scroller};
  const TRect track{scroller.TrackStart() - 1, 0, scroller.TrackStart() + scroller.TrackLength() + 1, 20};
  Painter.PaintScrollerKnob(Editor, target.GetCanvas(), track, DrawTrack, 0, context);
  GdiFlush();
  const TColorShades& face = scroller.FaceShades();
  EXPECT_EQ(target.GetPixel24(track.Left, 0), 0u) << "framed in black";
  // Rows far from the centre hold the track's face, the centre row the wave.
  EXPECT_EQ(target.GetPixel24(20, 1), Px(face.Dark));
  EXPECT_NE(target.GetPixel24(20, 10), Px(face.Dark));
  // The selection is tinted, the play cursor brightened.
  const int inSel = Editor.TimeToScrollerX(Editor.GetTimeLength() * 0.6);
  EXPECT_NE(target.GetPixel24(inSel, 1), Px(face.Dark));
  const int cursor = Editor.TimeToScrollerX(Editor.GetTimeLength() * 0.25);
  EXPECT_EQ(target.GetPixel24(cursor, 1), Px(BrightenColor(face.Dark, 48)));
  // The knob over the same stretch, hot, beside it for a person to look at.
  TDIB sheet(202, 44, 24, false);
  BitBlt(sheet.GetDC(), 0, 0, 202, 20, target.GetDC(), 0, 0, SRCCOPY);
  Painter.PaintScrollerKnob(Editor, sheet.GetCanvas(), TRect{60, 24, 60 + scroller.Knob().Width(), 44},
                            DrawKnob, 1, context);
  GdiFlush();
  WritePng(sheet, "scroller.png", 44);
  scroller.SetParent(nullptr);
}

}  // namespace
}  // namespace orv
