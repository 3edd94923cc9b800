#include "editor/tools/reverb_tool_win.h"

#include <cstdio>
#include <new>

#include "editor/frame/data_folder.h"
#include "editor/frame/editor_settings.h"
#include "editor/tools/res_module_win.h"
#include "editor/tools/tool_controls_win.h"
#include "editor/tools/tool_launch_win.h"
#include "platform/os/folder_listing.h"

namespace orv {
namespace {

constexpr int FormWidth = 436;
constexpr int FormHeight = 307;
constexpr int MainBoxHeight = 250;
constexpr int PanelLeft = 6, PanelWidth = FormWidth - 16;
constexpr int ImpulseTop = 6, ImpulseHeight = 158;
constexpr int FrameLeft = 4, FrameTop = 17, FrameWidth = PanelWidth - 8, FrameHeight = ImpulseHeight - 21;
constexpr int OptionsTop = 170, OptionsHeight = 70;
constexpr int WheelTop = 18;
constexpr int WheelLefts[] = {30, 98, 166};
constexpr int CheckLeft = 240, CheckTops[] = {19, 41};
// Each box as wide as its caption, so that the captions start beside their boxes.
constexpr int CheckWidths[] = {150, 62};
constexpr int OkLeft = (FormWidth - 56) / 2, OkTop = 272;

constexpr TColor ImpulseBackColor = 0xADA89F;
constexpr int ImpulseScrollerMinHeight = 15;
// What renames the impulse: its audio, format, selection or regions changed.
constexpr TMEUpdate CaptionUpdates =
    MEUpdate_Waveform | MEUpdate_Format | MEUpdate_Selection | MEUpdate_Region;
constexpr char ImpulseCaption[] = "Impulse";
constexpr char ImpulseOutOfMemoryText[] =
    "Out of memory|There was not enough memory to render the impulse's envelopes. The sample is as it "
    "was before.";

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "DelayWheel", .Tag = 0, .Min = -1000, .Max = 1000, .Default = 0, .Hint = "|Delay", .Label = "Delay",
     .Options = wwPause | wwCentered, .MoveSpeed = 64, .SlowMotionDiv = 4},
    // The stored default lies above the range: a reset stops at full level.
    {.Name = "DryWheel", .Tag = 1, .Min = 0, .Max = ReverbLevelScale, .Default = 5000, .Hint = "|Dry level", .Label = "Dry",
     .MoveSpeed = 16, .SlowMotionDiv = 10},
    {.Name = "WetWheel", .Tag = 2, .Min = 0, .Max = ReverbLevelScale, .Default = 64, .Hint = "|Wet level", .Label = "Wet",
     .MoveSpeed = 16, .SlowMotionDiv = 4},
};
// clang-format on

}  // namespace

void TImpulseEditor::SetUpForImpulse(TWAVSample& Impulse) {
  TMEResModule& res = MEResModule();
  if (!res.ToolBtnsIL.Glyph().Empty()) BtnsIL.SetGlyph(res.ToolBtnsIL.Glyph());
  if (!res.ToolEditVolSelIL.Glyph().Empty()) {
    // The dialogs' selector is taller than the frame's own: centred in the button panel.
    EditVolSel.SetGlyph(res.ToolEditVolSelIL.Glyph());
    EditVolSel.SetBounds(EditVolSel.Left(), (GlobalPanel.Height() - EditVolSel.Height()) / 2,
                         EditVolSel.Width(), EditVolSel.Height());
  }
  TFrame::SetColor(ToolDialogColor);
  SetUpDialogTexts(false);
  PanelOptions = EmbeddedPanels;
  SetSlideOn(false);
  ScrollerMinHeight = ImpulseScrollerMinHeight;
  if (ViewScrollerAboveMenu) ViewScrollerAboveMenu->Click();
  SetBackColor(ImpulseBackColor);
  UpdateColors();
  SpecHQ = true;
  ViewGradient = true;
  SetSnapOn(false);
  SetViewPointsOn(false);
  AttachSample(&Impulse);
}

TMEReverbToolForm::TMEReverbToolForm()
    : TMEBaseModalForm("MEReverbToolForm", "Convolution reverb", FormWidth, FormHeight),
      Stored{&DelayWheel, &DryWheel, &WetWheel, &UseOutsideBox, &AddTailBox} {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, OkTop);
  if (ImpulseFileName().empty()) ImpulseFileName() = DefaultImpulseFile(DataFolder());

  SetUpToolPanel(ImpulsePanel, MainBox, ImpulseCaption, PanelLeft, ImpulseTop, PanelWidth, ImpulseHeight);
  ImpulsePanel.SetHint("|Click to load an impulse");
  ImpulsePanel.OnClick = [this](TObject&) {
    if (WAVEditor.LoadSampleMenu) WAVEditor.LoadSampleMenu->Click();
  };
  WAVEditor.SetParent(&ImpulsePanel);
  WAVEditor.SetBounds(FrameLeft, FrameTop, FrameWidth, FrameHeight);
  WAVEditor.BuildCommandMenus();
  WAVEditor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate ID) { WAVEditorEndUpdate(ID); };
  WAVEditor.SetUpForImpulse(ImpulseSample);

  SetUpToolPanel(OptionsPanel, MainBox, "Options", PanelLeft, OptionsTop, PanelWidth, OptionsHeight);
  TCircleWheel* wheels[] = {&DelayWheel, &DryWheel, &WetWheel};
  for (std::size_t i = 0; i < std::size(wheels); ++i) {
    SetUpToolWheel(*wheels[i], WheelLabels[i], OptionsPanel, WheelSpecs[i], WheelLefts[i], WheelTop);
    TCircleWheel& wheel = *wheels[i];
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
  }
  SetUpToolCheckBox(UseOutsideBox, OptionsPanel, "UseOutsideBox", "Use data outside selection", false,
                    CheckLeft, CheckTops[0], CheckWidths[0]);
  SetUpToolCheckBox(AddTailBox, OptionsPanel, "AddTailBox", "Add tail", true, CheckLeft, CheckTops[1],
                    CheckWidths[1]);
}

TMEReverbToolForm::~TMEReverbToolForm() {
  try {
    RememberImpulseFile(RecentFiles());
  } catch (...) {
    // A name that cannot be copied leaves the last one for the next dialog.
  }
}

void TMEReverbToolForm::Prepare() {
  // The hints first, so that an impulse file that cannot be read is told in the hint bar.
  WAVEditor.ForwardHintsTo(*Editor);
  WAVEditor.LoadSampleFile(ImpulseFileName());
  // A room that is not there, the shipped one included, is named as every missing data file is; the
  // dialog still opens, to load another.
  if (ImpulseSample.Length() == 0 && !FileExists(ImpulseFileName()))
    Editor->ReportToolFailure(Caption() + "|Cannot open file \"" + ImpulseFileName() + "\"");
  WAVEditor.SetVisMode(vmSpectrum);
  const TWAVSample* sample = Editor->GetSample();
  int first = 0, last = 0;
  Editor->GetSelection(first, last);
  UseOutsideBox.SetEnabled(sample && (first != 0 || last != sample->Length() - 1));
}

void TMEReverbToolForm::WAVEditorEndUpdate(TMEUpdate ID) {
  if (!(ID & CaptionUpdates)) return;
  const std::string name = ImpulseSample.GetDisplayName();
  ImpulsePanel.SetCaption(name.empty() ? std::string(ImpulseCaption)
                                       : std::string(ImpulseCaption) + ": " + name);
}

TReverbSettings TMEReverbToolForm::Settings() const {
  return TReverbSettings{.Delay = DelayWheel.Value(),
                         .Dry = DryWheel.Value(),
                         .Wet = WetWheel.Value(),
                         .UseOutside = UseOutsideBox.Checked(),
                         .AddTail = AddTailBox.Checked()};
}

std::string TMEReverbToolForm::WheelHint(const TCircleWheel& Wheel) const {
  char text[32];
  if (Wheel.Tag() == 0)
    std::snprintf(text, sizeof text, "%dms", Wheel.Value());
  else
    std::snprintf(text, sizeof text, "%d%%", Wheel.Value() * 100 / ReverbLevelScale);
  return text;
}

void TMEReverbToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  if (Editor) Editor->DoShowHint(WheelHint(Wheel));
}

bool TMEReverbToolForm::MixdownImpulse() {
  try {
    return WAVEditor.MixdownVolMaps();
  } catch (const std::bad_alloc&) {
    WAVEditor.DoShowHint("");
    Editor->ReportToolFailure(ImpulseOutOfMemoryText);
    return false;
  }
}

void TMEReverbToolForm::Process(bool Apply, bool SaveUndo) {
  if (!Editor) return;
  // Rendered before anything else changes and outside the playback lock: a refusal leaves the sample
  // and its history as they were.
  if (Apply && !MixdownImpulse()) return;
  TMEBaseModalForm::Process(Apply, SaveUndo);
  if (!Apply) return;
  // The dialog closes next; its impulse need not wait for that to give its memory back.
  const TUpdateScope update(WAVEditor, true, MEUpdate_All, true);
  ImpulseSample.FreeData();
  WAVEditor.SampleChanged();
}

void TMEReverbToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  ApplyReverb(Sample, ImpulseSample, First, Last, Settings());
}

void TMEnvEditor::ReverbMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LaunchTool<TMEReverbToolForm>(*this, TToolNeeds::Frames);
}

}  // namespace orv
