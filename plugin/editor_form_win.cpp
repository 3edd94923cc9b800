/*
 * Builds the plug-in's editor window and links it to the plug-in and the host. The constructor
 * places the controls from a table, skins them from shared image lists, wires the events and then
 * files the parameter controls by tag, and these steps build on one another. The controls sit on
 * SynthPanel, which ShowInHost moves between the form and the host's window, while the form's own
 * window stays the target for posted messages. A resize lays out the shortcut buttons and the info
 * line again, and a timer flashes the visible buttons one after another. ShortcutBtns,
 * ParamControls and AnimStep are the state that these paths share.
 */
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/placement.h"
#include "plugin/editor_form.h"
#include "plugin/res_module.h"

namespace orv {

// The panel's size at its latest resize. These are globals, not members, so they outlive a form,
// and with several forms open the last one resized wins.
int LastPanelWidth = 0;
int LastPanelHeight = 0;

namespace {

constexpr TColor FormColor = 0x000000;
constexpr TColor PanelColor = 3682090;
constexpr TColor EditorColor = 10782331;
constexpr TColor LabelColor = 0xB7B2B0;
constexpr TColor SelectionLabelColor = 0x8A74B2;
constexpr int FontHeight = -11;

// The wallpaper's left and right strips keep their width; the middle is tiled.
constexpr TRect WallpaperMargins{262, 0, 100, 0};
constexpr int EditorTop = SynthTopHeight;
constexpr int TransportTop = 14;
constexpr int TransportWidth = 29;
constexpr int TransportHeight = 27;
constexpr int MenuBtnTop = 56;
constexpr int MenuBtnWidth = 26;
constexpr int MenuBtnHeight = 34;
// Buttons within a group sit flush, 26 pixels apart, and a step of 32 leaves a gap of 6 between
// groups. That gives groups of two, three and four: 12 and 38, then 70 to 122, then 154 to 232.
constexpr std::array<int, MenuBtnCount> MenuBtnLefts = {12, 38, 70, 96, 122, 154, 180, 206, 232};
constexpr int ShortcutTop = 59;
constexpr int ShortcutSize = 33;
constexpr int LabelTop = 101;
constexpr int LabelHeight = 14;
constexpr int ToggleTop = 31;
constexpr int ToggleWidth = 18;
constexpr int ToggleHeight = 21;
// The shortcut buttons' layout: their right end, the smallest and largest step, and how far right
// of the zoom button they may reach.
constexpr int ShortcutRightMargin = 61;
constexpr int ShortcutStepMin = 32;
constexpr int ShortcutStepMax = 36;
constexpr int ShortcutSpreadDiv = 12;
constexpr int ShortcutLowOffset = 80;
constexpr int ShortcutLimitOffset = 64;
// The menu buttons fill the first places of ShortcutBtns, so the first shortcut button, undo, has
// the index that equals their count.
constexpr int UndoIndex = MenuBtnCount;
// The meter: 110 rows, a level of 65536 at the top, a logarithmic scale reaching 60173 at full
// scale, and the curve of the threshold taken from a row.
constexpr int MeterMax = 65536;
// An eighth of MeterMax, so a full bar falls in eight updates. This and MeterHold serve only until
// SetMeterTiming gets a tick above zero and works out both again.
constexpr int MeterDecay = 8192;
constexpr int MeterClip = 6;
constexpr int MeterHold = 60;

// The position in this table is the selector's value, and the table's size sets the selector's
// Max, so a hint added or moved here changes what the values mean to the user.
constexpr std::array<const char*, 4> RecModeHints = {"Record immediately", "Record on audio input",
                                                     "Record on audio input with pauses",
                                                     "Record on song playback"};

constexpr int EditorPlayCursorStyle = 1;
constexpr int EditorEnvFillStyle = 1;

// The forms now alive, not owned here. The constructor adds a form and the destructor takes it
// out, so a pointer found in the list can be followed.
std::vector<TSynthEditorForm*>& LiveForms() {
  static std::vector<TSynthEditorForm*> forms;
  return forms;
}

// Bitmap buttons draw one frame of a shared strip, centred, with its lit frame next to it.
void SkinStripButton(TCustomQuickBtn& Button, TDIBmpList& List, int Index, TTransBtnOptions Extra) {
  Button.SetBmpList(&List);
  // Strips hold frames in pairs, so callers pass even indexes: index 2 draws frame 2 and, when
  // down, frame 3.
  Button.SetILIndex(Index);
  Button.DownFrame = 1;
  Button.SetBorderStyle(bsNone);
  Button.SetStyle(FS_Bitmap);
  Button.SetTextAlign(ttaCenter);
  // Automatic sizing goes off so that the button keeps the rectangle PlaceControls gave it.
  // Options that the button already had stay set, and Extra is added to them.
  Button.SetOptions((Button.Options() & ~tbAutoSize) | tbHasDownGlyph | Extra);
}

}  // namespace

TSynthEditorForm::TSynthEditorForm(TTestPlug& Plug) : PlugIn(Plug) {
  LiveForms().push_back(this);
  SetBorderStyle(TFormBorderStyle::bsSingle);
  SetBorderIcons(0);
  SetColor(FormColor);
  Font().SetName("MS Sans Serif");
  Font().SetHeight(FontHeight);
  SetClientSize(SynthDesignWidth, SynthDesignHeight);
  // The order is a contract: the menu buttons come first, in the order of their strip and of
  // MenuBtnLefts, then the shortcuts from left to right. Skinning, layout and the reveal all index
  // this array, so it must be filled before SkinControls runs.
  ShortcutBtns = {&FileMenuBtn, &FormatMenuBtn, &EditMenuBtn, &ToolsMenuBtn, &RegionsMenuBtn, &ViewMenuBtn,
                  &SnapMenuBtn, &SelectMenuBtn, &ZoomMenuBtn, &UndoBtn,      &NormalizeBtn,   &TrimNoiseBtn,
                  &FadeInBtn,   &FadeOutBtn,    &StretchBtn,  &ScriptBtn,    &ReverbBtn,      &BlurBtn,
                  &EqualizeBtn, &AddMarkerBtn,  &SliceUpBtn,  &TuneLoopBtn,  &SaveAsBtn,      &DragBtn};
  // Skinning comes after placing, because it reads placed sizes such as the record selector's.
  // Wiring comes last of these steps, so values set while skinning do not reach the handlers that
  // WireEvents installs.
  PlaceControls();
  WAVEditor.BuildCommandMenus();
  WAVEditor.BuildToolLaunchers();
  SkinControls();
  WireEvents();

  // Every selector with a parameter's tag serves that parameter; the later one wins.
  for (TCustomSelector* c : std::initializer_list<TCustomSelector*>{&LoopBtn, &PlayBtn, &RecBtn, &RecModeSel})
    if (c->Tag() >= 0 && c->Tag() < PlugNumParams) ParamControls[static_cast<std::size_t>(c->Tag())] = c;
  // Below zero the step counts ticks still to wait; ShowInHost also takes a negative step as the
  // sign that the first reveal is still due.
  AnimStep = -AnimWaitTicks;
  SelAnchor = -1;
  ScrubSpeed = NoScrub;
  // Called directly because RestorePanelSize does nothing without a remembered size, and the
  // shortcut buttons, placed at 0 and hidden, would then never get their positions.
  SynthPanelResize();
  RestorePanelSize();
  // Kept so that Post can reach the form's own window, which stays the same target when the panel
  // moves to a host.
  Window_ = Handle();
}

// Settings are saved first, while the editor and its controls still exist; SaveSettings catches
// exceptions, since one leaving a destructor would end the process. The timer and resize handlers
// go before the panel is detached, so that neither can call into a form that is being torn down.
TSynthEditorForm::~TSynthEditorForm() {
  SaveSettings();
  AnimTimer.SetOnTimer({});
  SynthPanel.OnResize = nullptr;
  if (SynthPanel.ParentWindow()) SynthPanel.SetParentWindow(nullptr);
  std::erase(LiveForms(), this);
}

std::unique_ptr<TPlugEditorLink> MakeSynthEditorForm(TTestPlug& Plug) {
  return std::make_unique<TSynthEditorForm>(Plug);
}

// Finds the plug-in by the control's address in each live form's ParamControls. Empty places never
// match, and a control that serves no parameter, such as LoopBtn with its tag of -1, gives null.
TTestPlug* TSynthEditorForm::PlugOfControl(const TControl& Control) {
  for (TSynthEditorForm* form : LiveForms())
    for (const TCustomSelector* c : form->ParamControls)
      if (c == &Control) return &form->PlugIn;
  return nullptr;
}

void TSynthEditorForm::PlaceControls() {
  // With all four anchors the panel and the editor stretch with their parent; the right-anchored
  // controls keep their distance from the right edge instead.
  constexpr TAnchors all = akLeft | akTop | akRight | akBottom;
  constexpr TAnchors topLeft = akLeft | akTop;
  constexpr TAnchors topRight = akTop | akRight;
  // Apart from the panel's own row, all rows have the panel as parent, so moving the panel to a
  // host's window takes the controls along.
  TWinControl* p = &SynthPanel;
  // The info labels keep the widths of the table; the info line fills them. The selection label
  // alone sizes itself to its text and grows leftwards, since "start to end" can be wider than its
  // place in the table; the title's label ends where it begins.
  for (TQuickLabel* label : {&SmpRateLabel, &FormatLabel, &NumChansLabel, &NameLabel})
    label->SetOptions((label->Options() & ~loAutoSize) | loTransparent);
  // Growing leftwards keeps the right edge at 632 + 68 = 700, just short of the meter at 705.
  SelLabel.SetAlignment(taRightJustify);
  SelLabel.SetOptions(SelLabel.Options() | loTransparent);
  // The four toggles under the logo keep to the right edge with the logo and the meter, so that a
  // wider panel does not leave them behind.
  // clang-format off
  const TPlacement rows[] = {
      {&SynthPanel, this, 0, 0, SynthDesignWidth, SynthDesignHeight, all, alNone, 0, "SynthPanel"},
      {&WAVEditor, p, 0, EditorTop, SynthDesignWidth, SynthDesignHeight - EditorTop, all, alNone, 0, "WAVEditor"},
      {&LoopBtn, p, 22, TransportTop, TransportWidth, TransportHeight, topLeft, alNone, -1, "LoopBtn", nullptr, "|^^L^Loop"},
      {&PlayBtn, p, 51, TransportTop, TransportWidth, TransportHeight, topLeft, alNone, prmPlay, "PlayBtn", nullptr, "|^b^a^^Space ^Play"},
      {&RecBtn, p, 80, TransportTop, TransportWidth, TransportHeight, topLeft, alNone, prmRecord, "RecBtn", nullptr, "|^b^a^^R ^Record"},
      {&RecModeSel, p, 127, 11, 82, 18, topLeft, alNone, -1, "RecModeSel"},
      {&RecResetBtn, p, 127, 31, 89, 15, topLeft, alNone, -1, "RecResetBtn", "Reset project", "|Reset project before recording"},
      {&RecMaxTimeSelect, p, 232, 19, 12, 9, topLeft, alNone, -1, "RecMaxTimeSelect", nullptr, "|^^Minutes^Max recording time"},
      {&FileMenuBtn, p, MenuBtnLefts[0], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "FileMenuBtn", nullptr, "|File"},
      {&FormatMenuBtn, p, MenuBtnLefts[1], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "FormatMenuBtn", nullptr, "|Format"},
      {&EditMenuBtn, p, MenuBtnLefts[2], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "EditMenuBtn", nullptr, "|Edit"},
      {&ToolsMenuBtn, p, MenuBtnLefts[3], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "ToolsMenuBtn", nullptr, "|Tools"},
      {&RegionsMenuBtn, p, MenuBtnLefts[4], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "RegionsMenuBtn", nullptr, "|Regions"},
      {&ViewMenuBtn, p, MenuBtnLefts[5], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "ViewMenuBtn", nullptr, "|View"},
      {&SnapMenuBtn, p, MenuBtnLefts[6], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "SnapMenuBtn", nullptr, "|Snap"},
      {&SelectMenuBtn, p, MenuBtnLefts[7], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "SelectMenuBtn", nullptr, "|Select"},
      {&ZoomMenuBtn, p, MenuBtnLefts[8], MenuBtnTop, MenuBtnWidth, MenuBtnHeight, topLeft, alNone, -1, "ZoomMenuBtn", nullptr, "|Zoom"},
      {&UndoBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "UndoBtn", nullptr, "|^dUndo / undo history"},
      {&NormalizeBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "NormalizeBtn", nullptr, "|^dNormalize / normalize regions"},
      {&TrimNoiseBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "TrimNoiseBtn", nullptr, "|^dTrim side noise / gate noise"},
      {&FadeInBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "FadeInBtn", nullptr, "|^dFade in / declick in"},
      {&FadeOutBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "FadeOutBtn", nullptr, "|^dFade out / declick out"},
      {&StretchBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "StretchBtn", nullptr, "|^dTime stretch / paste stretch"},
      {&ScriptBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "ScriptBtn", nullptr, "|Run script"},
      {&ReverbBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "ReverbBtn", nullptr, "|Reverb"},
      {&BlurBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "BlurBtn", nullptr, "|Blur"},
      {&EqualizeBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "EqualizeBtn", nullptr, "|Equalize"},
      {&AddMarkerBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "AddMarkerBtn", nullptr, "|^dAdd / remove marker / region"},
      {&SliceUpBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "SliceUpBtn", nullptr, "|Auto-slice"},
      {&TuneLoopBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "TuneLoopBtn", nullptr, "|^dTune loop... / set loop"},
      {&SaveAsBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "SaveAsBtn", nullptr, "|^dSave as... / save as compressed..."},
      {&DragBtn, p, 0, ShortcutTop, ShortcutSize, ShortcutSize, topLeft, alNone, -1, "DragBtn", nullptr, "|^dDrag / copy sample / selection"},
      {&SmpRateLabel, p, 5, LabelTop, 66, LabelHeight, topLeft, alNone, 0, "SmpRateLabel", nullptr, "|^dSample rate"},
      {&FormatLabel, p, 73, LabelTop, 58, LabelHeight, topLeft, alNone, 0, "FormatLabel", nullptr, "|^dDepth"},
      {&NumChansLabel, p, 133, LabelTop, 39, LabelHeight, topLeft, alNone, 0, "NumChansLabel", nullptr, "|^dChannels"},
      {&NameLabel, p, 174, LabelTop, 454, LabelHeight, topLeft, alNone, 0, "NameLabel", nullptr, "|^dTitle"},
      {&SelLabel, p, 632, LabelTop, 68, LabelHeight, topRight, alNone, 0, "SelLabel"},
      {&MasterMeter, p, 705, 4, 12, 110, topRight, alNone, 0, "MasterMeter"},
      {&LogoBtn, p, 596, 2, 99, 28, topRight, alNone, -1, "LogoBtn"},
      {&ScrubBtn, p, 622, ToggleTop, ToggleWidth, ToggleHeight, topRight, alNone, -1, "ScrubBtn", nullptr, "|^^/*+-0^Scrub wheel"},
      {&VisBtn, p, 640, ToggleTop, ToggleWidth, ToggleHeight, topRight, alNone, -1, "VisBtn", nullptr, "|^^S^Display waveform / spectrum"},
      {&NoAutoScrollBtn, p, 658, ToggleTop, ToggleWidth, ToggleHeight, topRight, alNone, -1, "NoAutoScrollBtn", nullptr, "|Disable autoscrolling"},
      {&MuteBtn, p, 676, ToggleTop, ToggleWidth, ToggleHeight, topRight, alNone, -1, "MuteBtn", nullptr, "|Mute input"},
  };
  // clang-format on
  Place(rows);
}

void TSynthEditorForm::SkinControls() {
  TSynthResModule& res = SynthResModule();
  SynthPanel.SetColor(PanelColor);
  SynthPanel.SetParentShowHint(true);
  if (TDIBmp* back = res.Background()) SynthPanel.SetWallPaper(*back);
  SynthPanel.Paper().SetMargins(WallpaperMargins);
  // The cast makes the name lookup start at TControl, so a SetColor declared further down in the
  // frame's class does not hide this one.
  static_cast<TControl&>(WAVEditor).SetColor(EditorColor);
  // The editor as the window makes it; the user's stored view settings come over these.
  WAVEditor.SetPlayCursorStyle(EditorPlayCursorStyle);
  WAVEditor.SetViewGradient(true);
  WAVEditor.SetEnvFillStyle(EditorEnvFillStyle);
  // Reaches one pixel past the design width on both sides: it starts at -1 and is two pixels
  // wider.
  WAVEditor.TimeScroller.SetBounds(-1, WAVEditor.TimeScroller.Top(), SynthDesignWidth + 2,
                                   WAVEditor.TimeScroller.Height());
  SkinButtons(res);
  SkinRecordingControls(res);
  SkinReadouts(res);
  // The timer stays off until ShowInHost or StartReveal turns it on, so no reveal runs while
  // nobody has shown the panel.
  AnimTimer.SetEnabled(false);
  AnimTimer.SetInterval(20);
}

void TSynthEditorForm::SkinButtons(TSynthResModule& Res) {
  const std::array<std::pair<TQuickBtn*, int>, 3> transport = {{{&LoopBtn, 0}, {&PlayBtn, 2}, {&RecBtn, 4}}};
  for (const auto& [button, index] : transport) {
    SkinStripButton(*button, Res.TransBtnsIL, index, tbDirectClick);
    // The loop button has no parameter tag, so it gets no wheel menu; play and record serve
    // parameters and do.
    button->SetPopupMenu(button == &LoopBtn ? nullptr : &Res.WheelMenu);
  }
  PlayBtn.SetDefaultValue(0);
  RecBtn.SetDefaultValue(0);
  for (int i = 0; i < MenuBtnCount; ++i) {
    TQuickBtn& button = *ShortcutBtns[static_cast<std::size_t>(i)];
    SkinStripButton(button, Res.MenuBtnsIL, 2 * i, 0);
    button.StayDown = false;
    button.SetFXType(FX_Blend);
  }
  // Repeats the second part of ShortcutBtns under the buttons' real type. The order must match the
  // image strip, as button i takes the frames 2 * i and 2 * i + 1.
  const std::array<TAreaQuickBtn*, ShortcutBtnCount> shortcuts = {
      &UndoBtn, &NormalizeBtn, &TrimNoiseBtn, &FadeInBtn,  &FadeOutBtn,  &StretchBtn, &ScriptBtn, &ReverbBtn,
      &BlurBtn, &EqualizeBtn,  &AddMarkerBtn, &SliceUpBtn, &TuneLoopBtn, &SaveAsBtn,  &DragBtn};
  for (int i = 0; i < ShortcutBtnCount; ++i) {
    TAreaQuickBtn& button = *shortcuts[static_cast<std::size_t>(i)];
    SkinStripButton(button, Res.ShortcutBtnsIL, 2 * i, tbOnOver | tbTransparent);
    button.OverFrame = 1;
    button.DownFrame = 1;
    button.StayDown = false;
    button.SetFXType(FX_Blend);
    // Hidden until SynthPanelResize finds room for them.
    button.SetVisible(false);
  }
  // The logo lights up when the host shows the editor and while it has the focus.
  SkinStripButton(LogoBtn, Res.LogoBtnIL, 0, 0);
  LogoBtn.StayDown = false;
  LogoBtn.SetFXType(FX_Blend);
  LogoBtn.FXWhen = FX_OnDemand;
  const std::array<std::pair<TQuickBtn*, int>, 4> toggles = {
      {{&ScrubBtn, 4}, {&VisBtn, 6}, {&NoAutoScrollBtn, 2}, {&MuteBtn, 0}}};
  for (const auto& [button, index] : toggles) SkinStripButton(*button, Res.MuteBtnIL, index, 0);
  // Not a latching button: the scrub keys set it down in SynthPanelKeyDown and release it in
  // SynthPanelKeyUp.
  ScrubBtn.StayDown = false;
}

void TSynthEditorForm::SkinRecordingControls(TSynthResModule& Res) {
  RecModeSel.SetNumCols(2);
  RecModeSel.SetNumRows(2);
  if (!Res.RecModesGrid.Empty()) RecModeSel.SetGlyph(Res.RecModesGrid);
  for (const char* hint : RecModeHints) RecModeSel.Hints().Add(hint);
  // Four hints give values 0 to 3, which fill the grid of two columns by two rows.
  RecModeSel.Max = static_cast<int>(RecModeHints.size()) - 1;
  RecModeSel.SetValue(rmOnInput);
  // Widens the clickable area around the grid. At the placed 82 by 18 it spans 123 to 224 across
  // and 8 to 31 down on the panel, ending where the reset button's row begins.
  RecModeSel.SetMouseArea(TRect{-4, -3, RecModeSel.Width() + 15, RecModeSel.Height() + 2});

  // The lamp with its caption to the right, over the wallpaper.
  SkinStripButton(RecResetBtn, Res.LEDIL, 0, tbTransparent);
  // These calls must follow SkinStripButton, which sets the bitmap style and centred alignment
  // that they replace.
  RecResetBtn.SetStyle(FS_Transparent);
  RecResetBtn.SetTextAlign(ttaRight);
  RecResetBtn.SetSpacing(4);
  RecResetBtn.SetCaption("Reset project");
  // The same rectangle as this button's row in PlaceControls; a change to one needs the same
  // change in the other, or this later call wins.
  RecResetBtn.SetBounds(127, 31, 89, 15);
  RecResetBtn.Font().SetColor(LabelColor);

  RecMaxTimeSelect.SetBmpList(&Res.DigitsIL);
  RecMaxTimeSelect.NumDigits = 2;
  RecMaxTimeSelect.NullValue = 0;
  RecMaxTimeSelect.Min = 0;
  // The largest number that two digits can show, so this limit and NumDigits belong together.
  RecMaxTimeSelect.Max = 99;
  RecMaxTimeSelect.SetDefaultValue(0);
  RecMaxTimeSelect.SetOptions(RecMaxTimeSelect.Options() | wwIncMode);
  RecMaxTimeSelect.SetHotSideX(5);
  RecMaxTimeSelect.SetHotSideY(9);
}

void TSynthEditorForm::SkinReadouts(TSynthResModule& Res) {
  for (TQuickLabel* label : {&SmpRateLabel, &FormatLabel, &NumChansLabel, &NameLabel, &SelLabel}) {
    label->Font().SetColor(LabelColor);
  }
  // UpdateInfoLabels narrows the title to whatever room the selection label leaves, so a long
  // title has to be cut short.
  NameLabel.SetOptions(NameLabel.Options() | loEndEllipsis);

  MasterMeter.SetBmpList(&Res.PeakMeterIL);
  MasterMeter.SetStereo(true);
  MasterMeter.SetOrientation(trVertical);
  MasterMeter.SetSnap(1);
  MasterMeter.Max = MeterMax;
  MasterMeter.DecaySpeed = MeterDecay;
  MasterMeter.ClipDuration = MeterClip;
  MasterMeter.HoldDuration = MeterHold;
}

// Sets the selection inside an update scope, which ends when the function returns. The scope needs
// its name: an unnamed temporary would end before SetSelection runs. The down key passes -1 for
// both ends to clear the selection.
void TSynthEditorForm::SetSelectionBracketed(double Start, double End) {
  TUpdateScope update(WAVEditor, false, MEUpdate_Selection);
  WAVEditor.SetSelection(Start, End);
}

// ---- Layout and reveal ------------------------------------------------------------------------------

void TSynthEditorForm::SynthPanelResize() {
  LastPanelWidth = SynthPanel.Width();
  LastPanelHeight = SynthPanel.Height();
  UpdateInfoLabels();
  SynthPanel.Invalidate();

  // Lays the shortcuts out from the right end leftwards. For a panel 720 wide x starts at 659, lo
  // is 232 + 80 = 312, and (659 - 312) / 12 = 28 is raised to the smallest step, 32. The limit is
  // 232 + 64 = 296, so twelve buttons fit, from 659 down to 307.
  int x = SynthPanel.Width() - ShortcutRightMargin;
  const int lo = ZoomMenuBtn.Left() + ShortcutLowOffset;
  const int step = std::clamp((x - lo) / ShortcutSpreadDiv, ShortcutStepMin, ShortcutStepMax);
  int limit = ZoomMenuBtn.Left() + ShortcutLimitOffset;
  for (int i = AllBtnCount - 1; i >= UndoIndex; --i) {
    // The undo button may sit one step further left than the others.
    if (i == UndoIndex) limit -= step;
    // The cast holds only from UndoIndex on, where the entries are area buttons; the menu buttons
    // before it must not pass through here.
    auto& button = static_cast<TAreaQuickBtn&>(*ShortcutBtns[static_cast<std::size_t>(i)]);
    const bool visible = x >= limit;
    button.SetVisible(visible);
    // A hidden button leaves x where it is, so the free place goes to the next one. In the example
    // x is 275, which hides two buttons, but undo's limit is 296 - 32 = 264 and it appears at 275.
    if (!visible) continue;
    button.SetLeft(x);
    x -= step;
    // The mouse area is exactly one step wide, so neighbouring areas meet without gap or overlap.
    // With a step of 36 and a width of 33, m is 1 and the area runs from -1 to 35.
    const int m = (step - button.Width()) / 2;
    button.SetMouseArea(TRect{-m, -3, step - m, button.Height()});
  }
}

// Restarts the reveal from the first button after Wait ticks; a wait of 0 lets the first tick
// flash at once.
void TSynthEditorForm::StartReveal(int Wait, unsigned Interval) {
  AnimStep = -Wait;
  AnimTimer.SetInterval(Interval);
  AnimTimer.SetEnabled(true);
}

// One tick of the reveal. From -2, two ticks only count up to 0 and the third flashes the first
// button. Hidden buttons are skipped within the same tick, and the timer stops once the step
// passes the last button. The step then stays at the count, which keeps ShowInHost from starting
// the reveal again.
void TSynthEditorForm::AnimTimerTimer() {
  if (AnimStep < 0) {
    ++AnimStep;
    return;
  }
  while (AnimStep < AllBtnCount && !ShortcutBtns[static_cast<std::size_t>(AnimStep)]->Visible()) ++AnimStep;
  if (AnimStep < AllBtnCount) ShortcutBtns[static_cast<std::size_t>(AnimStep++)]->FlashFX();
  if (AnimStep >= AllBtnCount) AnimTimer.SetEnabled(false);
}

// ---- The info line ----------------------------------------------------------------------------------

void TSynthEditorForm::UpdateInfoLabels() {
  const TWAVSample* sample = WAVEditor.GetSample();
  // Without a sample the labels keep what they last showed.
  if (!sample) return;
  SmpRateLabel.SetCaption(std::to_string(sample->SampleRate()) + "Hz");
  // Two-way choices: a format other than sfInt16 reads as 32-bit float, and a channel count other
  // than one reads as stereo.
  FormatLabel.SetCaption(sample->Format() == sfInt16 ? "16Bit int" : "32Bit float");
  NumChansLabel.SetCaption(sample->NumChans() == 1 ? "Mono" : "Stereo");
  int first = 0, last = 0;
  if (!WAVEditor.GetSelection(first, last)) {
    SelLabel.SetCaption(WAVEditor.FormatValue(TimeAxis, WAVEditor.FrameToTime(sample->Length())));
    SelLabel.Font().SetColor(LabelColor);
    SelLabel.SetHint("|^dLength");
  } else {
    SelLabel.SetCaption(WAVEditor.FormatValue(TimeAxis, WAVEditor.GetSelStart()) + " to " +
                        WAVEditor.FormatValue(TimeAxis, WAVEditor.GetSelEnd()));
    SelLabel.Font().SetColor(SelectionLabelColor);
    std::string hint = "|^dSelection";
    std::string name;
    if (sample->FindRegion(first, last, rkLoop | rkRegions, name) != NoRegion) hint += ": " + name;
    SelLabel.SetHint(hint);
  }
  SelLabel.Invalidate();
  NameLabel.SetCaption(sample->GetDisplayName());
  // Must come after the selection label has its new caption, since that label's left edge moves
  // with its text. At the placed positions this gives 632 - 174 - 4 = 454, the width in the table;
  // a panel too narrow gives 0, not a negative width.
  NameLabel.SetWidth(std::max(0, SelLabel.Left() - NameLabel.Left() - 4));
}

// ---- Menus ------------------------------------------------------------------------------------------

TMenuItem* TSynthEditorForm::OptionsRootOf(const TComponent* Control) const {
  // Pairs each control that drops the shared menu with its part of it. The table is built at each
  // call, so it holds the menu pointers as they are at that moment.
  const std::pair<const TComponent*, TMenuItem*> roots[] = {
      {&FileMenuBtn, WAVEditor.FileMenu},       {&FormatMenuBtn, WAVEditor.FormatMenu},
      {&EditMenuBtn, WAVEditor.EditMenu},       {&ToolsMenuBtn, WAVEditor.ToolsMenu},
      {&RegionsMenuBtn, WAVEditor.RegionsMenu}, {&ViewMenuBtn, WAVEditor.ViewMenu},
      {&SnapMenuBtn, WAVEditor.SnapMenu},       {&SelectMenuBtn, WAVEditor.SelectMenu},
      {&ZoomMenuBtn, WAVEditor.ZoomMenu},       {&UndoBtn, WAVEditor.UndoHistMenu},
      {&VisBtn, WAVEditor.DisSetMenu}};
  for (const auto& [control, root] : roots)
    if (control == Control) return root;
  return nullptr;
}

void TSynthEditorForm::WAVEditorWAVOptionsMenuPopup() {
  TQuickPopupMenu& menu = WAVEditor.WAVOptionsMenu;
  // Runs after the frame's own popup handler has updated the items. A control without an entry in
  // the table leaves the menu as it is.
  if (TMenuItem* root = OptionsRootOf(menu.PopupComponent())) menu.NarrowTo(*root);
}

// ---- The link -------------------------------------------------------------------------------------

void TSynthEditorForm::Post(unsigned Msg, TPlugWord WParam) {
  // PostMessageW queues the message and returns without waiting, so the caller goes on before
  // WndProc has handled it.
  PostMessageW(Window_, Msg, static_cast<WPARAM>(WParam), 0);
}

void TSynthEditorForm::WndProc(TMessage& Message) {
  // The plug-in gets first refusal on this range of messages; what it does not take goes on to the
  // form. A new message for it needs a number between these two, or it never arrives there.
  if (Message.Msg >= WM_RECDATA && Message.Msg <= WM_METERING &&
      PlugIn.HandleMessage(Message.Msg, static_cast<TPlugWord>(Message.WParam))) {
    Message.Result = 0;
    return;
  }
  TForm::WndProc(Message);
}

// Moves the panel into the host's window, or with a null parent back into the form. Either way the
// old parent is dropped before the new one is set, and the handle is read only after the move, so
// the caller gets the one that is valid then.
HWND TSynthEditorForm::ShowInHost(HWND Parent) {
  if (Parent) {
    SynthPanel.SetParent(nullptr);
    SynthPanel.SetParentWindow(Parent);
    SynthPanel.SetVisible(true);
    LogoBtn.SetFXOn(true);
    // The buttons are revealed once, the first time a host shows the panel.
    if (AnimStep < 0) AnimTimer.SetEnabled(true);
    ShownInHost = true;
    return SynthPanel.Handle();
  }
  SynthPanel.SetParentWindow(nullptr);
  SynthPanel.SetParent(this);
  ShownInHost = false;
  return SynthPanel.Handle();
}

void TSynthEditorForm::SetFocused(bool Focused) {
  LogoBtn.SetFXOn(Focused);
  // Focus is set only when the panel already has a window, so a focus change alone does not ask
  // for one.
  if (Focused && SynthPanel.HandleAllocated()) SynthPanel.SetFocus();
}

// An index outside the table throws from at(), as a negative one turns into a huge unsigned
// number. An index in range without a control gives 0.
int TSynthEditorForm::ParamValue(int Index) const {
  const TCustomSelector* c = ParamControls.at(static_cast<std::size_t>(Index));
  return c ? c->Value() : 0;
}

int TSynthEditorForm::FractionToValue(int Index, int Fraction) const {
  const TCustomSelector* c = ParamControls.at(static_cast<std::size_t>(Index));
  return c ? c->FractionToValue(Fraction) : 0;
}

std::string TSynthEditorForm::ParamHint(int Index) const {
  const TCustomSelector* c = ParamControls.at(static_cast<std::size_t>(Index));
  if (!c) return {};
  const std::string& hint = c->Hint();
  // Returns the part after the first bar: the play button's "|^b^a^^Space ^Play" gives
  // "^b^a^^Space ^Play". A hint without a bar comes back whole.
  const auto bar = hint.find('|');
  return bar == std::string::npos ? hint : hint.substr(bar + 1);
}

void TSynthEditorForm::SetParamValue(int Index, int Value) {
  if (TCustomSelector* c = ParamControls.at(static_cast<std::size_t>(Index))) c->SetValue(Value);
}

// The button follows the editor's mode, lit for the spectrum, so call this after each change of
// mode.
void TSynthEditorForm::ViewChanged() { VisBtn.SetDown(WAVEditor.GetVisMode() == vmSpectrum); }

void TSynthEditorForm::ShowRecording(bool Recording) {
  // The menus too: any edit they start would end the take and drop what waits to be handed over.
  WAVEditor.SetEnabled(!Recording);
  for (TQuickBtn* button : ShortcutBtns) button->SetEnabled(!Recording);
  for (TQuickLabel* label : {&SmpRateLabel, &FormatLabel, &NumChansLabel, &NameLabel, &SelLabel})
    label->SetEnabled(!Recording);
  RecBtn.SetDown(Recording);
  // When a take ends, the buttons that were disabled flash in turn again, at a shorter interval
  // than the first reveal and without a wait.
  if (!Recording && ShownInHost) StartReveal(0, 10);
}

// While recording, the view shows the last Seconds of the sample: with 5, a 12-second take shows 7
// to 12, and a 3-second one starts at 0 because the start is held at zero. Otherwise it shows the
// full width. The editor hears of the changed sample first, even if there turns out to be none to
// show.
void TSynthEditorForm::PlaceRecordedView(bool Recording, double Seconds) {
  WAVEditor.SampleChanged();
  const TWAVSample* sample = WAVEditor.GetSample();
  if (!sample) return;
  const double end = WAVEditor.FrameToTime(sample->Length());
  if (Recording)
    WAVEditor.SetViewRange(std::max(0.0, end - WAVEditor.FrameToTime(sample->MsToFrames(Seconds * 1000))),
                           end);
  else
    WAVEditor.ZoomFullWidth();
}

bool TSynthEditorForm::ModalShown() const { return Application().ModalForm() != nullptr; }

void TSynthEditorForm::ScrollToTime(bool Center, double Time) { WAVEditor.ScrollToTime(Center, Time); }

void TSynthEditorForm::LoadSampleFile(const std::string& FileName) { WAVEditor.LoadSampleFile(FileName); }

}  // namespace orv
