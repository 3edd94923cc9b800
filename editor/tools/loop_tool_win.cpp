#include "editor/tools/loop_tool_win.h"

#include <new>
#include <numbers>

#include "audio/base/notes.h"
#include "editor/tools/tool_controls_win.h"
#include "editor/tools/tool_edit.h"
#include "editor/tools/tool_hints.h"
#include "editor/tools/tool_launch_win.h"

namespace orv {
namespace {

constexpr int FormWidth = 291;
constexpr int FormHeight = 200;
constexpr int MainBoxHeight = 144;
constexpr int PanelLeft = 6, PanelTop = 6, PanelWidth = FormWidth - 16, PanelHeight = MainBoxHeight - 16;
// The loop's length above, the smearing below, centred in the panel one wheel pitch apart.
constexpr int WheelPitch = 64;
constexpr int RowTop = 22, RowBottom = 74;
constexpr int ColumnMiddle = (PanelWidth - ToolWheelWidth) / 2;
constexpr int OkLeft = (FormWidth - 56) / 2, OkTop = ToolCaptionHeight + MainBoxHeight + 6;
// Room for the longest label, "Smear order", which the shared width would clip.
constexpr int WideLabelWidth = 64;
constexpr int InitialSmearScale = -250;
constexpr float SnapSegmentGap = std::numbers::pi_v<float> / 30;
constexpr char OutOfMemoryText[] =
    "Out of memory|There was not enough memory to tune the loop. The sample is as it was before.";

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "CFWheel", .Tag = 0, .Min = 0, .Max = 5000, .Default = 2500, .Hint = "|Crossfade amount", .Label = "Crossfade",
     .Options = wwPause, .MoveSpeed = 160, .SlowMotionDiv = 10},
    {.Name = "SnapWheel", .Tag = 1, .Min = 1, .Max = LoopTunerSnapCount, .Default = 5, .Hint = "|Period snap", .Label = "Snap",
     .Options = wwPause, .MoveSpeed = 1, .SlowMotionDiv = 4},
    {.Name = "BlurOrderWheel", .Tag = 2, .Min = 1, .Max = 25, .Default = 5, .Hint = "|Smearing order", .Label = "Smear order",
     .Options = wwPause, .MoveSpeed = 1, .SlowMotionDiv = 4},
    {.Name = "BlurWheel", .Tag = 3, .Min = -1000, .Max = 1000, .Default = 0, .Hint = "|Smearing scale", .Label = "scale",
     .Options = wwPause | wwCentered, .MoveSpeed = 64, .SlowMotionDiv = 4},
    {.Name = "AmpWheel", .Tag = 4, .Min = 64, .Max = 192, .Default = 128, .Hint = "|Smearing gain", .Label = "amp",
     .Options = wwPause, .MoveSpeed = 8, .SlowMotionDiv = 4},
};
// clang-format on
constexpr TPoint WheelPlaces[] = {{ColumnMiddle - WheelPitch / 2, RowTop},
                                  {ColumnMiddle + WheelPitch / 2, RowTop},
                                  {ColumnMiddle - WheelPitch, RowBottom},
                                  {ColumnMiddle, RowBottom},
                                  {ColumnMiddle + WheelPitch, RowBottom}};

}  // namespace

TMELoopToolForm::TMELoopToolForm()
    : TMEBaseModalForm("MELoopToolForm", "Loop tuner", FormWidth, FormHeight),
      Stored{&CFWheel, &SnapWheel, &BlurOrderWheel, &BlurWheel, &AmpWheel} {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, OkTop);
  SetUpToolPanel(OptionsPanel, MainBox, "Options", PanelLeft, PanelTop, PanelWidth, PanelHeight);
  TCircleWheel* wheels[] = {&CFWheel, &SnapWheel, &BlurOrderWheel, &BlurWheel, &AmpWheel};
  for (std::size_t i = 0; i < std::size(wheels); ++i) {
    SetUpToolWheel(*wheels[i], WheelLabels[i], OptionsPanel, WheelSpecs[i], WheelPlaces[i].X,
                   WheelPlaces[i].Y);
    TCircleWheel& wheel = *wheels[i];
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
  }
  TQuickLabel& wide = WheelLabels[2];
  wide.SetBounds(wide.Left() + (wide.Width() - WideLabelWidth) / 2, wide.Top(), WideLabelWidth,
                 wide.Height());
  SnapWheel.BuildSegmentMask(SnapSegmentGap);
  BlurWheel.SetValue(InitialSmearScale);
}

TLoopTunerSettings TMELoopToolForm::Settings() const {
  return TLoopTunerSettings{.Crossfade = CFWheel.Value(),
                            .Snap = SnapWheel.Value(),
                            .SmearOrder = BlurOrderWheel.Value(),
                            .SmearScale = BlurWheel.Value(),
                            .SmearGain = AmpWheel.Value()};
}

void TMELoopToolForm::Prepare() {
  TWAVSample* sample = Editor->GetSample();
  if (!sample) return;
  NewCaption.SetCaption("Loop tuner - " + NoteName(sample->RootNote));
  // Raises before anything changed when the copy cannot be had: the launch then ends here.
  OriginalSample.Assign(*sample, saEverything | saCopyData);
  OriginalSelection = {Editor->GetSelStart(), Editor->GetSelEnd()};
  OriginalLoop = {sample->Loop.Start, sample->Loop.End};
  if (OriginalLoop.Start < 0) Editor->GetSelection(OriginalLoop.Start, OriginalLoop.End);
  Editor->SetViewRange(Editor->FrameToTime(OriginalLoop.Start), Editor->FrameToTime(OriginalLoop.End + 1));
  Editor->DoDispatch(MEDispatch_NoAutoScroll, 0, 0);
  Editor->DoDispatch(MEDispatch_Play, 0, 1);
  Editor->DoDispatch(MEDispatch_Loop, 0, 1);
  RootPeriod = sample->RootNotePeriod();
}

void TMELoopToolForm::SettingsRestored() {
  Live = true;
  Process(true, false);
}

void TMELoopToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  if (!Live) return;
  Process(true, false);
  Editor->DoShowHint(LoopTunerHint(Wheel.Tag(), Wheel.Value()));
}

void TMELoopToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  TuneLoop(Sample, First, Last, RootPeriod, Settings());
}

void TMELoopToolForm::Process(bool Apply, bool SaveUndo) {
  TWAVSample* sample = Editor ? Editor->GetSample() : nullptr;
  // Without frames to start from there is nothing to preview or restore: the closing call has
  // already handed the untouched copy back.
  if (!sample || OriginalSample.Length() <= 0) return;
  const bool closing = !Apply || SaveUndo;
  bool failed = false;
  {
    const TUpdateScope update(*Editor, true, MEUpdate_All, true);
    // The tuned sample is built apart, so that running out of memory leaves the edited one whole.
    TWAVSample tuned;
    if (Apply) {
      try {
        tuned.Assign(OriginalSample, saEverything | saCopyData);
        ProcessRange(tuned, OriginalLoop.Start, OriginalLoop.End);
      } catch (const std::bad_alloc&) {
        failed = true;
      }
    }
    // A failed preview keeps the last one; a failed accept ends with the untouched sample.
    if (!failed || closing) {
      // Handing the untouched data over cannot fail, as a copy could.
      if (closing) sample->Assign(OriginalSample, saEverything | saMoveData);
      Editor->SetSelection(OriginalSelection.Start, OriginalSelection.End);
      if (SaveUndo && !failed && !Editor->SaveAudioUndo(std::string(UndoName()), 0)) Apply = false;
      if (Apply && !failed) {
        sample->Assign(tuned, saEverything | saMoveData);
        Editor->SetSelection(Editor->FrameToTime(sample->Loop.Start),
                             Editor->FrameToTime(sample->Loop.End + 1));
      }
      Editor->SampleChanged();
    }
  }
  // Told after the lock is released, so that the host plays on meanwhile.
  if (failed) Editor->ReportToolFailure(OutOfMemoryText);
}

void TMEnvEditor::LoopToolMenuClick(TMenuItem& Sender) {
  (void)Sender;
  if (!ToolMayRun(*this, TToolNeeds::Frames)) return;
  // The tuner shows the loop it works on.
  if (ViewLoopMenu) ViewLoopMenu->SetChecked(true);
  ViewLoop = true;
  SetViewPointsOn(true);
  try {
    LaunchTool<TMELoopToolForm>(*this, TToolNeeds::Frames);
  } catch (const std::bad_alloc&) {
    // The untouched copy could not be had: the dialog never opened and the sample is as it was.
    ReportToolFailure(OutOfMemoryText);
  }
  // The tuner played the loop while it was open.
  DoDispatch(MEDispatch_Play, 0, 0);
  if (Sample && Sample->Loop.Start >= 0)
    SetSelection(FrameToTime(Sample->Loop.Start), FrameToTime(Sample->Loop.End + 1));
}

}  // namespace orv
