/*
 * Runs one dialog for two jobs, stretching the sample in place and pasting stretched clipboard
 * audio. It starts out as the stretcher; SetMode turns it into the paste tool by loading the
 * clipboard into ClipboardSample_, and Prepare then brings that audio to the sample's rate. From
 * there on a non-null ClipboardSample_ is what tells HasWork, Process and StretchSample that this
 * is a paste. Process probes the engine before it hands over to the base form, ProcessRange passes
 * the controls' state from Settings to StretchSample, and Outcome_ carries the result back to
 * Process for the hint bar.
 */
#include "editor/tools/stretch_tool_win.h"

#include <algorithm>
#include <new>

#include "audio/base/progress.h"
#include "editor/tools/tool_controls_win.h"
#include "editor/tools/tool_hints.h"
#include "editor/tools/tool_launch_win.h"
#include "ui/menus/quick_menu.h"

namespace orv {
namespace {

constexpr int FormWidth = 296;
constexpr int FormHeight = 414;
constexpr int MainBoxHeight = 340;

// Panels, top to bottom; inside, four columns of wheels, the formant wheels under the pitch and time
// wheels whose kind they share.
constexpr int PanelLeft = 6, PanelWidth = FormWidth - 16, PanelGap = 6;
constexpr int OptionsTop = PanelGap, OptionsHeight = 184;
// The formant panel starts at 6 + 184 + 6 = 196 and ends at 332, which leaves 8 of the main box's
// 340 pixels below it. A taller panel needs a larger MainBoxHeight too.
constexpr int FormantTop = OptionsTop + OptionsHeight + PanelGap, FormantHeight = 136;
constexpr int ColumnPitch = PanelWidth / 4;
// Centres a wheel in its column. The panel width of 280 gives columns 70 wide, so column 2 starts
// at 140.
constexpr int ColumnLeft(int Column) { return ColumnPitch * Column + (ColumnPitch - ToolWheelWidth) / 2; }
constexpr int WheelTop = 30;
// Measured from the options panel's top: the fields end at 118, where their labels begin, and
// these must end before the check box at CheckTop.
constexpr int FieldTop = 98, FieldHeight = 20;
constexpr int CheckTop = 148;
constexpr int CopyTop = 94;
// The method list spans the first two columns, the length field sits under the time wheel.
constexpr int SelectLeft = ColumnLeft(0) - 8, SelectWidth = ColumnLeft(1) + ToolWheelWidth + 8 - SelectLeft;
constexpr int LengthLeft = ColumnLeft(3) - 8, LengthWidth = ToolWheelWidth + 16;
// Spans the first three columns, the ones whose formant wheels the button fills; the order wheel
// in the fourth is not copied.
constexpr int CopyLeft = SelectLeft, CopyWidth = ColumnLeft(2) + ToolWheelWidth + 8 - CopyLeft;

constexpr int ButtonWidth = 56, ButtonHeight = 28;
// Centres the buttons in the strip that the caption and the main box leave free at the bottom of
// the form.
constexpr int ButtonTop =
    ToolCaptionHeight + MainBoxHeight + (FormHeight - ToolCaptionHeight - MainBoxHeight - ButtonHeight) / 2;
constexpr int OkLeft = FormWidth - 10 - ButtonWidth;
constexpr int ResetLeft = 10;

constexpr TColor EditColor = 0x454037;
constexpr TColor TextColor = 0xD9D5CE;
constexpr TColor LabelColor = 0xC9C3B8;
constexpr TColor ButtonFace = 0x6D685F;
constexpr TColor ResetFace = 0x7D786F;
constexpr char FieldFont[] = "MS Sans Serif";
constexpr char LabelFont[] = "Arial";
constexpr int FieldFontHeight = -11;
constexpr int SmallFontHeight = -10;
constexpr int ButtonFontHeight = -9;
constexpr int LabelWidthExtra = 16;

constexpr int SelectTag = 770;
// The separator is not counted: "Pro default" is the third row of MethodItems but has index 1, the
// same number as its method in TStretchSettings.
constexpr int ProDefault = 1;      // the method's selectable index the dialog starts with
// Must agree with ProMethods in stretch_tool.cpp, which decides whether the formant settings reach
// the engine; otherwise the dimming would tell the user something else than what is done.
constexpr int FormantMethods = 2;  // the methods that heed the formant wheels: 1 and 2
constexpr float DimmedAlpha = 1.0f / 3;
constexpr int SlowMotion = 4;
// As factors 1/2, 1 and 2, by MulWheelFactor.
constexpr std::array<int, 3> MulDetents = {-10000, 0, 10000};

constexpr char PasteName[] = "MEPasteStretchToolForm";
constexpr char PasteCaption[] = "Paste stretch";
constexpr char StretchUndo[] = "time stretch / pitch shift";
constexpr char PasteUndo[] = "paste stretch";
constexpr char NoEngineText[] = "The time stretch engine is not available: the sample is as it was";

struct TMethodItem {
  const char* Caption;
  const char* Hint;
};
// The order is part of the arithmetic: leaving out the separator, a row's position is the method
// number, and that number less one is the engine method. "Speech", the last, is method 6 and
// engine method 5. A new row in the middle would shift the meaning of those after it.
constexpr TMethodItem MethodItems[] = {{"Resample", "Basic resampling"},
                                       {"-", ""},
                                       {"Pro default", "Elastique pro, default mode"},
                                       {"Pro transient", "Elastique pro, transient mode"},
                                       {"Transient", "Elastique efficient, transient mode"},
                                       {"Tonal", "Elastique efficient, tonal mode"},
                                       {"Monophonic", "Elastique soloist, monophonic mode"},
                                       {"Speech", "Elastique soloist, speech mode "}};

// clang-format off
constexpr TToolWheelSpec WheelSpecs[] = {
    {.Name = "PitchCoarseWheel", .Tag = 0, .Min = -12, .Max = 12, .Hint = "|Pitch shift coarse (semitones)", .Label = "Pitch coarse",
     .Options = wwPause | wwCentered, .MoveSpeed = 1, .SlowMotionDiv = SlowMotion},
    {.Name = "PitchFineWheel", .Tag = 1, .Min = -100, .Max = 100, .Hint = "|Pitch shift fine (cents)", .Label = "fine",
     .Options = wwPause | wwCentered, .MoveSpeed = 16, .SlowMotionDiv = SlowMotion},
    {.Name = "PitchMulWheel", .Tag = 2, .Min = -20000, .Max = 20000, .Hint = "|Pitch shift multiplicator", .Label = "mul",
     .Options = wwCentered, .MoveSpeed = 1600, .SlowMotionDiv = SlowMotion, .Detents = MulDetents},
    {.Name = "TimeMulWheel", .Tag = 3, .Min = -20000, .Max = 20000, .Hint = "|Time stretch multiplicator", .Label = "Time mul",
     .Options = wwCentered, .MoveSpeed = 1600, .SlowMotionDiv = SlowMotion, .Detents = MulDetents},
    {.Name = "FPCoarseWheel", .Tag = 4, .Min = -12, .Max = 12, .Hint = "|Envelope factor coarse (semitones)", .Label = "Factor crs",
     .Options = wwPause | wwCentered, .MoveSpeed = 1, .SlowMotionDiv = SlowMotion},
    {.Name = "FPFineWheel", .Tag = 5, .Min = -100, .Max = 100, .Hint = "|Envelope factor fine (cents)", .Label = "fine",
     .Options = wwPause | wwCentered, .MoveSpeed = 16, .SlowMotionDiv = SlowMotion},
    {.Name = "FPMulWheel", .Tag = 6, .Min = -20000, .Max = 20000, .Hint = "|Envelope factor multiplicator", .Label = "mul",
     .Options = wwCentered, .MoveSpeed = 1600, .SlowMotionDiv = SlowMotion},
    {.Name = "FPOrderWheel", .Tag = 7, .Min = 8, .Max = 512, .Default = 128, .Hint = "|Envelope order", .Label = "Order",
     .SlowMotionDiv = SlowMotion},
};
// clang-format on

// A label under a field, as the wheels have theirs.
void SetUpFieldLabel(TQuickLabel& Label, TWinControl& Parent, std::string_view Caption, int X, int Y, int W) {
  Label.SetParent(&Parent);
  Label.SetParentFont(false);
  Label.Font().SetName(LabelFont);
  Label.Font().SetHeight(SmallFontHeight);
  Label.Font().SetColor(LabelColor);
  Label.SetOptions(loTransparent | loNoClicks | loShowDisabled);
  Label.SetAlignment(taCenter);
  Label.SetBounds(X, Y, W, ToolLabelHeight);
  Label.SetCaption(Caption);
  Label.SetEnabled(false);
}

// The look of the accept button in Face, with its text FontHeight high.
void SetUpButton(TQuickBtn& Button, TWinControl& Parent, std::string_view Caption, TColor Face,
                 int FontHeight, int X, int Y, int W, int H) {
  // The shared set-up comes first, so that the colour and font height given here are the ones that
  // stay.
  SetUpToolButton(Button, Parent, Caption, X, Y, W, H);
  Button.SetColor(Face);
  Button.Font().SetHeight(FontHeight);
}

}  // namespace

TMEStretchToolForm::TMEStretchToolForm()
    : TMEBaseModalForm("MEStretchToolForm", "Time stretcher / pitch shifter", FormWidth, FormHeight),
      ResetBtn(*this),
      Stored{&PitchCoarseWheel, &PitchFineWheel, &PitchMulWheel, &TimeMulWheel, &StretchModeSelect,
             &InsBox,           &FPCoarseWheel,  &FPFineWheel,   &FPMulWheel,   &FPOrderWheel},
      UndoName_(StretchUndo) {
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, ButtonTop);
  // The method list has to be filled before an entry can be chosen in it.
  BuildControls();
  StretchModeSelect.SetItemIndex(ProDefault);
  // Called directly, so that the formant wheels' dimming fits the starting method whether or not
  // setting the index reports a change.
  StretchModeSelectChange();
}

TMEStretchToolForm::~TMEStretchToolForm() = default;

// Creates no controls, as they are members of the form: it gives them their parents, looks, places
// and handlers. Nothing here needs the editor or the mode, which come later.
void TMEStretchToolForm::BuildControls() {
  SetUpToolPanel(OptionsPanel, MainBox, "Options", PanelLeft, OptionsTop, PanelWidth, OptionsHeight);
  SetUpToolPanel(FormantPanel, MainBox, "Formant preservation", PanelLeft, FormantTop, PanelWidth,
                 FormantHeight);
  TCircleWheel* wheels[] = {&PitchCoarseWheel, &PitchFineWheel, &PitchMulWheel, &TimeMulWheel,
                            &FPCoarseWheel,    &FPFineWheel,    &FPMulWheel,    &FPOrderWheel};
  // The wheels array, WheelSpecs and Labels run in parallel, so a wheel must have the same
  // position in each. The first four go to the options panel and the rest to the formant panel: i
  // = 5, the fine formant wheel, lands in column 1 under the fine pitch wheel.
  for (std::size_t i = 0; i < std::size(wheels); ++i) {
    TQuickPanel& panel = i < 4 ? OptionsPanel : FormantPanel;
    const int column = static_cast<int>(i % 4);
    SetUpToolWheel(*wheels[i], Labels[i], panel, WheelSpecs[i], ColumnLeft(column), WheelTop);
    // The longer labels take their whole column.
    Labels[i].SetBounds(ColumnPitch * column + 2, WheelTop + ToolWheelHeight, ColumnPitch - 4,
                        ToolLabelHeight);
    TCircleWheel& wheel = *wheels[i];
    // The captured reference is bound to the member wheel, not to the local array, so it still
    // holds after this method returns.
    wheel.OnChange = [this, &wheel](TObject&) { CFWheelRelease(wheel); };
  }

  StretchModeSelect.SetName("StretchModeSelect");
  StretchModeSelect.SetParent(&OptionsPanel);
  StretchModeSelect.SetTag(SelectTag);
  StretchModeSelect.SetColor(EditColor);
  StretchModeSelect.SetParentFont(false);
  StretchModeSelect.Font().SetName(FieldFont);
  StretchModeSelect.Font().SetHeight(FieldFontHeight);
  StretchModeSelect.Font().SetColor(TextColor);
  StretchModeSelect.SetStyle(FS_Glass);
  StretchModeSelect.SetHint("|Stretching method");
  StretchModeSelect.SetCursor(crHandPoint);
  StretchModeSelect.SetBounds(SelectLeft, FieldTop, SelectWidth, FieldHeight);
  // Items and hints are added in step, the separator with an empty hint, so that both lists keep
  // the same numbering.
  for (const TMethodItem& item : MethodItems) {
    StretchModeSelect.Items().Add(item.Caption);
    StretchModeSelect.Hints().Add(item.Hint);
  }
  StretchModeSelect.OnChange = [this](TObject&) { StretchModeSelectChange(); };
  StretchModeSelect.BeforePopup = [this](TObject&, TPoint& P) { StretchModeSelectBeforePopup(P); };
  SetUpFieldLabel(Labels[8], OptionsPanel, "Method", SelectLeft, FieldTop + FieldHeight, SelectWidth);

  TimeFrame.SetParent(&OptionsPanel);
  TimeFrame.SetBorderStyle(bsSingle);
  TimeFrame.SetBounds(LengthLeft, FieldTop, LengthWidth, FieldHeight);
  TimeEdit.SetName("TimeEdit");
  TimeEdit.SetParent(&OptionsPanel);
  TimeEdit.SetBorderStyle(TBorderStyle::bsNone);
  TimeEdit.SetColor(EditColor);
  TimeEdit.SetParentFont(false);
  TimeEdit.Font().SetName(FieldFont);
  TimeEdit.Font().SetHeight(FieldFontHeight);
  TimeEdit.Font().SetColor(TextColor);
  // The edit has no border of its own and lies 3 pixels inside TimeFrame on each side, so the two
  // must be moved and sized together.
  TimeEdit.SetBounds(LengthLeft + 3, FieldTop + 3, LengthWidth - 6, FieldHeight - 6);
  TimeEdit.SetHint("Time stretch absolute length");
  // The caption is wider than the field, so its label reaches 8 pixels beyond it on either side
  // and stays centred under it.
  SetUpFieldLabel(Labels[9], OptionsPanel, "length (ms)", LengthLeft - LabelWidthExtra / 2,
                  FieldTop + FieldHeight, LengthWidth + LabelWidthExtra);

  SetUpToolCheckBox(InsBox, OptionsPanel, "InsBox", "Insert", true, SelectLeft, CheckTop, 60);
  InsBox.SetHint("|Insert or paste over");

  SetUpButton(CopyFromPitchBtn, FormantPanel, "Copy from pitch", ButtonFace, SmallFontHeight, CopyLeft,
              CopyTop, CopyWidth, FieldHeight);
  CopyFromPitchBtn.OnClick = [this](TObject&) { CopyFromPitchBtnClick(); };

  SetUpButton(ResetBtn, *this, "Reset", ResetFace, ButtonFontHeight, ResetLeft, ButtonTop, ButtonWidth,
              ButtonHeight);
  ResetBtn.Font().SetStyle(fsBold);
  ResetBtn.SetSysCommand(TSysCommand::scNone);
  ResetBtn.OnClick = [this](TObject&) { ResetBtnClick(); };
}

// A mode other than paste leaves the form as the constructor made it. The change to paste is one
// way: nothing here brings back the stretch caption, name or undo text.
void TMEStretchToolForm::SetMode(int Value) {
  Mode_ = Value;
  if (Mode_ != PasteStretchMode) return;
  NewCaption.SetCaption(PasteCaption);
  SetName(PasteName);
  UndoName_ = PasteUndo;
  ClipboardSample_ = std::make_unique<TWAVSample>();
  // Audio that cannot be read leaves the sample empty: nothing will be pasted.
  if (ClipboardSample_->LoadFromClipboard() != 0) ClipboardSample_->SetLength(0, false);
  // Converted once here; StretchSample asks for the same format again on its own copy at each run.
  ClipboardSample_->ConvertFormat(ClipboardSample_->NumChans(), sfFloat32, false, false);
}

// Resampling here spares the runs that follow: StretchSample compares the rates again and finds
// nothing to do as long as the sample keeps its rate. When it returns early for an empty sample or
// one without a valid rate, PasteRate settles on the clipboard's rate instead.
void TMEStretchToolForm::Prepare() {
  const TWAVSample* sample = Editor->GetSample();
  // The clipboard's audio comes to the sample's rate (an empty sample takes the clipboard's instead),
  // so that pasting leaves the audio around it as it was.
  if (!ClipboardSample_ || !sample || ClipboardSample_->Length() == 0 || sample->Length() == 0) return;
  const int rate = sample->SampleRate();
  if (rate <= 0 || rate == ClipboardSample_->SampleRate()) return;
  try {
    ProgressCaption = "Resampling to " + std::to_string(rate) + "Hz";
    ClipboardSample_->SetSampleRate(rate, StretchResampleQuality);
  } catch (const std::bad_alloc&) {
    // Without room to match the sample's rate, nothing is pasted.
    ClipboardSample_->SetLength(0, false);
    Editor->ReportToolFailure(
        "Out of memory|There was not enough memory to resample the clipboard's audio. Nothing will be "
        "pasted.");
  }
  // Empties the hint bar when the resampling is over, whether it succeeded or ran out of memory.
  Editor->DoShowHint("");
}

// Reads the controls afresh at each call, so every run uses what the dialog shows at that moment.
// The selector's index serves as the method number unchanged, and a length text that is empty or
// not a number becomes 0, which leaves the length to the wheel or, when pasting, to the selection.
TStretchSettings TMEStretchToolForm::Settings() const {
  return TStretchSettings{.PitchCoarse = PitchCoarseWheel.Value(),
                          .PitchFine = PitchFineWheel.Value(),
                          .PitchMul = PitchMulWheel.Value(),
                          .TimeMul = TimeMulWheel.Value(),
                          .Method = StretchModeSelect.GetItemIndex(),
                          .Insert = InsBox.Checked(),
                          .FormantCoarse = FPCoarseWheel.Value(),
                          .FormantFine = FPFineWheel.Value(),
                          .FormantMul = FPMulWheel.Value(),
                          .FormantOrder = FPOrderWheel.Value(),
                          .LengthMs = StretchLengthFromText(TimeEdit.Text().c_str())};
}

void TMEStretchToolForm::CFWheelRelease(TCircleWheel& Wheel) {
  // The wheel's tag, 0 to 7 from WheelSpecs, selects the text. Without an editor there is no hint
  // bar to write to.
  if (Editor) Editor->DoShowHint(StretchHint(static_cast<int>(Wheel.Tag()), Wheel.Value()));
}

void TMEStretchToolForm::StretchModeSelectChange() {
  const int method = StretchModeSelect.GetItemIndex();
  // The other methods ignore the formant wheels; they stay usable, only dimmed.
  const float alpha = method >= 1 && method <= FormantMethods ? 1.0f : DimmedAlpha;
  // Full strength for methods 1 and 2, a third for the others: "Resample" (0) and "Transient" (3)
  // both dim all four wheels.
  for (TCircleWheel* wheel : {&FPCoarseWheel, &FPFineWheel, &FPMulWheel, &FPOrderWheel})
    wheel->SetAlpha(alpha);
}

void TMEStretchToolForm::StretchModeSelectBeforePopup(TPoint& P) {
  // The list opens just inside the selector's edges.
  P.X += 1;
  P.Y -= 2;
  // Set just before the list opens, from the selector's present width; the 2 pixels less match the
  // shift of 1 to the right and leave one pixel free at either edge.
  DefaultMenuProp().MinWidth = StretchModeSelect.Width() - 2;
}

// Pitch and formant factors use the same formula, so equal wheels give equal factors: coarse 3
// with the others at 0 makes both 2^(300 / 1200), about 1.19. The values are copied once; later
// turns of the pitch wheels do not carry over.
void TMEStretchToolForm::CopyFromPitchBtnClick() {
  FPCoarseWheel.SetValue(PitchCoarseWheel.Value());
  FPFineWheel.SetValue(PitchFineWheel.Value());
  FPMulWheel.SetValue(PitchMulWheel.Value());
}

void TMEStretchToolForm::ResetBtnClick() {
  for (TCircleWheel* wheel : {&PitchCoarseWheel, &PitchFineWheel, &PitchMulWheel, &TimeMulWheel,
                              &FPCoarseWheel, &FPFineWheel, &FPMulWheel, &FPOrderWheel})
    wheel->SetValue(wheel->DefaultValue());
  InsBox.SetChecked(true);
  // ProDefault counts selectable entries, so ItemOfIndex has to find the matching list item first.
  StretchModeSelect.ChangeValue(StretchModeSelect.ItemOfIndex(ProDefault), true);
  // An empty text means no absolute length; otherwise a length typed earlier would outlive the
  // reset and still override the selection's length.
  TimeEdit.SetText("");
}

// The same test that StretchSample makes at its start: a paste depends on the clipboard's audio
// alone, so it can go into an empty sample.
bool TMEStretchToolForm::HasWork(const TWAVSample& Sample) const {
  return ClipboardSample_ ? ClipboardSample_->Length() > 0 : Sample.Length() > 0;
}

void TMEStretchToolForm::Process(bool Apply, bool SaveUndo) {
  // Empty audio on the clipboard gives nothing to paste, and a missing engine nothing to stretch with:
  // the sample would stay as it is, so no step is stored either.
  if (Mode_ == PasteStretchMode && (!ClipboardSample_ || ClipboardSample_->Length() == 0)) return;
  const TWAVSample* sample = Editor ? Editor->GetSample() : nullptr;
  // Cleared first, because the base form may not get as far as ProcessRange, and the outcome of an
  // earlier run would then be reported again.
  Outcome_ = TStretchOutcome::Nothing;
  // The engine is probed only when the result is to be applied and there is audio for it. Finding
  // it missing here, before the base form runs, is what keeps an undo step from being stored for
  // nothing. The hint at the end uses Editor unchecked: NoEngine comes either from here, with a
  // sample from the editor, or from ProcessRange, which needs the editor itself.
  if (Apply && sample && HasWork(*sample) && !StretchEngineReady(*sample, ClipboardSample_.get(), Settings()))
    Outcome_ = TStretchOutcome::NoEngine;
  else
    TMEBaseModalForm::Process(Apply, SaveUndo);
  // After the frame has cleared the hint bar of the progress texts.
  if (Outcome_ == TStretchOutcome::NoEngine) Editor->DoShowHint(NoEngineText);
}

void TMEStretchToolForm::ProcessRange(TWAVSample& Sample, int First, int Last) {
  int first = 0, last = 0;
  // Asked separately from First and Last, since these do not tell whether the user selected them;
  // a paste is fitted to the range only when he did.
  const bool selected = Editor->GetSelection(first, last);
  const TStretchResult result =
      StretchSample(Sample, ClipboardSample_.get(), First, Last, selected, Settings());
  Outcome_ = result.Outcome;
  // The selection follows the result, whose length may have changed. Its end is the time of the
  // frame after the last: frames 100..199 are selected up to the start of frame 200. A stretch
  // made without a selection sets none, while a paste always marks where the audio went.
  if (Outcome_ == TStretchOutcome::Done && (selected || ClipboardSample_))
    Editor->SetSelection(Editor->FrameToTime(result.First), Editor->FrameToTime(result.Last + 1));
}

void TMEnvEditor::StretchMenuClick(TMenuItem& Sender) {
  const int mode = static_cast<int>(Sender.Tag());
  // A paste needs audio on the clipboard and may start from an empty sample; stretching needs
  // frames in the sample. The mode travels from the menu item's tag into the new dialog through
  // SetMode.
  LaunchTool<TMEStretchToolForm>(*this,
                                 mode == PasteStretchMode ? TToolNeeds::ClipboardWAV : TToolNeeds::Frames,
                                 [mode](TMEStretchToolForm& Dialog) { Dialog.SetMode(mode); });
}

}  // namespace orv
