// The editor frame's window: its controls, their layout for what is bound, colours, freezing,
// enabling, resizing, the spectrum gradients and the drop target.
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "audio/base/colors.h"
#include "audio/base/file_search.h"
#include "editor/frame/data_folder.h"
#include "editor/frame/env_editor.h"
#include "platform/forms/application.h"
#include "platform/forms/placement.h"
#include "platform/forms/screen.h"
#include "platform/forms/win_text.h"
#include "platform/os/folder_listing.h"
#include "ui/base/window_utils.h"

namespace orv {
namespace {

// The frame is created at this size and the rows in PlaceControls are computed from it; the
// anchors carry the controls to any later size.
constexpr int DesignWidth = 403;
constexpr int DesignHeight = 131;
constexpr TColor FrameColor = 10782331;
constexpr TColor ViewColor = 12295573;
constexpr TColor ScrollerColor = 5849921;
constexpr TColor PanelColor = 4336682;
constexpr int PanelHeight = 17;
constexpr int MapPanelHeight = 15;
constexpr int ScrollerHeightAtDesign = 19;
constexpr int ScrollerMaxHeight = 31;
constexpr int ScrollerSmoothing = 350;
constexpr int ScrollerArrows = 17;
constexpr int ViewTag = 12;
constexpr int ViewFontHeight = -11;

// The button row: every button is one glyph high with a pixel of frame round it.
constexpr int ButtonTop = 1;
constexpr int ButtonHeight = 15;
constexpr int ButtonWidth = 29;
// LayoutButtons gives the snap button this width only while the slide button shows beside it.
constexpr int SnapWidthWithSlide = 35;
constexpr int MenuBtnLeft = 2;
constexpr int SelectorLeft = 33;

// The glyph strip: seven buttons up, the same seven down, five selector cells, the map strip.
constexpr int GlyphCount = 20;
constexpr int GlyphWidth = 40;
constexpr int GlyphHeight = 11;
// The pressed image of a button lies this many glyphs after its raised one, so glFreeze, 3, goes
// down to glyph 10. The order of TGlyph has to follow the strip.
constexpr int DownGlyphs = 7;
enum TGlyph { glMenu, glNoise, glViewPoints, glFreeze, glStep, glSnap, glSlide };
// Seven raised and seven pressed glyphs fill 0 to 13, so the selector cells take 14 to 18 and the
// map strip 19.
constexpr int FirstCellGlyph = 14;
constexpr int MapStripGlyph = 19;
constexpr int FlagCount = 7;

// The envelope selector: five cells of this width cut from the middle of their glyphs.
constexpr int SelectorCells = 5;
constexpr int CellWidth = 16;
constexpr int SelectedBrighten = 64;

// The share of the scroller's range selected at the start and again after each Relayout.
constexpr double InitialSpan = 1.0 / 3;
// The panels' flags of `PanelOptions`.
constexpr std::uint8_t PanelMap = 0x4;
constexpr std::uint8_t PanelGlobal = 0x8;
constexpr float ViewLevelRange = 120.0f;
constexpr int GradientGroup = 1;

constexpr const char* GradientFolderName = "Spectrum gradients";

// The envelope selector's hints, by cell.
constexpr std::array<const char*, SelectorCells> SelectorHints = {
    "Edit waveform", "Edit panning envelope", "Edit volume envelope", "Edit stereo separation envelope",
    "Edit scratching envelope"};

}  // namespace

void LoadPointCursors() {
  struct TCursorResource {
    TCursor Cursor;
    const wchar_t* Name;
  };
  static constexpr std::array<TCursorResource, 3> cursors = {
      {{crAddPoint, L"ADDPOINT"}, {crGrabPoint, L"GRABPOINT"}, {crMoveTension, L"MOVETENSION"}}};
  // A cursor missing from the module's resources is skipped without an error, so its identifier is
  // simply not registered here.
  for (const TCursorResource& c : cursors)
    if (HCURSOR handle = LoadCursorW(Application().Instance(), c.Name))
      Screen().SetCursorHandle(c.Cursor, handle);
}

// The client area runs one row past the box at top and bottom: a box 95 rows high gets rows -1 up
// to 96.
void TEnvVisualBox::CalcClientRect() { ClientRectRef() = TRect{0, -1, Width(), Height() + 1}; }

// ---- Construction ----------------------------------------------------------------------------------

TMEnvEditor::TMEnvEditor() {
  // The first frame installs the point cursors for every later one.
  static const bool cursorsLoaded = (LoadPointCursors(), true);
  (void)cursorsLoaded;
  TFrame::SetColor(FrameColor);
  SetBounds(0, 0, DesignWidth, DesignHeight);
  // The controls need their parents and places before LoadArtwork and WireEvents configure them.
  PlaceControls();
  LoadArtwork();
  BuildPointMenu();
  WireEvents();
  // The item's address is kept because BuildGradientMenu appends the gradient entries to it once a
  // sample is attached.
  DisSetMenu = &AddQuickMenuItem(WAVOptionsMenu.Items(), 0, "Display settings", {});
  UpdateColors();
  TimeScroller.SetSelLength(InitialSpan);
  // Until the file commands take dropped files, a drag over the frame shows that it takes none.
  DropFileTarget.SetDragTypes(DROPEFFECT_NONE);
}

TMEnvEditor::~TMEnvEditor() {
  // The view's events reach into the core; none may run while the members go.
  EnvVisual.OnPaint = nullptr;
  TimeScroller.OnChange = nullptr;
  TimeScroller.OnRelease = nullptr;
  // This handler hands out the pointer held by DisplayCache, so it is cleared before the cache is
  // reset below.
  TimeScroller.OnPaintKnob = nullptr;
  DropFileTarget.Unregister();
  DisplayCache.reset();
  SetUndoLevels(0);
}

void TMEnvEditor::PlaceControls() {
  constexpr TAnchors all = akLeft | akTop | akRight | akBottom;
  constexpr TAnchors bottomRow = akLeft | akRight | akBottom;
  // The buttons with these anchors are all placed at left 0, on top of each other. LayoutButtons
  // gives them their real positions, counted from the right edge.
  constexpr TAnchors buttonAnchors = akTop | akRight;
  // At the design height of 131 the panel starts at row 114 and the scroller at row 95. The map
  // panel, at row 99, overlaps the scroller, which works because Relayout shows at most one of the
  // two.
  const int panelTop = DesignHeight - PanelHeight;
  const int scrollerTop = panelTop - ScrollerHeightAtDesign;
  // clang-format off
  const TPlacement rows[] = {
      {&EnvVisual, this, 0, 0, DesignWidth, scrollerTop, all, alNone, ViewTag, "EnvVisual"},
      {&TimeScroller, this, 0, scrollerTop, DesignWidth, ScrollerHeightAtDesign, bottomRow, alNone, 0, "TimeScroller"},
      {&MapPanel, this, 0, panelTop - MapPanelHeight, DesignWidth, MapPanelHeight, bottomRow, alNone, 0, "MapPanel"},
      {&GlobalPanel, this, 0, panelTop, DesignWidth, PanelHeight, bottomRow, alNone, 0, "GlobalPanel"},
      {&MenuBtn, &GlobalPanel, MenuBtnLeft, ButtonTop, ButtonWidth, ButtonHeight, akLeft | akTop, alNone, 0, "MenuBtn", nullptr, "|Options"},
      {&EditVolSel, &GlobalPanel, SelectorLeft, ButtonTop + 2, SelectorCells * CellWidth, GlyphHeight, akLeft | akTop, alNone, 0, "EditVolSel"},
      {&ViewNoiseBtn, &GlobalPanel, 0, ButtonTop, ButtonWidth, ButtonHeight, buttonAnchors, alNone, 0, "ViewNoiseBtn", nullptr, "|View noise threshold mark"},
      {&ViewPointsBtn, &GlobalPanel, 0, ButtonTop, ButtonWidth, ButtonHeight, buttonAnchors, alNone, 0, "ViewPointsBtn", nullptr, "|View regions / markers / loop"},
      {&FreezeBtn, &GlobalPanel, 0, ButtonTop, ButtonWidth, ButtonHeight, buttonAnchors, alNone, 0, "FreezeBtn", nullptr, "|Freeze editing"},
      {&StepBtn, &GlobalPanel, 0, ButtonTop, ButtonWidth, ButtonHeight, buttonAnchors, alNone, 0, "StepBtn", nullptr, "|^^(hold shift for pulse mode)^Step editing"},
      {&SnapBtn, &GlobalPanel, 0, ButtonTop, ButtonWidth, ButtonHeight, buttonAnchors, alNone, 0, "SnapBtn", nullptr, "|Snap to grid"},
      {&SlideBtn, &GlobalPanel, 0, ButtonTop, ButtonWidth, ButtonHeight, buttonAnchors, alNone, 0, "SlideBtn", nullptr, "|Slide remaining points"},
  };
  // clang-format on
  Place(rows);

  EnvVisual.SetColor(ViewColor);
  EnvVisual.Font().SetName("Tahoma");
  EnvVisual.Font().SetHeight(ViewFontHeight);
  TimeScroller.SetOptions(nbSlideKnob | nbUpdateOnChange);
  TimeScroller.SetSmoothingTime(ScrollerSmoothing);
  TimeScroller.SetArrowsWidth(ScrollerArrows);
  TimeScroller.SetColor(ScrollerColor);
  TimeScroller.Font().SetStyle(fsBold);
  GlobalPanel.SetStyle(psFlat);
  GlobalPanel.SetColor(PanelColor);
  MenuBtn.PopupButton = mbLeft;
  MenuBtn.StayDown = false;
  // The events are wired only after this method, so setting these buttons down here does not run
  // SlideBtnClick.
  ViewPointsBtn.SetDown(true);
  SlideBtn.SetDown(true);
  ViewPointsBtn.SetPopupMenu(&WAVOptionsMenu);
  EditVolSel.SetNumCols(SelectorCells);
  EditVolSel.SetNumRows(1);
  for (const char* hint : SelectorHints) EditVolSel.Hints().Add(hint);
  // The values run from 0 to 4, one for each cell, in the order of SelectorHints.
  EditVolSel.Max = SelectorCells - 1;
  EditVolSel.Options = seCanSlide;
  EditVolSel.SetPopupMenu(&WAVOptionsMenu);
  // Hidden until Relayout finds a Kind above 1 with the map flag set.
  MapPanel.SetVisible(false);
}

void TMEnvEditor::LoadArtwork() {
  BtnsIL.Glyph().LoadFromResourceName("ENVBUTTONS");
  // The strip is one wide bitmap; the count divides it into glyphs that the buttons address by
  // index.
  BtnsIL.Glyph().SetILCount(GlyphCount);
  FlagsIL.Glyph().LoadFromResourceName("REGIONFLAGS");
  FlagsIL.Glyph().SetILCount(FlagCount);
  FlagsIL.Glyph().DrawMode = TDIBmpDrawMode::dmTransparent;

  const std::array<std::pair<TCustomQuickBtn*, int>, 7> buttons = {{{&MenuBtn, glMenu},
                                                                    {&ViewNoiseBtn, glNoise},
                                                                    {&ViewPointsBtn, glViewPoints},
                                                                    {&FreezeBtn, glFreeze},
                                                                    {&StepBtn, glStep},
                                                                    {&SnapBtn, glSnap},
                                                                    {&SlideBtn, glSlide}}};
  // The seven buttons share one image list and differ only in their index into it. The common down
  // offset works for all of them because both halves of the strip have the same order.
  for (const auto& [button, glyph] : buttons) {
    button->SetBmpList(&BtnsIL);
    button->SetILIndex(glyph);
    button->DownFrame = DownGlyphs;
    button->SetBorderStyle(bsNone);
    button->SetStyle(FS_Bitmap);
    button->SetTextAlign(ttaCenter);
    button->SetOptions(button->Options() | tbHasDownGlyph);
  }
  MapPanel.Glyph().Assign(&BtnsIL.Glyph());
  MapPanel.SetILIndex(MapStripGlyph);

  // The selector's two grids, cut from the cells' glyphs: unselected, then brightened as selected.
  TDIBmp& strip = BtnsIL.Glyph();
  // If the resource gave no image there is nothing to cut from, and the selector is left without a
  // glyph. The buttons are already configured by then.
  if (strip.Empty()) return;
  // Ten cells of 16 pixels make a bitmap 160 by 11: the left 80 columns hold the unselected cells,
  // the right 80 the selected ones.
  TDIBmp grid(2 * SelectorCells * CellWidth, GlyphHeight, 24, true);
  // The inset is (40 - 16) / 2 = 12, so the first cell is cut from columns 572 to 587 of the
  // strip, 14 glyphs in.
  const int inset = (GlyphWidth - CellWidth) / 2;
  for (int i = 0; i < SelectorCells; ++i) {
    const TRect cell{(FirstCellGlyph + i) * GlyphWidth + inset, 0,
                     (FirstCellGlyph + i) * GlyphWidth + inset + CellWidth, GlyphHeight};
    CopyDIBRect(strip, cell, grid, i * CellWidth, 0);
    // The second copy is still identical here; the brightening after the loop treats the whole
    // right half at once.
    CopyDIBRect(strip, cell, grid, (SelectorCells + i) * CellWidth, 0);
  }
  BrightenDIBRect(grid, TRect{SelectorCells * CellWidth, 0, 2 * SelectorCells * CellWidth, GlyphHeight},
                  SelectedBrighten);
  EditVolSel.SetGlyph(grid);
}

void TMEnvEditor::WireEvents() {
  EnvVisual.OnPaint = [this](TObject&) { EnvVisualPaint(); };
  EnvVisual.OnMouseDown = [this](TObject&, TMouseButton B, TShiftState S, int X, int Y) {
    EnvVisualMouseDown(B, S, X, Y);
  };
  EnvVisual.OnMouseMove = [this](TObject&, TShiftState S, int X, int Y) { EnvVisualMouseMove(S, X, Y); };
  EnvVisual.OnMouseUp = [this](TObject&, TMouseButton B, TShiftState S, int X, int Y) {
    EnvVisualMouseUp(B, S, X, Y);
  };
  TimeScroller.OnChange = [this](TObject&) { TimeScrollerChange(); };
  TimeScroller.OnRelease = [this](TObject&) { TimeScrollerRelease(); };
  TimeScroller.OnSetKnobWidth = [this](TObject&, int& W) { TimeScrollerSetKnobWidth(W); };
  // The cache pointer is read at each paint and not captured, so the handler passes null before
  // SampleAttached has made the cache and the current one afterwards.
  TimeScroller.OnPaintKnob = [this](TObject&, TCanvas& Canvas, const TRect& R, int DrawWhat, int State) {
    Painter.PaintScrollerKnob(*this, Canvas, R, DrawWhat, State, {DisplayCache.get(), &TimeScroller});
  };
  FreezeBtn.OnClick = [this](TObject&) { FreezeBtnClick(); };
  // One handler serves all three, as it reads back the state of every one of them whichever was
  // clicked.
  for (TQuickCheckBox* b : {&SlideBtn, &SnapBtn, &StepBtn})
    b->OnClick = [this](TObject&) { SlideBtnClick(); };
  EditVolSel.OnChange = [this](TObject&) { EditVolSelChange(); };
  PointMenu.OnPopup = [this](TObject&) { PointMenuPopup(); };
  PointMenu.OnOpenWindow = [this](TObject& Sender, TObject& Window) { PointMenuOpenWindow(Sender, Window); };
}

// ---- Window ----------------------------------------------------------------------------------------

void TMEnvEditor::CreateHandle() {
  // Registering a drop target needs an existing window, so the base creates the handle first.
  // DestroyHandle goes the other way round and unregisters while the window is still there.
  TFrame::CreateHandle();
  DropFileTarget.Register(*this);
}

void TMEnvEditor::DestroyHandle() {
  DropFileTarget.Unregister();
  TFrame::DestroyHandle();
}

// The view covers nearly all of the frame; what shows between the controls is black.
void TMEnvEditor::PaintWindow(HDC DC) {
  RECT r{0, 0, ClientWidth(), ClientHeight()};
  FillRect(DC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void TMEnvEditor::WndProc(TMessage& Message) {
  // A host may destroy its window with the frame still inside: the drop target goes with the window.
  if (Message.Msg == WM_DESTROY) DropFileTarget.Unregister();
  // A nonzero result tells Windows that the background is done, so nothing is erased before
  // PaintWindow fills it. Passing the message on could bring flicker.
  if (Message.Msg == WM_ERASEBKGND) {
    Message.Result = 1;
    return;
  }
  TFrame::WndProc(Message);
}

void TMEnvEditor::EnabledChanged() {
  TFrame::EnabledChanged();
  EnvVisual.Invalidate();
  if (Enabled()) return;
  // A menu of this frame left open would act on a frame that takes no input.
  TQuickPopupMenu* open = GetActivePopupMenu();
  // Only menus owned by this frame are closed; a menu opened elsewhere stays up, and a null active
  // menu matches none of the four.
  for (TQuickPopupMenu* own : {&PointMenu, &EnvOptionsMenu, &WAVOptionsMenu, &RegionMenu})
    if (open == own) CloseActivePopupMenu();
}

void TMEnvEditor::Resize() {
  TFrame::Resize();
  FrameResize();
}

// ---- Layout ----------------------------------------------------------------------------------------

void TMEnvEditor::Relayout() {
  // The cache must describe the bound sample before anything is laid out or repainted. The
  // comparison avoids setting the same sample again on each relayout.
  if (DisplayCache && Sample && DisplayCache->Sample() != Sample) DisplayCache->SetSample(Sample);
  MenuBtn.SetPopupMenu(Sample ? &WAVOptionsMenu : &EnvOptionsMenu);
  // This condition and the scroller's below test opposite ranges of Kind, so the two controls,
  // which share the same rows, are never shown together.
  MapPanel.SetVisible(Kind > 1 && ShowPanels && (PanelOptions & PanelMap));
  GlobalPanel.SetVisible(ShowPanels && (PanelOptions & PanelGlobal));
  // Pulls the left edge to 0 and keeps the right edge where it was: left 4 and width 399 become
  // left 0 and width 403. It precedes LayoutButtons, which measures the panel's client width.
  GlobalPanel.SetBounds(0, GlobalPanel.Top(), GlobalPanel.Left() + GlobalPanel.Width(), GlobalPanel.Height());
  LayoutButtons();
  UpdateTimeGrid();
  TimeScroller.SetVisible(Kind <= 1 && ShowPanels);
  if (Sample) {
    TimeScroller.SetOptions(TimeScroller.Options() | nbOnBackPaint | nbCanSelect);
    TimeScroller.SetPopupMenu(&WAVOptionsMenu);
    SnapBtn.SetPopupMenu(&WAVOptionsMenu);
  } else {
    TimeScroller.SetOptions((TimeScroller.Options() & ~nbOnBackPaint) | nbCanSelect);
    TimeScroller.SetPopupMenu(nullptr);
    SnapBtn.SetPopupMenu(nullptr);
    // Without the scroller the view reaches down to the first panel that shows.
    const int bottom = MapPanel.Visible()      ? MapPanel.Top()
                       : GlobalPanel.Visible() ? GlobalPanel.Top()
                                               : ClientHeight();
    // The height is kept at one row or more, even when the panels leave no room above them.
    EnvVisual.SetBounds(EnvVisual.Left(), 0, EnvVisual.Width(), std::max(bottom, 1));
  }
  // A relayout drops the span the user had zoomed to and goes back to the initial third.
  TimeScroller.SetSelLength(InitialSpan);
  InvalidateViews();
  UpdateScrollRange();
}

void TMEnvEditor::LayoutButtons() {
  SlideBtn.SetVisible(Envelope != nullptr);
  // The test on Kind comes first, so the axis is not consulted while Kind is negative.
  StepBtn.SetVisible(Kind >= 0 && Axes[TimeAxis].Snap);
  ViewPointsBtn.SetVisible(Sample != nullptr);
  ViewNoiseBtn.SetVisible(Sample != nullptr);
  // The width has to be settled before the loop, which subtracts it to find each button's left
  // edge.
  SnapBtn.SetWidth(SlideBtn.Visible() ? SnapWidthWithSlide : ButtonWidth);
  // Buttons are packed leftwards from the right edge, and hidden ones take no room. Starting from
  // x = 400 with all visible, the slide button lands at 371, the snap button, 35 wide, at 336 and
  // the step button at 307.
  int x = GlobalPanel.ClientWidth() - ButtonsMargin;
  for (TQuickCheckBox* b : {&SlideBtn, &SnapBtn, &StepBtn, &ViewPointsBtn, &ViewNoiseBtn, &FreezeBtn}) {
    if (!b->Visible()) continue;
    x -= b->ClientWidth();
    b->SetLeft(x);
  }
  EditVolSel.SetVisible(Sample != nullptr);
}

void TMEnvEditor::LayoutScroller() {
  // Without a sample Relayout sets the view's bounds itself, so this method must leave them alone.
  if (!Sample) return;
  const int panelTop = GlobalPanel.Top();
  // A tenth of the height above the panel, made odd by setting the lowest bit: 240 gives 24, then
  // 25. The upper limit of 31 is reached from 310 rows on.
  const int h = std::clamp((panelTop / 10) | 1, ScrollerMinHeight, ScrollerMaxHeight);
  // When placed above, the scroller starts one row outside the frame. With h = 11 it covers rows
  // -1 to 9 and the view begins at row 10, directly below it.
  const int scrollerTop = ViewScrollerAbove ? -1 : panelTop - h;
  const int viewTop = ViewScrollerAbove ? h - 1 : 0;
  TimeScroller.SetBounds(TimeScroller.Left(), scrollerTop, TimeScroller.Width(), h);
  // A frame too low for both controls leaves the view with height 0, not a negative one.
  EnvVisual.SetBounds(EnvVisual.Left(), viewTop, EnvVisual.Width(), std::max(panelTop - h, 0));
}

void TMEnvEditor::ApplyPanelColors(TColor Scroller, TColor Panel) {
  TimeScroller.SetColor(Scroller);
  GlobalPanel.SetColor(Panel);
}

void TMEnvEditor::BeginHideWindow() {
  // Calls nest, and only the outermost one acts on the window. The orv:: prefix is needed because
  // inside the class the plain name would find this method instead of the free function.
  if (HideDepth++ == 0 && HandleAllocated()) orv::BeginHideWindow(*this);
}

void TMEnvEditor::EndHideWindow() {
  // An end without a begin is ignored, so the depth cannot fall below zero and upset the next
  // pair.
  if (HideDepth == 0) return;
  if (--HideDepth == 0 && HandleAllocated()) orv::EndHideWindow(*this);
}

void TMEnvEditor::ShowEditedVolMap(int Value) { EditVolSel.SetValue(Value); }

// The first cell, the waveform, is passed on as -1, so the envelopes count from 0: panning is 0,
// volume 1, and so on up to 3.
void TMEnvEditor::EditVolSelChange() { SelectVolMap(EditVolSel.Value() - 1); }

// The cache and the gradient menu are made once: a sample attached again after a detach finds both.
void TMEnvEditor::SampleAttached() {
  if (DisplayCache) return;
  DisplayCache = std::make_unique<THQWAVScope>();
  DisplayCache->LevelRange = ViewLevelRange;
  // The cache has to exist by now, because building the menu ends in LoadGradient, which loads
  // into it.
  BuildGradientMenu();
}

void TMEnvEditor::SetSample(TWAVSample* Sample_) {
  // The base goes first because the cache is then given the member Sample, not the argument, and
  // so follows whatever the core holds.
  TMEnvEditorCore::SetSample(Sample_);
  if (DisplayCache) DisplayCache->SetSample(Sample);
}

// ---- Buttons ---------------------------------------------------------------------------------------

void TMEnvEditor::SetSnapOn(bool Value) { SnapBtn.SetDownEx(Value, true); }
void TMEnvEditor::SetViewPointsOn(bool Value) { ViewPointsBtn.SetDownEx(Value, true); }
void TMEnvEditor::SetSlideOn(bool Value) { SlideBtn.SetDownEx(Value, true); }

// The button's tooltip names the snapping in force, as its item in the Snap menu does.
void TMEnvEditor::ShowSnapKind(TSnapKind Value) {
  // The kind is used as an index into the Snap menu, so the menu's items must keep the order of
  // TSnapKind. Before the menu exists, or for a kind past its end, the old hint stays.
  if (SnapMenu && Value < SnapMenu->Count()) SnapBtn.SetHint("|" + SnapMenu->Items(Value).Caption());
}

void TMEnvEditor::SlideBtnClick() {
  SlidePoints = SlideBtn.Down();
  SnapOn = SnapBtn.Down();
  StepEditing = StepBtn.Down();
}

void TMEnvEditor::FreezeBtnClick() {
  // Freezing also hides the points and shows a cross cursor; releasing the button restores both.
  // The view is repainted because the points come or go.
  Frozen = FreezeBtn.Down();
  ShowPoints = !Frozen;
  EnvVisual.SetCursor(Frozen ? crCross : crDefault);
  EnvVisual.Invalidate();
}

// ---- Spectrum gradients ----------------------------------------------------------------------------

void TMEnvEditor::BuildGradientMenu() {
  // The folder name is appended without a separator, so DataFolder has to end in one.
  const std::string folder = DataFolder() + GradientFolderName;
  std::vector<std::string> names;
  const std::string exts[] = {".BMP"};
  // If the folder is unknown, unreadable or holds no bitmaps, the menu gets no gradient entries,
  // yet LoadGradient below still runs.
  if (!DataFolder().empty() && FindFiles(folder, exts, names, ffRelativeNames | ffNoExtension) &&
      !names.empty() && DisSetMenu) {
    TStringList list;
    for (const std::string& name : names) list.Add(name);
    AddQuickMenuItem(*DisSetMenu, DisSetMenu->Count(), "-Spectrum gradient", {});
    AddMenuItemsFromList(
        *DisSetMenu, list, 0,
        [this](TQuickMenuItem& item) {
          item.SetRadioItem(true);
          item.SetGroupIndex(GradientGroup);
          // Captions are file names without extension, the same form SpecGradient has, so
          // comparing the two finds the current choice.
          item.SetChecked(item.Caption() == SpecGradient);
        },
        [this](TObject& sender) {
          if (auto* item = dynamic_cast<TMenuItem*>(&sender)) GradientItemClick(*item);
        },
        0);
  }
  LoadGradient();
}

void TMEnvEditor::LoadGradient() {
  const std::string file = DataFolder() + GradientFolderName + "\\" + SpecGradient + ".bmp";
  // When the file is not there the cache keeps the gradient it has; the views are repainted in
  // either case.
  if (DisplayCache && !DataFolder().empty() && FileExists(file)) DisplayCache->LoadGradient(file);
  InvalidateViews();
}

void TMEnvEditor::GradientItemClick(TMenuItem& Item) {
  // The caption serves as the file name: an item called Fire makes LoadGradient look for Fire.bmp
  // in the gradient folder.
  SpecGradient = Item.Caption();
  LoadGradient();
  // Choosing a gradient also brings up the spectrum, where it can be seen. The gradient is loaded
  // before the switch.
  if (VisMode != vmSpectrum) SetVisMode(vmSpectrum);
}

}  // namespace orv
