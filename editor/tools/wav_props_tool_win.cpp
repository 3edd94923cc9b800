/*
 * Builds the dialog's panels, fills them from the editor's sample and reads them back as one set
 * of properties. The constructor lays out the controls, wires their events and fills the menus;
 * Prepare then loads the sample's values. A change in the tempo field recomputes the beat count
 * and the other way round, with Echo_ keeping the two from answering each other. The helper
 * buttons write into one of these two fields and leave the other to its change handler. Nothing
 * here changes the sample: Props collects the values for whoever applies them.
 */
#include "editor/tools/wav_props_tool_win.h"

#include <cmath>
#include <new>
#include <utility>

#include "audio/base/notes.h"
#include "audio/base/progress.h"
#include "editor/tools/tool_controls_win.h"
#include "platform/os/wait_cursor.h"
#include "ui/menus/menu_window.h"

namespace orv {
namespace {

constexpr int FormWidth = 369;
constexpr int FormHeight = 500;
constexpr int MainBoxHeight = 436;
constexpr int OkLeft = FormWidth - 56 - 10, OkTop = 462;

// Panels, top to bottom, each under the one before.
constexpr int PanelLeft = 6, PanelWidth = 353, PanelGap = 6;
// The four heights and five gaps of 6 fill the main box exactly: 176 + 66 + 92 + 72 + 30 = 436. A
// taller panel needs MainBoxHeight, OkTop and FormHeight to grow with it.
constexpr int InfoHeight = 176, SamplerHeight = 66, TempoHeight = 92, FormatHeight = 72;
// Columns and rows inside a panel.
constexpr int LabelX = 10, LabelW = 84, FieldX = 100, FieldW = 70, RoundX = 174, RoundW = 44;
constexpr int SecondLabelX = 186, SecondFieldX = 281, SecondFieldW = 62, SideButtonX = 265, SideButtonW = 78;
constexpr int Row1 = 20, Row2 = 42, Row3 = 66, RowH = 18;
// Gives 243, so that wide fields end at 343, the same right edge as the side buttons and the
// second column's fields (281 + 62).
constexpr int WideFieldW = SideButtonX + SideButtonW - FieldX;

constexpr TColor EditColor = 0x454037;
constexpr TColor TextColor = 0xD9D5CE;
constexpr TColor LabelColor = 0xC9C3B8;
constexpr TColor ButtonFace = 0x6D685F;
constexpr char FieldFont[] = "MS Sans Serif";
constexpr char LabelFont[] = "Arial";
constexpr int FieldFontHeight = -11;
constexpr int SmallFontHeight = -10;
constexpr int NoteCount = 128;
constexpr int NotesPerOctave = 12;
constexpr int SelectorTag = 5;

// Tag is the lower end of the range in BPM and the number FoldTempo gets as Low. The upper end is
// twice that, so a caption has to name Tag and its double.
struct TLimitItem {
  int Tag;
  const char* Caption;
};
constexpr TLimitItem LimitItems[] = {
    {50, "50 to 100"}, {75, "75 to 150"}, {100, "100 to 200"}, {150, "150 to 300"}};
struct TRateItem {
  int Rate;
  const char* Hint;
};
constexpr TRateItem RateItems[] = {{8000, ""},
                                   {11025, ""},
                                   {16000, ""},
                                   {22050, "|FM radio quality"},
                                   {32000, ""},
                                   {44100, "|CD quality"},
                                   {48000, "|DVD quality"},
                                   {88200, ""},
                                   {96000, ""},
                                   {192000, ""}};

void SetLabel(TQuickLabel& Label, TWinControl& Parent, std::string_view Caption, int X, int Y) {
  Label.SetParent(&Parent);
  Label.SetParentFont(false);
  Label.Font().SetName(LabelFont);
  Label.Font().SetHeight(SmallFontHeight);
  Label.Font().SetColor(LabelColor);
  Label.SetOptions(loTransparent | loNoClicks);
  // The label starts 3 pixels lower than its row, to line its small text up with the field beside
  // it.
  Label.SetBounds(X, Y + 3, LabelW, RowH - 4);
  Label.SetCaption(Caption);
}

// An edit field without border in a sunken frame at (X, Y).
void SetField(TCustomEdit& Edit, TQuickBevel& Frame, TWinControl& Parent, int X, int Y, int W, int H) {
  Frame.SetParent(&Parent);
  Frame.SetBorderStyle(bsSingle);
  Frame.SetBounds(X, Y, W, H);
  Edit.SetParent(&Parent);
  Edit.SetBorderStyle(TBorderStyle::bsNone);
  Edit.SetColor(EditColor);
  Edit.SetParentFont(false);
  Edit.Font().SetName(FieldFont);
  Edit.Font().SetHeight(FieldFontHeight);
  Edit.Font().SetColor(TextColor);
  // The edit lies 2 pixels inside its frame on each side: a field of 70 by 18 holds an edit of 66
  // by 14.
  Edit.SetBounds(X + 2, Y + 2, W - 4, H - 4);
}

void SetButton(TQuickBtn& Button, TWinControl& Parent, std::string_view Caption, std::string_view Hint, int X,
               int Y, int W) {
  Button.SetParent(&Parent);
  Button.SetColor(ButtonFace);
  Button.SetParentFont(false);
  Button.Font().SetName(LabelFont);
  Button.Font().SetHeight(SmallFontHeight);
  Button.Font().SetColor(TextColor);
  Button.SetStyle(FS_VekFlat2);
  Button.SetOptions(tbShowPressed | tbBorder);
  Button.SetCaption(Caption);
  Button.SetHint(std::string(Hint));
  Button.SetCursor(crHandPoint);
  Button.SetBounds(X, Y, W, RowH);
}

void SetSelector(TQuickCombo& Sel, TWinControl& Parent, std::string_view Hint, int X, int Y, int W) {
  Sel.SetParent(&Parent);
  Sel.SetTag(SelectorTag);
  Sel.SetColor(EditColor);
  Sel.SetParentFont(false);
  Sel.Font().SetName(FieldFont);
  Sel.Font().SetHeight(FieldFontHeight);
  Sel.Font().SetColor(TextColor);
  Sel.SetStyle(FS_VekFlat2);
  Sel.SetOptions(Sel.Options() | tbBorder);
  Sel.SetHint(std::string(Hint));
  Sel.SetCursor(crHandPoint);
  Sel.SetBounds(X, Y, W, RowH);
}

}  // namespace

TMEWAVPropForm::TMEWAVPropForm()
    : TMEBaseModalForm("MEWAVPropForm", "Sample properties", FormWidth, FormHeight) {
  // Enter moves between the fields here: it does not accept the dialog.
  OnKeyDown = nullptr;
  // Keys go straight to the focused control, where FieldKeyDown deals with Enter and Escape for
  // the text fields.
  SetKeyPreview(false);
  PlaceMainBox(MainBoxHeight);
  PlaceOkButton(OkLeft, OkTop);
  BuildControls();
  WireControls();
  BuildMenus();
}

void TMEWAVPropForm::BuildControls() {
  int y = PanelGap;
  // Each call places a panel at y and moves y below it, so the order of the calls is the order on
  // screen. The tops come out at 6, 188, 260 and 358.
  const auto panel = [&](TQuickPanel& Panel, std::string_view Caption, int Height) {
    SetUpToolPanel(Panel, MainBox, Caption, PanelLeft, y, PanelWidth, Height);
    y += Height + PanelGap;
  };
  panel(InfoPanel, "Info", InfoHeight);
  panel(SamplerPanel, "Sampler", SamplerHeight);
  panel(TempoPanel, "Tempo", TempoHeight);
  panel(FormatPanel, "Format", FormatHeight);

  SetLabel(Labels[0], InfoPanel, "Title", LabelX, Row1);
  SetField(NameEdit, Frames[0], InfoPanel, FieldX, Row1, WideFieldW, RowH);
  SetLabel(Labels[1], InfoPanel, "Comments", LabelX, Row2);
  // The comment takes the rest of the panel: 176 - 42 - 8 = 126 pixels high, which leaves a margin
  // of 8 below.
  SetField(InfoEdit, Frames[1], InfoPanel, FieldX, Row2, WideFieldW, InfoHeight - Row2 - 8);
  InfoEdit.SetWordWrap(true);

  SetLabel(Labels[2], SamplerPanel, "Middle note", LabelX, Row1);
  SetSelector(MiddleNoteSel, SamplerPanel, "|Middle mapping note", FieldX, Row1, FieldW);
  SetLabel(Labels[3], SamplerPanel, "Fine tune (cents)", SecondLabelX, Row1);
  SetField(FineTuneEdit, Frames[2], SamplerPanel, SecondFieldX, Row1, SecondFieldW, RowH);
  SetLabel(Labels[4], SamplerPanel, "low", LabelX, Row2);
  SetSelector(LowNoteSel, SamplerPanel, "|Low mapping note", FieldX, Row2, FieldW);
  SetLabel(Labels[5], SamplerPanel, "high", SecondLabelX, Row2);
  SetSelector(HighNoteSel, SamplerPanel, "|High mapping note", SecondFieldX, Row2, SecondFieldW);
  // Notes are added in order from 0, so an item's index is its MIDI note number. Prepare and Props
  // pass indices and notes across unchanged, so nothing may be inserted or sorted here.
  for (int n = 0; n < NoteCount; ++n) {
    // Each octave from the second on starts a column of the list.
    const std::string name = (n % NotesPerOctave == 0 && n >= NotesPerOctave ? "|" : "") + NoteName(n);
    MiddleNoteSel.Items().Add(name);
    MiddleNoteSel.Hints().Add("MIDI note " + std::to_string(n));
  }
  // These lists are taken from the middle note's, which therefore has to be filled first.
  for (TQuickCombo* sel : {&LowNoteSel, &HighNoteSel}) {
    sel->SetItems(MiddleNoteSel.Items());
    sel->SetHints(MiddleNoteSel.Hints());
  }

  SetLabel(Labels[6], TempoPanel, "Tempo (BPM)", LabelX, Row1);
  SetField(TempoEdit, Frames[3], TempoPanel, FieldX, Row1, FieldW, RowH);
  TempoEdit.SetHint("|If you know the tempo");
  SetButton(RoundTempoBtn, TempoPanel, "Round", "", RoundX, Row1, RoundW);
  // The button fills the space between Round and the side buttons with 4 pixels free at each end:
  // it starts at 222 and is 39 wide.
  SetButton(TempoLimitBtn, TempoPanel, "Limit", "", RoundX + RoundW + 4, Row1,
            SideButtonX - RoundX - RoundW - 8);
  SetLabel(BeatLengthLabel, TempoPanel, "Length (beats)", LabelX, Row2);
  SetField(NumBeatsEdit, Frames[4], TempoPanel, FieldX, Row2, FieldW, RowH);
  NumBeatsEdit.SetHint("|If you know the length");
  SetButton(RoundNumBeatsBtn, TempoPanel, "Round", "", RoundX, Row2, RoundW);
  SetUpToolCheckBox(TempoSyncBox, TempoPanel, "TempoSyncBox", "Tempo-sync", false, FieldX - ToolCheckBoxInset,
                    Row3 + 1, 84);
  TempoSyncBox.SetHint("|Check for rhythmic content");
  SetButton(BPMDefBtn, TempoPanel, "Default", "|Default (project's) tempo", SideButtonX, Row1, SideButtonW);
  SetButton(BPMQuickBtn, TempoPanel, "Quick guess", "|Quick length-based estimation (for short loops)",
            SideButtonX, Row2, SideButtonW);
  SetButton(BPMDetectBtn, TempoPanel, "Autodetect", "|Detect by scanning audio content (for songs)",
            SideButtonX, Row3, SideButtonW);

  SetLabel(Labels[7], FormatPanel, "Format", LabelX, Row1);
  SetSelector(NumChansSel, FormatPanel, "", FieldX, Row1, FieldW);
  // The order matters: Prepare selects the channel count less 1, and Props adds the 1 back.
  NumChansSel.Items().Add("Mono");
  NumChansSel.Items().Add("Stereo");
  SetSelector(FormatSel, FormatPanel, "", RoundX, Row1, FieldW + 20);
  // Index 1 stands for sfFloat32 and index 0 for sfInt16, in Prepare and Props alike.
  FormatSel.Items().Add("16Bit int");
  FormatSel.Items().Add("32Bit float");
  SetLabel(Labels[8], FormatPanel, "Samplerate (Hz)", LabelX, Row2 + 2);
  SetField(SmpRateEdit, Frames[5], FormatPanel, FieldX, Row2 + 2, FieldW, RowH);
  SetButton(SmpRateSetBtn, FormatPanel, "Set", "", RoundX, Row2 + 2, RoundW);
  SetUpToolCheckBox(ResampleBox, FormatPanel, "ResampleBox", "Resample", true, RoundX + RoundW + 10, Row2 + 3,
                    76);
}

void TMEWAVPropForm::WireControls() {
  // Tempo and beats each rewrite the other when edited. Echo_ is set while that happens, so the
  // second change ends here instead of recomputing the field being typed in.
  TempoEdit.OnChange = [this](TObject&) {
    if (!Echo_) UpdateBeatsFromTempo();
  };
  NumBeatsEdit.OnChange = [this](TObject&) {
    if (!Echo_) UpdateTempoFromBeats();
  };
  BPMDefBtn.OnClick = [this](TObject&) { BPMDefBtnClick(); };
  BPMQuickBtn.OnClick = [this](TObject&) { BPMQuickBtnClick(); };
  BPMDetectBtn.OnClick = [this](TObject&) { BPMDetectBtnClick(); };
  RoundTempoBtn.OnClick = [this](TObject&) { RoundBtnClick(TempoEdit); };
  RoundNumBeatsBtn.OnClick = [this](TObject&) { RoundBtnClick(NumBeatsEdit); };
  // Both menus open below their buttons with the left button, tinted like the selectors.
  const std::pair<TQuickBtn*, TQuickPopupMenu*> menuButtons[] = {{&TempoLimitBtn, &TempoLimitMenu},
                                                                 {&SmpRateSetBtn, &SmpRateSetMenu}};
  for (const auto& [button, menu] : menuButtons) {
    button->SetPopupMenu(menu);
    button->PopupButton = mbLeft;
    button->PopupAlign = Popup_Bottom;
    // Lifts the menu by one pixel from the place it would open at.
    button->BeforePopup = [](TObject&, TPoint& P) { --P.Y; };
    // The window comes as a plain object, so the cast picks out the menu windows that have colours
    // to set. The colour is read at opening time and follows the selector.
    menu->OnOpenWindow = [this](TObject&, TObject& Window) {
      if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(&Window))
        window->MenuProp.Colorize(FormatSel.Color());
    };
  }
  // The lists open just inside their selectors, two pixels narrower than they are.
  for (TQuickCombo* sel : {&MiddleNoteSel, &LowNoteSel, &HighNoteSel, &NumChansSel, &FormatSel})
    sel->BeforePopup = [sel](TObject&, TPoint& P) {
      P.X += 1;
      P.Y -= 2;
      // The menu properties are shared, so the width is set anew just before each opening;
      // otherwise a list would open with the width of the selector used last.
      DefaultMenuProp().MinWidth = sel->Width() - 2;
    };
  // The casts give the list a single element type. Each handler keeps its own field pointer, which
  // FieldKeyDown needs to know where to move on from and to recognise the comment.
  for (TWinControl* field :
       {static_cast<TWinControl*>(&NameEdit), static_cast<TWinControl*>(&InfoEdit),
        static_cast<TWinControl*>(&FineTuneEdit), static_cast<TWinControl*>(&TempoEdit),
        static_cast<TWinControl*>(&NumBeatsEdit), static_cast<TWinControl*>(&SmpRateEdit)})
    field->OnKeyDown = [this, field](TObject&, WORD& Key, TShiftState) { FieldKeyDown(*field, Key); };
}

void TMEWAVPropForm::BuildMenus() {
  for (const TLimitItem& item : LimitItems) {
    TQuickMenuItem& i =
        AddQuickMenuItem(TempoLimitMenu.Items(), TempoLimitMenu.Items().Count(), item.Caption,
                         [this](TObject& Sender) { RgnZoomMenuClick(static_cast<TMenuItem&>(Sender)); });
    // The tag carries the range's lower end to the handler, so one handler serves each item.
    i.SetTag(item.Tag);
  }
  for (const TRateItem& item : RateItems) {
    TQuickMenuItem& i =
        AddQuickMenuItem(SmpRateSetMenu.Items(), SmpRateSetMenu.Items().Count(), std::to_string(item.Rate),
                         [this](TObject& Sender) { N110251Click(static_cast<TMenuItem&>(Sender)); });
    // The handler writes this tag into the rate field, so it has to be the rate itself, not an
    // index.
    i.SetTag(item.Rate);
    i.SetHint(item.Hint);
  }
}

void TMEWAVPropForm::Prepare() {
  const TWAVSample* sample = Editor->GetSample();
  // Without a sample the controls keep the state they were built with.
  if (!sample) return;
  NameEdit.SetText(sample->Title);
  InfoEdit.SetText(sample->Comment);
  SmpRateEdit.SetText(std::to_string(sample->SampleRate()));
  FormatSel.SetItemIndex(sample->Format() == sfFloat32 ? 1 : 0);
  NumChansSel.SetItemIndex(sample->NumChans() - 1);
  int first = 0, last = 0;
  Editor->GetSelection(first, last);
  // Both ends of the selection count, so 0 to 44099 is 44100 frames. An empty sample is handled
  // apart, as the sum would give it one frame. This has to be set before the tempo text below,
  // whose change handler computes the beats from it.
  SelectionFrames = sample->Length() > 0 ? last - first + 1 : 0;
  if (SelectionFrames != sample->Length()) BeatLengthLabel.SetCaption("Sel (beats)");
  // Show remembers the exact value before the text changes, so the change handler already computes
  // the beats from the unrounded tempo. Setting a bare text would leave the field with its rounded
  // digits.
  TempoEdit.SetText(TempoField_.Show(sample->Tempo));
  TempoSyncBox.SetChecked(sample->TempoSync);
  MiddleNoteSel.SetItemIndex(sample->RootNote);
  LowNoteSel.SetItemIndex(sample->LowNote);
  HighNoteSel.SetItemIndex(sample->HighNote);
  FineTuneEdit.SetText(FineTuneField_.Show(sample->FineTune));
}

double TMEWAVPropForm::ProjectTempo() const { return Editor ? Editor->GetProjectTempo() : 0; }

int TMEWAVPropForm::SampleRate() const {
  return Editor && Editor->GetSample() ? Editor->GetSample()->SampleRate() : 0;
}

void TMEWAVPropForm::SetFieldQuietly(TEdit& Edit, TNumberField& Field, double Value) {
  // The flag covers just this one change of text, and the handlers of both tempo fields check it.
  Echo_ = true;
  Edit.SetText(Field.Show(Value));
  Echo_ = false;
}

void TMEWAVPropForm::UpdateBeatsFromTempo() {
  // A tempo text that holds no number counts as the project's tempo here. With 88200 frames at
  // 44100 Hz, a tempo of 120 then gives 4 beats. The rate is the sample's own, not the one typed
  // into the rate field, because the frames are still at that rate.
  const double tempo = TempoField_.Read(TempoEdit.Text(), ProjectTempo());
  SetFieldQuietly(NumBeatsEdit, BeatsField_, BeatsFromTempo(SelectionFrames, tempo, SampleRate()));
}

void TMEWAVPropForm::UpdateTempoFromBeats() {
  // An empty or unreadable beat count is 0 and so sets the tempo to 0.
  const double beats = BeatsField_.Read(NumBeatsEdit.Text(), 0);
  SetFieldQuietly(TempoEdit, TempoField_, TempoFromBeats(SelectionFrames, beats, SampleRate()));
}

void TMEWAVPropForm::BPMDefBtnClick() {
  // The text is set openly, not through SetFieldQuietly, so that the beat count follows the new
  // tempo.
  TempoEdit.SetText(TempoField_.Show(ProjectTempo()));
  TempoSyncBox.SetChecked(true);
}

void TMEWAVPropForm::BPMQuickBtnClick() {
  const double beats = QuickGuessBeats(SelectionFrames, SampleRate(), ProjectTempo());
  // The guess is 0, 2 or a multiple of 4 up to 256, so the cast loses nothing. Setting the beats
  // makes the change handler work out the tempo; a guess of 0 sets the tempo to 0 and clears the
  // sync box below.
  NumBeatsEdit.SetText(BeatsField_.Show(static_cast<int>(beats)));
  TempoSyncBox.SetChecked(beats >= 1);
}

void TMEWAVPropForm::BPMDetectBtnClick() {
  TWAVSample* sample = Editor ? Editor->GetSample() : nullptr;
  if (!sample) return;
  double tempo = sample->Tempo;
  try {
    // The wait cursor lasts until the try block is left, so it is gone before a failure is
    // reported.
    const WaitCursor wait;
    ProgressCaption = "Detecting tempo...";
    tempo = DetectTempoApart(*sample);
  } catch (const std::bad_alloc&) {
    Editor->ReportToolFailure("Out of memory|There was not enough memory to scan the sample for its tempo.");
    return;
  }
  TempoEdit.SetText(TempoField_.Show(tempo));
  // A tempo of 0 means none is known, from detection or from the sample, and then there is nothing
  // to sync to.
  TempoSyncBox.SetChecked(tempo != 0);
}

void TMEWAVPropForm::RoundBtnClick(TEdit& Edit) {
  // The button's field is told by its address; what is not the tempo edit is taken for the beat
  // count.
  TNumberField& field = &Edit == &TempoEdit ? TempoField_ : BeatsField_;
  // Rounding starts from the exact value, not the shown one: 119.4996 is shown as "119.5" but
  // rounds to 119.
  Edit.SetText(field.Show(std::round(field.Read(Edit.Text(), 0))));
}

void TMEWAVPropForm::RgnZoomMenuClick(TMenuItem& Item) {
  const double low = static_cast<double>(Item.Tag());
  // The exact tempo is folded: 87 with the range from 100 becomes 174. A text without a number
  // reads as 0, which FoldTempo returns as it is.
  TempoEdit.SetText(TempoField_.Show(FoldTempo(TempoField_.Read(TempoEdit.Text(), 0), low)));
}

// Fills in the rate field and no more; the rate takes effect when the properties are applied.
void TMEWAVPropForm::N110251Click(TMenuItem& Item) { SmpRateEdit.SetText(std::to_string(Item.Tag())); }

void TMEWAVPropForm::FieldKeyDown(TWinControl& Field, WORD& Key) {
  if (Key == VK_ESCAPE) {
    // A key set to 0 counts as handled, so the edit does not act on it as well.
    Key = 0;
    SetModalResult(mrCancel);
  } else if (Key == VK_RETURN && &Field != &InfoEdit) {
    // In the comment Enter makes a new line; elsewhere it moves on.
    Key = 0;
    SelectNext(&Field, true, true);
  }
}

TWAVProps TMEWAVPropForm::Props() const {
  const TWAVSample* sample = Editor ? Editor->GetSample() : nullptr;
  if (!sample) return {};
  // The sample's values come first and the fields then replace them one by one, so a property
  // added without a field here would keep the sample's value.
  TWAVProps p = ReadWAVProps(*sample);
  p.Title = NameEdit.Text();
  p.Comment = InfoEdit.Text();
  // "abc" or an empty text gives the sample's rate; a number out of range is moved to the nearest
  // limit.
  p.Rate = std::clamp(ParseInteger(SmpRateEdit.Text(), sample->SampleRate()), MinSampleRate, MaxSampleRate);
  p.Resample = ResampleBox.Checked();
  p.NumChans = NumChansSel.GetItemIndex() + 1;
  p.Format = FormatSel.GetItemIndex() == 1 ? sfFloat32 : sfInt16;
  // An untouched field gives back the exact tempo. An unreadable one gives the sample's tempo,
  // unlike the beat count, which takes the project's. 2000 is held to 960 and -5 to 0.
  p.Tempo = std::clamp(TempoField_.Read(TempoEdit.Text(), sample->Tempo), 0.0, MaxTempo);
  p.TempoSync = TempoSyncBox.Checked();
  // An untouched fine tune also comes back exactly, so accepting the dialog does not round it to
  // three decimals.
  p.FineTune = FineTuneField_.Read(FineTuneEdit.Text(), sample->FineTune);
  p.RootNote = MiddleNoteSel.GetItemIndex();
  p.LowNote = LowNoteSel.GetItemIndex();
  p.HighNote = HighNoteSel.GetItemIndex();
  return p;
}

}  // namespace orv
