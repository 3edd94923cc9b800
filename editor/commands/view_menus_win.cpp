// The sample menu's View, Snap, Select and Zoom submenus with their handlers, the states the whole
// menu shows when it opens or a shortcut runs, the wheel over the view and the view that follows a
// moving time.
#include <vector>

#include "audio/formats/wav_reader.h"
#include "editor/commands/menu_table.h"
#include "editor/frame/view_zoom.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

// A null item is skipped here and in Check, so the state updates can name any menu field, whether
// or not its item has been made.
void Enable(TMenuItem* Item, bool Value) {
  if (Item) Item->SetEnabled(Value);
}

void Check(TMenuItem* Item, bool Value) {
  if (Item) Item->SetChecked(Value);
}

// Left and top edges belong to the rectangle, right and bottom do not: with Left 0 and Right 100,
// X from 0 to 99 is inside. An empty rectangle holds no point.
bool Inside(const TRect& R, TPoint P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

// Every item under Menu with that shortcut that takes it (visible, or taking it while hidden).
void ShortCutCandidates(TMenuItem& Menu, TShortCut Key, std::vector<UINT>& Out) {
  for (int i = 0; i < Menu.Count(); ++i) {
    TMenuItem& item = Menu.Items(i);
    // Commands are kept instead of pointers because clicking a submenu may delete and remake its
    // entries, as the undo history does; a command can be looked up again afterwards.
    if (item.ShortCut() == Key && item.ShortCutVisible()) Out.push_back(item.Command());
    ShortCutCandidates(item, Key, Out);
  }
}

// Checks the item and each parent below Root. Root's own state is not asked, and running out of
// parents also counts as enabled.
bool EnabledOnTheWay(const TMenuItem& Item, const TMenuItem& Root) {
  for (const TMenuItem* p = &Item; p && p != &Root; p = p->Parent())
    if (!p->Enabled()) return false;
  return true;
}

// The display settings' band items are items 1 to 7.
constexpr int FirstBandItem = 1;
// Has to agree with the Display table in BuildViewMenu: its caption row takes index 0 and the
// seven counts from 32 to 2048 follow it.
constexpr int BandItems = 7;

}  // namespace

// ---- The submenus ----------------------------------------------------------------------------------

void TMEnvEditor::BuildViewMenu(TMenuItem& Menu) {
  using E = TMEnvEditor;
  // The rows are split in two tables because the display settings submenu, an item that exists
  // already, is moved in between them.
  static constexpr TMenuRow Audio[] = {
      {.Caption = "-Audio"},
      {.Item = &E::ViewSpecMenu,
       .Caption = "Spectrum",
       .Tag = 1,
       .ShortCut = "S",
       .Click = &E::ViewSpecMenuClick,
       .Flags = mrAutoCheck},
  };
  // Loop, Regions, Time in samples and Scroller above share one handler, which reads the checks of
  // all four instead of asking which one was clicked.
  static constexpr TMenuRow Rest[] = {
      {.Caption = "-Regions"},
      {.Item = &E::ViewLoopMenu,
       .Caption = "Loop",
       .Click = &E::ViewScrollerAboveMenuClick,
       .Flags = mrAutoCheck},
      {.Item = &E::ViewRegionsMenu,
       .Caption = "Regions",
       .Click = &E::ViewScrollerAboveMenuClick,
       .Flags = mrAutoCheck},
      {.Caption = "-Time"},
      {.Item = &E::ViewTimeSMenu,
       .Caption = "Time in samples",
       .Click = &E::ViewScrollerAboveMenuClick,
       .Flags = mrAutoCheck},
      {.Caption = "-Misc"},
      {.Item = &E::ViewScrollerAboveMenu,
       .Caption = "Scroller above",
       .Click = &E::ViewScrollerAboveMenuClick,
       .Flags = mrAutoCheck},
      {.Item = &E::ViewGradientMenu,
       .Caption = "Background gradient",
       .Click = &E::ViewGradientMenuClick,
       .Flags = mrAutoCheck},
  };
  // The Tag of a band row is the band count itself. High quality and Natural view carry none,
  // which is how N16bands1Click knows that they leave the count alone. The row marked mrChecked is
  // only a start: UpdateSampleMenuStates sets the marks from SpecMaxBands.
  static constexpr TMenuRow Display[] = {
      {.Caption = "-Spectrum max resolution"},
      {.Caption = "32 bands", .Tag = 32, .Click = &E::N16bands1Click, .Flags = mrRadio | mrAutoCheck},
      {.Caption = "64 bands", .Tag = 64, .Click = &E::N16bands1Click, .Flags = mrRadio | mrAutoCheck},
      {.Caption = "128 bands", .Tag = 128, .Click = &E::N16bands1Click, .Flags = mrRadio | mrAutoCheck},
      {.Caption = "256 bands", .Tag = 256, .Click = &E::N16bands1Click, .Flags = mrRadio | mrAutoCheck},
      {.Caption = "512 bands",
       .Tag = 512,
       .Click = &E::N16bands1Click,
       .Flags = mrRadio | mrAutoCheck | mrChecked},
      {.Caption = "1024 bands", .Tag = 1024, .Click = &E::N16bands1Click, .Flags = mrRadio | mrAutoCheck},
      {.Caption = "2048 bands", .Tag = 2048, .Click = &E::N16bands1Click, .Flags = mrRadio | mrAutoCheck},
      {.Caption = "-"},
      {.Item = &E::SpecHQMenu, .Caption = "High quality", .Click = &E::N16bands1Click, .Flags = mrAutoCheck},
      {.Item = &E::SpecNatViewMenu,
       .Caption = "Natural view",
       .ShortCut = "N",
       .Click = &E::N16bands1Click,
       .Flags = mrAutoCheck},
  };
  AddMenuRows(*this, Menu, Audio);
  // The frame made the display settings, and the spectrum gradients end them once a sample came:
  // the settings go first, the gradients (if any yet) after them.
  MoveMenuItem(*DisSetMenu, Menu, Menu.Count());
  // Counted before the Display rows are appended, so that the number covers just the items that
  // were there already.
  const int gradients = DisSetMenu->Count();
  AddMenuRows(*this, *DisSetMenu, Display);
  // Each pass sends the front item to the end, which keeps the gradients in order: G1 G2 D becomes
  // G2 D G1, then D G1 G2. With no gradients yet nothing moves.
  for (int i = 0; i < gradients; ++i) MoveMenuItem(DisSetMenu->Items(0), *DisSetMenu, DisSetMenu->Count());
  AddMenuRows(*this, Menu, Rest);
  ViewPointsBtn.OnClick = [this](TObject&) { ViewPointsBtnClick(); };
}

void TMEnvEditor::BuildSnapMenu(TMenuItem& Menu) {
  using E = TMEnvEditor;
  constexpr TMenuRowFlags radio = mrRadio | mrAutoCheck;
  // SnapZCMenuClick takes the kind from the Tag, but SnapMenuClick uses SnapKind as an index into
  // this submenu. The rows must therefore stand at the positions of their kind values; a caption
  // or another row put above them would make it check the wrong item.
  static constexpr TMenuRow Rows[] = {
      {.Item = &E::SnapGridMenu,
       .Caption = "Snap to grid",
       .Tag = skGrid,
       .ShortCut = "1",
       .Click = &E::SnapZCMenuClick,
       .Flags = radio | mrDefault},
      {.Item = &E::SnapMarkersMenu,
       .Caption = "Snap to regions",
       .Tag = skMarkers,
       .ShortCut = "2",
       .Click = &E::SnapZCMenuClick,
       .Flags = radio},
      {.Item = &E::SnapSamplesMenu,
       .Caption = "Snap to samples",
       .Tag = skSamples,
       .ShortCut = "3",
       .Click = &E::SnapZCMenuClick,
       .Flags = radio},
      {.Item = &E::SnapZCMenu,
       .Caption = "Snap to zero-crossing",
       .Tag = skZeroCross,
       .ShortCut = "4",
       .Click = &E::SnapZCMenuClick,
       .Flags = radio},
      {.Item = &E::SnapPeriodMenu,
       .Caption = "Snap to pitch period",
       .Tag = skPeriod,
       .ShortCut = "5",
       .Click = &E::SnapZCMenuClick,
       .Flags = radio,
       .Hint = "|Set pitch in sample properties"},
  };
  AddMenuRows(*this, Menu, Rows);
  // Runs when the submenu opens, and also when HandleMenuShortCut opens it on the way to one of
  // its items.
  Menu.OnClick = [this](TObject& Sender) { SnapMenuClick(static_cast<TMenuItem&>(Sender)); };
  // Settings may have chosen the kind before the menu existed.
  ShowSnapKind(SnapKind);
}

void TMEnvEditor::BuildSelectMenu(TMenuItem& Menu) {
  using E = TMEnvEditor;
  // Select before and after share a handler, as do previous and next region; within each pair only
  // the Tag tells the handler which item was meant.
  static constexpr TMenuRow Rows[] = {
      {.Item = &E::DeselMenu,
       .Caption = "Deselect",
       .ShortCut = "Up",
       .Click = &E::DeselMenuClick,
       .Flags = mrDefault},
      {.Item = &E::SelLeftMenu, .Caption = "Select before current selection", .Click = &E::SelLeftMenuClick},
      {.Item = &E::SelRightMenu,
       .Caption = "Select after current selection",
       .Tag = 1,
       .Click = &E::SelLeftMenuClick},
      {.Item = &E::SelZoomMenu,
       .Caption = "Select zoomed part",
       .ShortCut = "Ctrl+A",
       .Click = &E::SelZoomMenuClick},
      {.Caption = "-"},
      {.Item = &E::SelPrevRegionMenu,
       .Caption = "Select previous region",
       .Tag = -1,
       .ShortCut = "Left",
       .Click = &E::SelPrevRegionMenuClick},
      {.Item = &E::SelNextRegionMenu,
       .Caption = "Select next region",
       .Tag = 1,
       .ShortCut = "Right",
       .Click = &E::SelPrevRegionMenuClick},
  };
  AddMenuRows(*this, Menu, Rows);
}

void TMEnvEditor::BuildZoomMenu(TMenuItem& Menu) {
  using E = TMEnvEditor;
  // All six items run the same handler, which passes the Tag on to ZoomMenuSpan as the kind of
  // zoom. The order of the rows carries no meaning here.
  static constexpr TMenuRow Rows[] = {
      {.Item = &E::ZoomInMenu,
       .Caption = "Zoom in 2x",
       .Tag = ZoomIn,
       .ShortCut = "PgUp",
       .Click = &E::ZoomOutFullMenuClick},
      {.Item = &E::ZoomOutMenu,
       .Caption = "Zoom out 2x",
       .Tag = ZoomOut,
       .ShortCut = "PgDn",
       .Click = &E::ZoomOutFullMenuClick},
      {.Item = &E::ZoomOutFullMenu,
       .Caption = "Zoom out full",
       .Tag = ZoomFull,
       .ShortCut = "Home",
       .Click = &E::ZoomOutFullMenuClick,
       .Flags = mrDefault},
      {.Caption = "-"},
      {.Item = &E::ZoomSelMenu,
       .Caption = "Zoom on selection",
       .Tag = ZoomSelection,
       .ShortCut = "End",
       .Click = &E::ZoomOutFullMenuClick},
      {.Item = &E::ZoomLSelMenu,
       .Caption = "Zoom on left of selection",
       .Tag = ZoomLeftOfSelection,
       .ShortCut = "Ctrl+Left",
       .Click = &E::ZoomOutFullMenuClick},
      {.Item = &E::ZoomRSelMenu,
       .Caption = "Zoom on right of selection",
       .Tag = ZoomRightOfSelection,
       .ShortCut = "Ctrl+Right",
       .Click = &E::ZoomOutFullMenuClick},
  };
  AddMenuRows(*this, Menu, Rows);
  // The wheel zooms and scrolls like these items; the window forwards its own panel's wheel here too.
  OnMouseWheel = [this](TObject& Sender, TShiftState Shift, int Delta, TPoint MousePos, bool& Handled) {
    FrameMouseWheel(Sender, Shift, Delta, MousePos, Handled);
  };
}

// ---- States ----------------------------------------------------------------------------------------

void TMEnvEditor::UpdateSampleMenuStates() {
  // An end of -1 stands for no selection; DeselMenuClick sets both ends to it.
  const bool selection = SelEnd != -1;
  for (TQuickMenuItem* item : {ZoomSelMenu, ZoomLSelMenu, ZoomRSelMenu, DeselMenu, SelLeftMenu, SelRightMenu})
    Enable(item, selection);
  // The checks are written from the fields each time, since loading the settings changes the
  // fields without a click. It matters beyond looks: ViewScrollerAboveMenuClick copies all its
  // checks back, so a stale one would overwrite a setting the user did not touch.
  Check(ViewSpecMenu, VisMode == vmSpectrum);
  Check(ViewRegionsMenu, ViewRegions);
  Check(ViewLoopMenu, ViewLoop);
  Check(ViewScrollerAboveMenu, ViewScrollerAbove);
  Check(ViewTimeSMenu, ViewTimeS);
  // The format, paste, trim and undo items are the edit commands' own.
  UpdateEditMenus();

  // Without a sample the items below keep whatever state they had.
  if (Sample) {
    const bool stereo = Sample->NumChans() == 2;
    // A result of 0 is taken as changed maps. Mixing and cancelling need nothing more, while
    // flipping also needs an envelope being edited.
    const bool mapsChanged = GetVolMapsState(15) == 0;
    Enable(MixVolMapMenu, mapsChanged);
    Enable(CancelVolMapMenu, mapsChanged);
    const bool edited = Envelope != nullptr;
    const bool regions = !Sample->Regions.empty();
    // A negative start means that the sample has no loop. A loop alone is enough to enable
    // deleting, but renaming needs at least one region.
    const bool loop = Sample->Loop.Start >= 0;
    Enable(VolMapAddPointsMenu, selection && edited);
    Enable(VolMapAddPointsRMenu, regions && edited);
    Enable(VolMapFlipMenu, edited && mapsChanged);
    Enable(DelRegionsMenu, regions || loop);
    Enable(RenameRegionsMenu, regions);
    Enable(LoopToolMenu, Sample->Length() > 0);
    for (TQuickMenuItem* item : {SwapChanMenu, LeftToMonoMenu, RightToMonoMenu, MonoIfMonoMenu})
      Enable(item, stereo);
    Enable(SelPrevRegionMenu, regions);
    Enable(SelNextRegionMenu, regions);
    // The band items reach up to index 7, so at least eight items must exist before they are
    // indexed. The settings accept any count from 32 to 2048, so a stored 100 is kept although it
    // equals no Tag, and then none of the seven is checked.
    if (DisSetMenu && DisSetMenu->Count() >= FirstBandItem + BandItems)
      for (int i = FirstBandItem; i < FirstBandItem + BandItems; ++i)
        DisSetMenu->Items(i).SetChecked(DisSetMenu->Items(i).Tag() == SpecMaxBands);
    Check(SpecHQMenu, SpecHQ);
    Check(SpecNatViewMenu, SpecNatView);
  }
}

void TMEnvEditor::WAVOptionsMenuPopup() {
  UpdateSampleMenuStates();
  // The frame's own controls open the menu at the submenu they stand for.
  const struct {
    const TComponent* From;
    TQuickMenuItem* Submenu;
  } narrowings[] = {
      {&TimeScroller, ZoomMenu}, {&SnapBtn, SnapMenu}, {&ViewPointsBtn, ViewMenu}, {&EditVolSel, ToolsMenu}};
  // With no popup component, or one that is not in the table, the menu opens whole.
  const TComponent* from = WAVOptionsMenu.PopupComponent();
  for (const auto& n : narrowings)
    if (from && from == n.From && n.Submenu) WAVOptionsMenu.NarrowTo(*n.Submenu);
}

// Returns true only when an item was clicked; on false no item with that shortcut could run and
// the key is still the caller's. Submenus may have been opened by then, with whatever their
// handlers did.
bool TMEnvEditor::HandleMenuShortCut(TShortCut Key) {
  // Without a sample the frame offers the envelope menu instead.
  if (Key == scNone || !Sample) return false;
  // A shortcut arrives without the menu popping up, so the states must be refreshed here before
  // they decide which item may run.
  UpdateSampleMenuStates();
  TMenuItem& root = WAVOptionsMenu.Items();
  // The items are looked for whether enabled or not: opening their submenus decides that.
  std::vector<UINT> candidates;
  ShortCutCandidates(root, Key, candidates);
  // Several items can share a shortcut. The first one, in menu order with a parent ahead of its
  // children, that is enabled all the way up runs, and the rest are not tried.
  for (const UINT command : candidates) {
    // The lookup can fail even for a command just collected, because opening the submenus of an
    // earlier candidate may have removed this item.
    TMenuItem* item = TMenuItem::FromCommand(command);
    if (!item) continue;
    std::vector<UINT> path;
    // Collected from the innermost submenu outwards, leaving out the root, and therefore walked
    // backwards below.
    for (TMenuItem* p = item->Parent(); p && p != &root; p = p->Parent()) path.push_back(p->Command());
    // The submenus on the way open as a click opens them, outermost first.
    for (auto it = path.rbegin(); it != path.rend(); ++it)
      if (TMenuItem* submenu = TMenuItem::FromCommand(*it)) submenu->Click();
    // Looked up again, since the clicks above may have remade the submenu's entries and left the
    // earlier pointer dangling. The enabled states are also read only now, after the submenus'
    // handlers had their chance to set them.
    item = TMenuItem::FromCommand(command);
    if (!item || !EnabledOnTheWay(*item, root)) continue;
    item->Click();
    return true;
  }
  return false;
}

// ---- View ------------------------------------------------------------------------------------------

void TMEnvEditor::ViewSpecMenuClick(TMenuItem& Sender) {
  // The check is read as the new state, so this relies on mrAutoCheck having toggled the item
  // before the handler runs.
  SetVisMode(Sender.Checked() ? vmSpectrum : vmWaveform);
}

void TMEnvEditor::N16bands1Click(TMenuItem& Sender) {
  // A Tag of 0 comes from High quality or Natural view and keeps the present band count.
  if (Sender.Tag() != 0) SpecMaxBands = static_cast<int>(Sender.Tag());
  if (SpecHQMenu) SpecHQ = SpecHQMenu->Checked();
  if (SpecNatViewMenu) SpecNatView = SpecNatViewMenu->Checked();
  // A change of a display setting shows the spectrum.
  if (VisMode != vmSpectrum) SetVisMode(vmSpectrum);
  // Needed even if the spectrum was already showing: SetVisMode was skipped then, and these two
  // calls are what bring the new settings to the view.
  UpdateSpectrumRows();
  InvalidateViews();
}

void TMEnvEditor::ViewScrollerAboveMenuClick(TMenuItem& Sender) {
  if (ViewRegionsMenu) ViewRegions = ViewRegionsMenu->Checked();
  if (ViewLoopMenu) ViewLoop = ViewLoopMenu->Checked();
  // Tests the value stored just above, so switching the loop on also turns the view points on,
  // while switching it off leaves them as they are.
  if (&Sender == ViewRegionsMenu || (&Sender == ViewLoopMenu && ViewLoop)) SetViewPointsOn(true);
  if (ViewScrollerAboveMenu) ViewScrollerAbove = ViewScrollerAboveMenu->Checked();
  if (ViewTimeSMenu) ViewTimeS = ViewTimeSMenu->Checked();
  // The axis and the grid follow the new ViewTimeS, so they are redone after it is stored.
  SetTimeAxis();
  UpdateTimeGrid();
  {
    // Its repaint lays the scroller out above or below the view.
    const TUpdateScope update(*this, false, MEUpdate_Selection, true);
  }
  // Sent after the block has ended the update, so the owner hears of the change once the update is
  // over.
  DoDispatch(MEDispatch_ViewChanged, 0, 0);
}

void TMEnvEditor::ViewGradientMenuClick(TMenuItem& Sender) { SetViewGradient(Sender.Checked()); }

void TMEnvEditor::ViewPointsBtnClick() {
  ViewPoints = ViewPointsBtn.Down();
  InvalidateViews();
}

// ---- Snap ------------------------------------------------------------------------------------------

// Choosing a kind also turns snapping on.
void TMEnvEditor::SnapZCMenuClick(TMenuItem& Sender) {
  SetSnapKind(static_cast<TSnapKind>(Sender.Tag()));
  SetSnapOn(true);
}

void TMEnvEditor::SnapMenuClick(TMenuItem& Sender) {
  // The kind serves as the item's position. The test keeps a submenu with fewer items from being
  // indexed past its end.
  if (SnapKind < Sender.Count()) Sender.Items(SnapKind).SetChecked(true);
}

// ---- Select ----------------------------------------------------------------------------------------

void TMEnvEditor::DeselMenuClick(TMenuItem&) {
  // Saved before the change, so that the undo step holds the old selection. If saving is refused
  // the selection stays.
  if (!SaveUndo("Deselect", ufSelection)) return;
  const TUpdateScope update(*this, false, MEUpdate_Selection);
  SetSelection(-1, -1);
}

// The selection becomes the visible range.
void TMEnvEditor::SelZoomMenuClick(TMenuItem&) {
  if (!SaveUndo("select", ufSelection)) return;
  {
    // The inner block ends the update before the hint is shown, so the hint comes after the new
    // selection is in place.
    const TUpdateScope update(*this, false, MEUpdate_Selection);
    SetSelection(GetViewStart(), GetViewEnd());
  }
  ShowSelectionHint();
}

// ---- Zoom ------------------------------------------------------------------------------------------

void TMEnvEditor::ZoomOutFullMenuClick(TMenuItem& Sender) {
  // Two pixels a frame round a selection's end.
  const double quarter = FrameToTime(EnvVisual.Width()) / 4;
  // The scroller's selection is the visible range, so setting it is the zoom; no span leaves the
  // view alone. For a view 800 pixels wide, quarter is the time of 200 frames: that much on both
  // sides of a selection's end puts 400 frames on 800 pixels.
  const auto span = ZoomMenuSpan(static_cast<int>(Sender.Tag()), ScrollerState(), SelStart, SelEnd, quarter);
  if (span) TimeScroller.SetSelection(span->Start, span->End);
}

void TMEnvEditor::FrameMouseWheel(TObject&, TShiftState Shift, int WheelDelta, TPoint MousePos,
                                  bool& Handled) {
  // Returning here, or with the pointer outside both controls, leaves Handled as the caller set
  // it, so the wheel can still go elsewhere.
  if (!(TimeScroller.Options() & nbCanSelect) || MapMode) return;
  const TScrollerState s = ScrollerState();
  double time = 0;
  const TPoint inView = EnvVisual.ScreenToClient(MousePos);
  if (Inside(EnvVisual.GetClientRect(), inView)) {
    // The zoom is given the time under the pointer. Over the scroller it gets the middle of the
    // visible range instead: position 10 and length 4 give 12.
    time = XToTime(inView.X);
  } else if (Inside(TimeScroller.GetClientRect(), TimeScroller.ScreenToClient(MousePos))) {
    time = s.Position + s.SelLength / 2;
  } else {
    return;
  }
  const int lines = WheelScrollLines();
  // Only Shift on its own scrolls. With Ctrl or Alt held as well the comparison fails and the
  // wheel zooms.
  if ((Shift & (ssShift | ssAlt | ssCtrl)) == ssShift) {
    TimeScroller.MoveTo(WheelScrollPosition(s, WheelDelta, lines), true, true);
    Handled = true;
    return;
  }
  // Ctrl is tested first, so Ctrl and Alt together give the fine step.
  const double step = (Shift & ssCtrl)  ? WheelZoomFineStep
                      : (Shift & ssAlt) ? WheelZoomCoarseStep
                                        : WheelZoomStep;
  if (const auto span = WheelZoomSpan(s, time, WheelDelta, lines, step))
    TimeScroller.SetSelection(span->Start, span->End);
  // Set even when there was no new span, so a wheel turn over the view is used up although the
  // zoom stays.
  Handled = true;
}

// Brings Time into view either by centring on it or by following it with a margin at both edges.
// While the user holds this frame or the scroller with the mouse it does nothing, so the view is
// not pulled away from the drag.
void TMEnvEditor::ScrollToTime(bool Center, double Time) {
  // The user is dragging. A capturing control without a window of its own stands for its parent.
  const TControl* holder = CaptureControl();
  if (holder && !dynamic_cast<const TWinControl*>(holder)) holder = holder->Parent();
  if (holder && (holder == static_cast<const TControl*>(this) || holder == &TimeScroller)) return;
  if (Center) {
    // Half the visible length before Time puts it in the middle: time 30 with a length of 8 starts
    // the view at 26 and ends it at 34.
    TimeScroller.MoveTo(Time - ScrollerState().SelLength * 0.5, true, false);
    return;
  }
  const int w = EnvVisual.Width();
  const int margin = FollowMargin(w);
  // The two times bound the part of the view inside the margins: with a width of 800 and a margin
  // of 80 they are those at pixels 80 and 720. Without a position the scroller stays where it is.
  if (const auto position = FollowPosition(Time, w, XToTime(margin), XToTime(w - margin), TimePerPixel))
    TimeScroller.MoveTo(*position, true, true);
}

}  // namespace orv
