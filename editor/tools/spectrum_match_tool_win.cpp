/*
 * Shows the spectrum matching dialog: two buttons take the source and target profiles from the
 * editor's selection, three wheels set smoothing, threshold and mix, and a picture shows both
 * profiles with their correction. A new profile, or letting go of the smoothing or threshold
 * wheel, leads to UpdatePicture, which recomputes Curves and redraws an off-screen bitmap that
 * painting merely copies. Applying uses the correction left in Curves by the last update, together
 * with the wheels as they stand then. An empty correction therefore means that there is nothing to
 * apply.
 */
#include "editor/tools/spectrum_match_tool_win.h"

#include <cmath>
#include <new>
#include <string>

#include "audio/base/colors.h"
#include "editor/tools/tool_controls_win.h"
#include "editor/tools/tool_launch_win.h"
#include "platform/forms/system_colors.h"
#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

constexpr int FormWidth = 500;
constexpr int FormHeight = 289;
constexpr int MainBoxHeight = 234;
constexpr int PanelLeft = 6, PanelTop = 6;
constexpr int PanelWidth = FormWidth - 16;
constexpr int PanelHeight = MainBoxHeight - 16;
// Inside the captioned panel: below its caption tab, and from its sides.
constexpr int TabHeight = 17;
constexpr int Inset = 5;

constexpr int WheelColumnWidth = 64;
constexpr int VisualLeft = Inset, VisualTop = TabHeight;
// 484 - 10 - 64 = 410 pixels; the picture bitmap has the same size as this area, so it is copied
// without scaling.
constexpr int VisualWidth = PanelWidth - 2 * Inset - WheelColumnWidth;
// 218 - 17 - 5 = 196 pixels.
constexpr int VisualHeight = PanelHeight - TabHeight - Inset;
constexpr int WheelColumnLeft = VisualLeft + VisualWidth;
constexpr int WheelLeft = WheelColumnLeft + (WheelColumnWidth - ToolWheelWidth) / 2;
constexpr int WheelPitch = ToolWheelHeight + ToolLabelHeight;
// The height left over by three wheels with their labels, split into four gaps: above, between and
// below them. The remainder of the division ends up at the bottom.
constexpr int WheelGap = (VisualHeight - 3 * WheelPitch) / 4;

constexpr int ButtonWidth = 72, ButtonHeight = 26;
constexpr int ButtonGap = 6;
constexpr int ButtonTop = FormHeight - 7 - ButtonHeight;
constexpr int ButtonsLeft = 10;
constexpr int OkLeft = FormWidth - 10 - ButtonWidth;

constexpr TColor VisualColor = 0xBB9D95;
constexpr TColor SourceFace = 0x575384;
constexpr TColor TargetFace = 0x8F5F58;
constexpr TColor OkFace = 0x4F7544;
constexpr TColor LabelColor = 0x777269;
constexpr TColor SourceColor = 0xC25E61;
constexpr TColor TargetColor = 0x7074C9;
constexpr TColor CorrectionColor = 0x43A34A;
constexpr int CurveBrighten = 32;
constexpr int VisualTag = 12;
// The curves' names, right-aligned in lines from just above the top.
constexpr int FirstNameLine = -1, NameLineHeight = 12;
constexpr int WheelMoveSpeed = 16, WheelSlowMotion = 4;
// Tells the shared click handler which profile a button fills.
enum : int { SourceTag = 0, TargetTag = 1 };

// The frequency labels along the bottom, placed as if the rate were this.
constexpr double LabelRate = 44100;
// Must stay in ascending order, because DrawFrequencyLabels drops a label that starts before the
// end of the last one drawn. At a width of 410, 20000 Hz falls at x = 372, while 30000 Hz falls at
// 558 and is left out.
constexpr int LabelHz[] = {10, 50, 100, 250, 500, 1000, 2500, 5000, 10000, 15000, 20000, 30000, 40000};
constexpr int LabelRowHeight = 12;
constexpr int LabelGap = 4;
constexpr int PercentFull = 100;

constexpr char OutOfMemoryProfile[] =
    "Out of memory|There was not enough memory to take the profile. The profiles are as they were.";
constexpr char OutOfMemoryCurve[] =
    "Out of memory|There was not enough memory to compute the correction. Apply will change nothing.";

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "SmoothWheel", .Tag = 2, .Min = 0, .Max = SpecMatchWheelScale, .Default = 128, .Hint = "|Profile smoothing",
     .Label = "Smooth", .MoveSpeed = WheelMoveSpeed, .SlowMotionDiv = WheelSlowMotion},
    {.Name = "ThresWheel", .Tag = 2, .Min = 0, .Max = SpecMatchWheelScale, .Default = 64, .Hint = "|Noise threshold",
     .Label = "Noise thres", .MoveSpeed = WheelMoveSpeed, .SlowMotionDiv = WheelSlowMotion},
    {.Name = "MixWheel", .Tag = 2, .Min = 0, .Max = SpecMatchWheelScale, .Default = SpecMatchWheelScale, .Hint = "|Mix",
     .Label = "Mix", .MoveSpeed = WheelMoveSpeed, .SlowMotionDiv = WheelSlowMotion},
};
// clang-format on

std::string LabelText(int Hz) {
  // 1000 becomes "1k" and 15000 "15k", but 2500 stays "2500", since only whole thousands are
  // shortened.
  return Hz % 1000 == 0 ? std::to_string(Hz / 1000) + "k" : std::to_string(Hz);
}

}  // namespace

// The order of the steps matters at the end: the bitmap must exist and the wheels must hold their
// restored values before UpdatePicture draws for the first time.
TMESpecMatchToolForm::TMESpecMatchToolForm()
    : TMEBaseModalForm("MESpecMAtchToolForm", "Spectrum matching", FormWidth, FormHeight),
      GetProfBtn(*this),
      ApplyProfBtn(*this),
      Stored{&SmoothWheel, &ThresWheel, &MixWheel} {
  PlaceMainBox(MainBoxHeight);
  SetUpButton(GetProfBtn, "Set source", "|Acquire source profile", SourceFace, ButtonsLeft);
  GetProfBtn.SetTag(SourceTag);
  SetUpButton(ApplyProfBtn, "Set target", "|Acquire target profile", TargetFace,
              ButtonsLeft + ButtonWidth + ButtonGap);
  ApplyProfBtn.SetTag(TargetTag);
  // The button pointer is captured by value, as the loop variable is gone by the time of a click.
  for (TSysBtn* button : {&GetProfBtn, &ApplyProfBtn})
    button->OnClick = [this, button](TObject&) { GetProfBtnClick(*button); };
  OkBtn.SetBounds(OkLeft, ButtonTop, ButtonWidth, ButtonHeight);
  OkBtn.SetColor(OkFace);
  OkBtn.SetBorderStyle(bsBlack);
  OkBtn.SetCaption("Apply");
  OkBtn.SetHint("|Apply correction profile");

  SetUpToolPanel(EnvPanel, MainBox, "Envelope", PanelLeft, PanelTop, PanelWidth, PanelHeight);
  EnvVisual.SetParent(&EnvPanel);
  EnvVisual.SetTag(VisualTag);
  EnvVisual.SetColor(VisualColor);
  EnvVisual.SetBounds(VisualLeft, VisualTop, VisualWidth, VisualHeight);
  EnvVisual.OnPaint = [this](TObject&) { EnvVisualPaint(); };

  TCircleWheel* wheels[] = {&SmoothWheel, &ThresWheel, &MixWheel};
  for (std::size_t i = 0; i < std::size(wheels); ++i) {
    TCircleWheel& wheel = *wheels[i];
    const int top = VisualTop + WheelGap + static_cast<int>(i) * (WheelPitch + WheelGap);
    SetUpToolWheel(wheel, WheelLabels[i], EnvPanel, WheelSpecs[i], WheelLeft, top);
    // The whole column for the label: "Noise thres" is wider than the shared label room.
    WheelLabels[i].SetBounds(WheelColumnLeft, top + ToolWheelHeight, WheelColumnWidth, ToolLabelHeight);
    // Turning a wheel only shows its value as a hint; the costlier recomputation waits for the
    // release. The mix needs none, because the curves don't depend on it. The captured reference
    // is to the member wheel, so it outlives the loop.
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
  }
  // Letting go of the smoothing or the threshold recomputes the correction.
  for (TCircleWheel* wheel : {&SmoothWheel, &ThresWheel})
    wheel->OnRelease = [this](TObject&) { UpdatePicture(); };

  Scope.SetDisplayMode(ScopeWave);
  Picture.CreateSize(VisualWidth, VisualHeight, 24, false);
  Picture.ClipRect = TRect{0, 0, VisualWidth, VisualHeight};
  // The correction follows the restored wheels from the first picture on.
  SaveRestoreSettings(false);
  UpdatePicture();
}

void TMESpecMatchToolForm::SetUpButton(TSysBtn& Button, std::string_view Caption, std::string_view Hint,
                                       TColor Face, int X) {
  // The look of the accept button in the button's own colour.
  SetUpToolButton(Button, *this, Caption, X, ButtonTop, ButtonWidth, ButtonHeight);
  Button.SetColor(Face);
  Button.SetBorderStyle(bsBlack);
  Button.SetHint(std::string(Hint));
  Button.Loaded();
}

// Read afresh on each call, so a mix changed after the last picture still counts when the
// correction is applied.
TSpecMatchSettings TMESpecMatchToolForm::Settings() const {
  return TSpecMatchSettings{
      .Smooth = SmoothWheel.Value(), .Threshold = ThresWheel.Value(), .Mix = MixWheel.Value()};
}

void TMESpecMatchToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  // A share of the wheel's full turn, not of the quantity it sets: 64 shows 25%, and integer
  // division rounds 1 down to 0%.
  if (Editor) Editor->DoShowHint(std::to_string(Wheel.Value() * PercentFull / SpecMatchWheelScale) + "%");
}

void TMESpecMatchToolForm::GetProfBtnClick(TSysBtn& Button) {
  // With no frames to scan, the profile taken earlier stays in place.
  if (!Editor || !Editor->GetSample() || Editor->GetSample()->Length() == 0) return;
  TWAVSample& profile = Button.Tag() == SourceTag ? SourceProfile() : TargetProfile();
  // The failure is only noted inside the block, so the wait cursor's scope has ended before the
  // message appears.
  bool failed = false;
  {
    const WaitCursor wait;
    int first = 0, last = 0;
    Editor->GetSelection(first, last);
    try {
      AcquireProfile(*Editor->GetSample(), first, last, profile);
    } catch (const std::bad_alloc&) {
      failed = true;
    }
    Editor->DoShowHint("");
  }
  if (failed) Editor->ReportToolFailure(OutOfMemoryProfile);
  // Runs after a failure too; the picture then shows the profiles as they were.
  UpdatePicture();
}

void TMESpecMatchToolForm::ComputeMatchCurve() {
  bool failed = false;
  {
    const WaitCursor wait;
    try {
      // The qualifier is needed: inside the class, the plain name finds this method and not the
      // free function.
      orv::ComputeMatchCurve(SourceProfile(), TargetProfile(), Settings(), Curves);
    } catch (const std::bad_alloc&) {
      // The calculation may have stopped halfway. Dropping the correction makes Process do
      // nothing, as the message says.
      Curves.Correction.FreeData();
      failed = true;
    }
  }
  if (failed && Editor) Editor->ReportToolFailure(OutOfMemoryCurve);
}

// The one place where the curves and their picture are renewed together, so what is shown is what
// would be applied.
void TMESpecMatchToolForm::UpdatePicture() {
  ComputeMatchCurve();
  const int w = Picture.Width(), h = Picture.Height();
  TCanvas& canvas = Picture.GetCanvas();
  canvas.Font().Assign(MainBox.Font());
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  canvas.Brush().SetColor(clBlack);
  canvas.FillRect(TRect{0, 0, w, h});
  // Text drawn from here on has no filled background and so doesn't cover what lies beneath it.
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  DrawFrequencyLabels(canvas);
  // The profiles and the correction share the zero line at H - 13 and grow upward: a profile's 1.0
  // lies H - 26 pixels above it, the correction's (H - 51) div 2.
  const TRect profiles{0, 13, w, 2 * h - 39};
  // With h = 196 the profiles span 13 to 353 and the correction 111 to 256, both centred on about
  // 183, which is h - 13. The lower halves reach below the bitmap. At the top there is room for a
  // profile value of about 1.08 and a correction of about 2.5; higher peaks are cut off.
  const TRect correction{0, h / 2 + 13, w, h + h / 2 - 38};
  DrawCurve(canvas, Curves.Source, SourceColor, profiles, FirstNameLine);
  DrawCurve(canvas, Curves.Target, TargetColor, profiles, FirstNameLine + NameLineHeight);
  // Drawn last, so the correction lies over the profiles. The three names start at y = -1, 11 and
  // 23.
  DrawCurve(canvas, Curves.Correction, CorrectionColor, correction, FirstNameLine + 2 * NameLineHeight);
  GdiFlush();
  // The new bitmap reaches the screen through the control's next paint.
  EnvVisual.Invalidate();
}

void TMESpecMatchToolForm::DrawFrequencyLabels(TCanvas& Canvas) {
  const int w = Picture.Width(), h = Picture.Height();
  Canvas.Font().SetColor(LabelColor);
  int freeFrom = 0;
  for (const int hz : LabelHz) {
    // The full width stands for half of LabelRate, hence the factor 2: at 410 pixels, 1000 Hz
    // gives 18.6, rounded to 19. The 50 Hz label would start at 1, inside the room taken by the 10
    // Hz label at 0, and is skipped.
    const int x = static_cast<int>(std::lround(2 * hz / LabelRate * w));
    // Past the right edge, or too close to the last label drawn.
    if (x >= w || x < freeFrom) continue;
    const std::string text = LabelText(hz);
    Canvas.TextOut(x, h - LabelRowHeight, text);
    // Only a drawn label moves this limit; skipped ones take no room.
    freeFrom = x + Canvas.TextWidth(text) + LabelGap;
  }
}

void TMESpecMatchToolForm::DrawCurve(TCanvas& Canvas, TWAVSample& Curve, TColor Color, const TRect& Rect,
                                     int TextY) {
  // A curve that is missing gets no name in the picture either.
  if (Curve.Length() == 0) return;
  // The scope draws into the bitmap's pixels directly, so GDI calls still batched for the canvas
  // must be finished first to keep the drawing order.
  GdiFlush();
  Scope.SetSample(&Curve);
  Scope.DrawToDIB(Picture, Rect, SwapRB(BrightenColor(Color, CurveBrighten)));
  // The scope holds the curve only while drawing, so no pointer to it remains when the curves are
  // recomputed.
  Scope.SetSample(nullptr);
  Canvas.Font().SetColor(Color);
  TRect r{0, TextY, Picture.Width(), Picture.Height()};
  // DT_NOPREFIX shows an ampersand in a name as it is, instead of underlining the next letter.
  Canvas.DrawText(Curve.GetDisplayName(), r, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

void TMESpecMatchToolForm::EnvVisualPaint() { EnvVisual.Canvas().Draw(0, 0, Picture); }

void TMESpecMatchToolForm::Process(bool Apply, bool SaveUndo) {
  // Leaves before the base class starts its processing, so applying without a usable pair of
  // profiles has no effect.
  if (Curves.Correction.Length() == 0) return;
  TMEBaseModalForm::Process(Apply, SaveUndo);
}

void TMESpecMatchToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  // The correction comes from the last update, whereas the mix is taken from the wheel now.
  ApplySpectrumMatch(Sample, Curves.Correction, First, Last, Settings());
}

// A handler of the editor's class, kept here because LaunchTool needs the form's type.
void TMEnvEditor::SpecMatchMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LaunchTool<TMESpecMatchToolForm>(*this, TToolNeeds::Frames);
}

}  // namespace orv
