// The editor frame: the window over the window-free core. It holds the view, the time scroller, the
// button row and the menus as members, lays them out for what is bound (a sample with its envelopes
// over the audio, or a map alone), turns the scroller's moves into scrolling and zooming, and does
// all direct editing with the mouse: selecting, scrolling and shifting in the waveform, moving region
// edges, and adding, moving, bending, drawing and deleting envelope points.
//
// User-interface thread only. Every change of what playback reads lies between the core's
// `DoBeginUpdate` and `DoEndUpdate`, closed on every way out.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "editor/frame/env_editor_core.h"
#include "editor/frame/view_painter_win.h"
#include "editor/frame/vis_layout.h"
#include "platform/forms/drop_source.h"
#include "platform/forms/drop_target.h"
#include "platform/forms/frame.h"
#include "ui/controls/labels.h"
#include "ui/controls/panels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/scroller.h"
#include "ui/controls/selectors.h"
#include "ui/graphics/dibmp.h"
#include "ui/menus/quick_menu.h"
#include "ui/scopes/wav_scope.h"

namespace orv {

// The screen cursors of the envelope points, loaded from the library's resources.
inline constexpr TCursor crAddPoint = 100;
inline constexpr TCursor crGrabPoint = 101;
inline constexpr TCursor crMoveTension = 102;
// Installs the three point cursors in the screen's cursor table; runs once at start-up.
void LoadPointCursors();

// The view: a paint box whose client rectangle reaches one row beyond it at the top and the bottom, so
// that curves at the extremes are drawn whole.
class TEnvVisualBox : public TQuickPaintBox {
 protected:
  void CalcClientRect() override;
};

// What `HoverPart` says is dragged.
inline constexpr int HoverPartPoint = 0;
inline constexpr int HoverPartTension = 1;
inline constexpr int HoverPartStep = 2;

class TFavOpenDialog;

class TMEnvEditor : public TFrame, public TMEnvEditorCore {
 public:
  TMEnvEditor();
  ~TMEnvEditor() override;

  // ---- Child controls -------------------------------------------------------------------------
  TEnvVisualBox EnvVisual;
  TQuickScroller TimeScroller;
  TQuickBmpList MapPanel;
  TQuickPanel GlobalPanel;
  TQuickBtn MenuBtn;
  TQuickCheckBox ViewNoiseBtn;
  TSelector EditVolSel;
  TQuickCheckBox ViewPointsBtn;
  TQuickCheckBox FreezeBtn;
  TQuickCheckBox StepBtn;
  TQuickCheckBox SnapBtn;
  TQuickCheckBox SlideBtn;
  TQuickPopupMenu PointMenu;
  TQuickPopupMenu EnvOptionsMenu;
  TQuickPopupMenu WAVOptionsMenu;
  TQuickPopupMenu RegionMenu;
  TDIBmpList FlagsIL;
  TDIBmpList BtnsIL;
  TDropFileTarget DropFileTarget;

  // The display settings submenu of the sample menu, which ends with the spectrum gradients.
  TQuickMenuItem* DisSetMenu = nullptr;
  // The items of the point menu. The curve items carry the curve type as Tag, the arpeggiator
  // items the break.
  struct TPointMenuItems {
    TQuickMenuItem* Caption = nullptr;
    TQuickMenuItem* Delete = nullptr;
    TQuickMenuItem* CurveLine = nullptr;
    TQuickMenuItem* MarkerLine = nullptr;
    TQuickMenuItem* Markers[3] = {};  // by Tag: decay, loop start, loop end
    TQuickMenuItem* ArpLine = nullptr;
    TQuickMenuItem* Arp = nullptr;
  };
  TPointMenuItems PointItems;
  TQuickMenuItem* PtCurve0Menu = nullptr;
  TQuickMenuItem* PtCurve1Menu = nullptr;
  TQuickMenuItem* PtCurve2Menu = nullptr;
  TQuickMenuItem* PtCurve3Menu = nullptr;
  TQuickMenuItem* PtArpNoneMenu = nullptr;
  TQuickMenuItem* PtArpPrevMenu = nullptr;
  TQuickMenuItem* PtArpSusMenu = nullptr;
  TQuickMenuItem* PtArpNextMenu = nullptr;

  // ---- Binding ----------------------------------------------------------------------------------
  // As the core's, and the display cache follows: a detached sample may be freed at once.
  void AttachSample(TWAVSample* Sample_) { SetSample(Sample_); }
  void SetSample(TWAVSample* Sample_);

  // ---- Buttons --------------------------------------------------------------------------------
  void SetSnapOn(bool Value);
  void SetViewPointsOn(bool Value);
  void SetSlideOn(bool Value);
  void SlideBtnClick();
  void FreezeBtnClick();
  void CancelVolMapMenuClick() { CancelVolMaps(); }
  // The selector chose the waveform (0) or one of the envelopes over it.
  void EditVolSelChange();

  // ---- Spectrum gradients ---------------------------------------------------------------------
  void BuildGradientMenu();
  void LoadGradient();
  void GradientItemClick(TMenuItem& Item);
  THQWAVScope* GetDisplayCache() const { return DisplayCache.get(); }
  // The view's device context while `OnPaintGrid` runs, for the owner to draw the background into.
  HDC ViewDC = nullptr;
  const std::string& GetSpecGradient() const { return SpecGradient; }

  // ---- The view -------------------------------------------------------------------------------
  void EnvVisualPaint();
  void EnvVisualMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void EnvVisualMouseMove(TShiftState Shift, int X, int Y);
  void EnvVisualMouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  void HitTestPoints(TPoint& P);
  void HitTestRegions(TPoint& P);
  // Where the edited envelope's points and handles lie on screen now; the paint keeps it.
  void LayoutVisPoints();
  const TMEnvVisPoints& GetVisPoints() const { return VisPoints; }
  TWAVVisRegions& GetVisRegions() { return VisRegions; }

  // ---- The point menu -------------------------------------------------------------------------
  void PointMenuPopup();
  void PtDeleteMenuClick();
  // Every curve item's click: the point takes the Sender's Tag as its curve type.
  void PtCurve0MenuClick(TMenuItem& Sender);
  // Every arpeggiator item's click: the point takes the Sender's Tag as its break.
  void PtArpNextMenuClick(TMenuItem& Sender);
  void PtSusMenuClick(int Marker);
  // Gives the point menu's window the frame's colours.
  void PointMenuOpenWindow(TObject& Sender, TObject& Window);

  // ---- The sample menu ------------------------------------------------------------------------
  // The editor's commands live in the layer above the frame. An owner that offers them calls
  // `BuildCommandMenus` once after construction: it fills `WAVOptionsMenu`, `RegionMenu` and
  // `EnvOptionsMenu`. Until then the pointers below are null.
  void BuildCommandMenus();
  // The submenus of `WAVOptionsMenu`; an owner narrows the menu to one of them.
  TQuickMenuItem* FileMenu = nullptr;
  TQuickMenuItem* FormatMenu = nullptr;
  TQuickMenuItem* EditMenu = nullptr;
  TQuickMenuItem* ToolsMenu = nullptr;
  TQuickMenuItem* RegionsMenu = nullptr;
  TQuickMenuItem* ViewMenu = nullptr;
  TQuickMenuItem* SnapMenu = nullptr;
  TQuickMenuItem* SelectMenu = nullptr;
  TQuickMenuItem* ZoomMenu = nullptr;
  // Items that the menu's pop-up handler and the owner's buttons reach across submenus.
  TQuickMenuItem* LastFilesMenu = nullptr;
  TQuickMenuItem* NewMenu = nullptr;
  TQuickMenuItem* LoadSampleMenu = nullptr;
  TQuickMenuItem* SaveSampleMenu = nullptr;
  TQuickMenuItem* SaveRegionsMenu = nullptr;
  TQuickMenuItem* WAVPropMenu = nullptr;
  TQuickMenuItem* WAV16IMenu = nullptr;
  TQuickMenuItem* WAV32FMenu = nullptr;
  TQuickMenuItem* WAVMonoMenu = nullptr;
  TQuickMenuItem* WAVStereoMenu = nullptr;
  TQuickMenuItem* UndoMenu = nullptr;
  TQuickMenuItem* UndoBackMenu = nullptr;
  TQuickMenuItem* UndoHistMenu = nullptr;
  TQuickMenuItem* NoAudioUndoMenu = nullptr;
  TQuickMenuItem* WCopyMenu = nullptr;
  TQuickMenuItem* WDelMenu = nullptr;
  TQuickMenuItem* WPasteMenu = nullptr;
  TQuickMenuItem* WRPasteMenu = nullptr;
  TQuickMenuItem* WMPasteMenu = nullptr;
  TQuickMenuItem* WSPasteMenu = nullptr;
  TQuickMenuItem* WTrimMenu = nullptr;
  TQuickMenuItem* DelAfterLoopMenu = nullptr;
  TQuickMenuItem* MixVolMapMenu = nullptr;
  TQuickMenuItem* CancelVolMapMenu = nullptr;
  TQuickMenuItem* VolMapAddPointsMenu = nullptr;
  TQuickMenuItem* VolMapAddPointsRMenu = nullptr;
  TQuickMenuItem* VolMapFlipMenu = nullptr;
  TQuickMenuItem* NormalizeMenu = nullptr;
  TQuickMenuItem* SwapChanMenu = nullptr;
  TQuickMenuItem* LeftToMonoMenu = nullptr;
  TQuickMenuItem* RightToMonoMenu = nullptr;
  TQuickMenuItem* MonoIfMonoMenu = nullptr;
  TQuickMenuItem* GateNoiseMenu = nullptr;
  TQuickMenuItem* TrimNoiseMenu = nullptr;
  TQuickMenuItem* FadeInMenu = nullptr;
  TQuickMenuItem* FadeOutMenu = nullptr;
  TQuickMenuItem* DeclickInMenu = nullptr;
  TQuickMenuItem* DeclickOutMenu = nullptr;
  TQuickMenuItem* AutoMediumMenu = nullptr;
  TQuickMenuItem* LoopToolMenu = nullptr;
  TQuickMenuItem* BlurMenu = nullptr;
  TQuickMenuItem* StretchMenu = nullptr;
  TQuickMenuItem* ReverbMenu = nullptr;
  TQuickMenuItem* EqualizeMenu = nullptr;
  TQuickMenuItem* RunScriptMenu = nullptr;
  TQuickMenuItem* DelRegionsMenu = nullptr;
  TQuickMenuItem* RenameRegionsMenu = nullptr;
  TQuickMenuItem* SelPrevRegionMenu = nullptr;
  TQuickMenuItem* SelNextRegionMenu = nullptr;
  TQuickMenuItem* ViewGradientMenu = nullptr;

  // ---- Settings, folders and recent files (editor/commands/settings_win.cpp) ------------------
  // The view switches, snapping, spectrum options, button states, gradient and recent files under
  // `PlugRegKey`'s "Environment" and "MRU"; nothing while the key is empty. Loading tells the owner
  // that the view changed.
  void LoadSaveSettings(bool Save);
  // The items after `LastFilesMenu`, one per recent file, newest first.
  void UpdateRecentFiles();
  // The File submenu opens.
  void FileMenuClick(TMenuItem& Sender);
  void RecentFileClick(TMenuItem& Sender);
  // After every attempt to load a sample file, loaded or not: it becomes the newest recent file.
  void AddRecentFile(const std::string& FileName);

  // ---- Envelope states (editor/commands/envelope_states_win.cpp) -------------------------------
  // The envelope options menu: state files, the state clipboard, flipping, smoothing and analysis.
  void BuildEnvOptionsMenu();
  TQuickMenuItem* OpenMenu = nullptr;
  TQuickMenuItem* SaveMenu = nullptr;
  TQuickMenuItem* CopyMenu = nullptr;
  TQuickMenuItem* PasteMenu = nullptr;
  TQuickMenuItem* FlipMenu = nullptr;
  TQuickMenuItem* SmoothUpMenu = nullptr;
  TQuickMenuItem* AnalyzeMenu = nullptr;
  TQuickMenuItem* N13 = nullptr;
  void OpenMenuClick(TMenuItem& Sender);
  void SaveMenuClick(TMenuItem& Sender);
  void CopyMenuClick(TMenuItem& Sender);
  void PasteMenuClick(TMenuItem& Sender);
  void FlipMenuClick(TMenuItem& Sender);
  void SmoothUpMenuClick(TMenuItem& Sender);
  void AnalyzeMenuClick(TMenuItem& Sender);
  // Paste only for a state of the edited envelope's kind; the undo items move into this menu.
  void EnvOptionsMenuPopup();
  // Runs the open or save dialog of state files. While the open dialog runs, every .fnv file selected
  // shows at once; cancelling puts the envelope back as it was.
  void LoadSaveStateFile(bool Save);
  void PreviewStateFile(TFavOpenDialog& Dialog);
  // Rebuilds the edited envelope from the loudness of a chosen WAV file.
  void AnalyzeAudioFile();
  // False when the file could not be read or holds no frames; the envelope is then unchanged.
  bool AnalyzeFile(const std::string& FileName);

  // ---- Sample files (editor/commands/sample_files_win.cpp) -------------------------------------
  // Also takes dropped files and lets the sample be dragged out.
  void BuildFileMenu(TMenuItem& Menu);
  // 0 for ".WAV", 1 for ".REX", ".RX2" and ".RCY", 2 for ".MP3", -1 for any other upper-case
  // extension.
  static int SampleFileType(std::string_view Ext);
  // Loads a sample file into the attached sample as one undoable step; a failed load leaves it empty.
  void LoadSampleFile(const std::string& FileName);
  void NewMenuClick(TMenuItem& Sender);
  void LoadSampleMenuClick(TMenuItem& Sender);
  void SaveSampleMenuClick(TMenuItem& Sender);
  void SaveRegionsMenuClick(TMenuItem& Sender);
  // The save dialog with file type 1 (plain) or 2 (compressed) chosen, then the writing.
  void SaveSampleAs(int FilterIndex);
  // Every region and marker as a WAV file of its own, named after the chosen file and the region.
  void ExportRegions();
  void DropFileTargetGetDropEffect(TObject& Sender, TShiftState Shift, TPoint Point, DWORD& Effect);
  void DropFileTargetDrop(TObject& Sender, TShiftState Shift, TPoint Point, DWORD& Effect);
  // Drags the selection, or the whole sample, out as a file written into Folder (made when missing)
  // at the moment a target takes it.
  void StartDragOut(const std::string& Folder);
  void DragWAVDrop(TObject& Sender, DWORD Effect);
  // The picture under the pointer while the sample is dragged out: frames First..Last, drawn as the
  // view draws them, in a frame of the waveform colour tinted as the selection (Selected) or neutral.
  static constexpr int DragImageWidth = 69;
  static constexpr int DragImageHeight = 33;
  void PaintDragImage(TDIB& Image, int First, int Last, bool Selected);
  const std::string& GetDragFileName() const { return DragFileName; }
  TDropFileSource DragWAV;
  // Set by `DragWAVDrop` when the file could not be written; told once the drag is over.
  bool DragWriteFailed = false;

  // ---- Format and edit commands (editor/commands/edit_commands_win.cpp) ------------------------
  void BuildFormatMenu(TMenuItem& Menu);
  void BuildEditMenu(TMenuItem& Menu);
  // Enables and checks the items of "Format" and "Edit" for the sample, the clipboard and the
  // history as they are now. Each of the two submenus runs it when it opens; the sample menu's
  // pop-up and the shortcut handling may run it too. Every command still checks its own
  // precondition, since a shortcut or a button may reach it with stale states.
  void UpdateEditMenus();
  // The undo items' captions and states and the history's entries, as part of `UpdateEditMenus`.
  void UpdateUndoMenu();
  // The edit commands by the Tag of their item: cut, copy, paste insert, replace and mix, trim,
  // insert silence, delete part after loop, delete, clear and generate noise.
  void WDelMenuClick(TMenuItem& Sender);
  // The clicked item of "16Bit int", "32Bit float", "Mono" and "Stereo" chooses its half of the
  // format; the other half stays the sample's.
  void WAV16IMenuClick(TMenuItem& Sender);
  void DelRegionsMenuClick(TMenuItem& Sender);
  void UndoMenuClick(TMenuItem& Sender);
  void UndoBackMenuClick(TMenuItem& Sender);
  // Fills the "Undo history" submenu as it opens.
  void UndoHistMenuClick(TMenuItem& Sender);
  void UndoHistItemClick(TMenuItem& Sender);
  void NoAudioUndoMenuClick(TMenuItem& Sender);
  TQuickMenuItem* WCutMenu = nullptr;
  TQuickMenuItem* WSilenceMenu = nullptr;
  TQuickMenuItem* WClearMenu = nullptr;

  // ---- Processes and slicing (editor/commands/processes_win.cpp) -------------------------------
  void BuildToolsMenu(TMenuItem& Menu);
  // The one-click processes of the selection, or of the whole sample, by the item's Tag.
  void NormalizeMenuClick(TMenuItem& Sender);
  void NormalizeRegionsMenuClick(TMenuItem& Sender);
  void GetNoiseThresMenuClick(TMenuItem& Sender);
  // Cuts the sample into slices at its transients, with the sensitivity of the item's Tag.
  void AutoRoughMenuClick(TMenuItem& Sender);
  // The part before (Tag 0) or after (Tag 1) the selection.
  void SelLeftMenuClick(TMenuItem& Sender);
  // The region before (Tag -1) or after (Tag 1) the selected one, wrapping at both ends.
  void SelPrevRegionMenuClick(TMenuItem& Sender);
  // The envelope items of the Tools menu.
  void MixVolMapMenuClick(TMenuItem& Sender);
  void CancelVolMapMenuClick(TMenuItem& Sender);
  void VolMapAddPointsMenuClick(TMenuItem& Sender);
  void VolMapAddPointsRMenuClick(TMenuItem& Sender);
  void ViewNoiseBtnClick();
  // Shows or hides the noise threshold over the waveform; the button follows.
  void SetViewNoise(bool Show);
  bool GetViewNoise() const { return ViewNoise; }
  TQuickMenuItem* WGenNoiseMenu = nullptr;
  TQuickMenuItem* RemoveDCMenu = nullptr;
  TQuickMenuItem* ReverseMenu = nullptr;
  TQuickMenuItem* InvertMenu = nullptr;
  TQuickMenuItem* GateNoiseSliceMenu = nullptr;
  TQuickMenuItem* GetNoiseThresMenu = nullptr;
  TQuickMenuItem* AutoRoughMenu = nullptr;
  TQuickMenuItem* AutoSharpMenu = nullptr;
  TQuickMenuItem* NormalizeRegionsMenu = nullptr;
  TQuickMenuItem* AmpMenu = nullptr;
  TQuickMenuItem* SpecMatchMenu = nullptr;

  // ---- Regions, markers and view menus (editor/commands/view_menus_win.cpp) --------------------
  void BuildRegionsMenu(TMenuItem& Menu);
  void BuildViewMenu(TMenuItem& Menu);
  void BuildSnapMenu(TMenuItem& Menu);
  void BuildSelectMenu(TMenuItem& Menu);
  void BuildZoomMenu(TMenuItem& Menu);
  void BuildRegionMenu();
  // Enables and checks the items of the whole sample menu for the state now, and narrows the menu to
  // the submenu of the control that opened it.
  void WAVOptionsMenuPopup();
  // The states alone, as the menu's pop-up sets them.
  void UpdateSampleMenuStates();
  // The owner's keys: the whole sample menu's states are refreshed, the submenus on the way to the
  // item open as a click would open them, and the item runs (hidden ones that take their shortcut
  // too). False without a sample, and when no enabled item has that shortcut.
  bool HandleMenuShortCut(TShortCut Key);
  // Adds a region, marker or loop (`EntryKind`) over the selection or the view; with Toggle an equal
  // entry at the same place is removed instead, or turned into the asked kind.
  void AddRegion(int EntryKind, bool AskName, bool Toggle);
  // Keeps a moving time, such as the play position, in view.
  void ScrollToTime(bool Center, double Time);
  void FrameMouseWheel(TObject& Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled);
  // The snap button's hint names the kind (its body is the frame's, beside the buttons).
  void ShowSnapKind(TSnapKind Value) override;
  void ViewPointsBtnClick();
  // The submenus open (their clicks).
  void RegionsMenuClick(TMenuItem& Sender);
  void SnapMenuClick(TMenuItem& Sender);
  // The items' handlers.
  void AddRgnMenuClick(TMenuItem& Sender);
  void RenameRegionsMenuClick(TMenuItem& Sender);
  void ViewSpecMenuClick(TMenuItem& Sender);
  void N16bands1Click(TMenuItem& Sender);
  void ViewScrollerAboveMenuClick(TMenuItem& Sender);
  void ViewGradientMenuClick(TMenuItem& Sender);
  void SnapZCMenuClick(TMenuItem& Sender);
  void DeselMenuClick(TMenuItem& Sender);
  void SelZoomMenuClick(TMenuItem& Sender);
  void ZoomOutFullMenuClick(TMenuItem& Sender);
  void RegionMenuPopup();
  void RegionMenuOpenWindow(TObject& Window);
  void RgnDelMenuClick(TMenuItem& Sender);
  void RgnSetNameMenuClick(TMenuItem& Sender);
  void RgnChangeMenuClick(TMenuItem& Sender);
  void LoopNMenuClick(TMenuItem& Sender);
  void RgnSelMenuClick(TMenuItem& Sender);
  void RgnZoomMenuClick(TMenuItem& Sender);
  // The items that the pop-up handlers enable and check.
  TQuickMenuItem* AddRgnMenu = nullptr;
  TQuickMenuItem* AddMarkerMenu = nullptr;
  TQuickMenuItem* AddLoopMenu = nullptr;
  TQuickMenuItem* ViewSpecMenu = nullptr;
  TQuickMenuItem* ViewLoopMenu = nullptr;
  TQuickMenuItem* ViewRegionsMenu = nullptr;
  TQuickMenuItem* ViewTimeSMenu = nullptr;
  TQuickMenuItem* ViewScrollerAboveMenu = nullptr;
  TQuickMenuItem* SpecHQMenu = nullptr;
  TQuickMenuItem* SpecNatViewMenu = nullptr;
  TQuickMenuItem* DeselMenu = nullptr;
  TQuickMenuItem* SelLeftMenu = nullptr;
  TQuickMenuItem* SelRightMenu = nullptr;
  TQuickMenuItem* SelZoomMenu = nullptr;
  TQuickMenuItem* ZoomInMenu = nullptr;
  TQuickMenuItem* ZoomOutMenu = nullptr;
  TQuickMenuItem* ZoomOutFullMenu = nullptr;
  TQuickMenuItem* ZoomSelMenu = nullptr;
  TQuickMenuItem* ZoomLSelMenu = nullptr;
  TQuickMenuItem* ZoomRSelMenu = nullptr;
  TQuickMenuItem* SnapGridMenu = nullptr;
  TQuickMenuItem* SnapMarkersMenu = nullptr;
  TQuickMenuItem* SnapSamplesMenu = nullptr;
  TQuickMenuItem* SnapZCMenu = nullptr;
  TQuickMenuItem* SnapPeriodMenu = nullptr;
  TQuickMenuItem* RgnSepMenu = nullptr;
  TQuickMenuItem* RgnDelMenu = nullptr;
  TQuickMenuItem* RgnSetNameMenu = nullptr;
  TQuickMenuItem* RgnSetHintMenu = nullptr;
  TQuickMenuItem* RgnChangeMenu = nullptr;
  TQuickMenuItem* LoopTypeMenu = nullptr;
  TQuickMenuItem* RgnSelMenu = nullptr;
  TQuickMenuItem* RgnZoomMenu = nullptr;
  TQuickMenuItem* LoopNMenu = nullptr;
  TQuickMenuItem* LoopPPMenu = nullptr;

  // ---- Tool dialogs (editor/tools) ------------------------------------------------------------
  // Sets the handlers of the tool items of "Tools", "Format" and "Edit"; the owner calls it once
  // after `BuildCommandMenus`.
  void BuildToolLaunchers();
  // Each opens its tool when the sample meets the tool's precondition, runs it modally and applies it
  // when accepted, in one undo step.
  void WAVPropMenuClick(TMenuItem& Sender);
  void EditSampleProperties();
  void LoopToolMenuClick(TMenuItem& Sender);
  void BlurMenuClick(TMenuItem& Sender);
  void AmpMenuClick(TMenuItem& Sender);
  // The mode from the item's Tag: 0 stretch, 1 paste stretch.
  void StretchMenuClick(TMenuItem& Sender);
  void ReverbMenuClick(TMenuItem& Sender);
  void EqualizeMenuClick(TMenuItem& Sender);
  void SpecMatchMenuClick(TMenuItem& Sender);
  void RunScriptMenuClick(TMenuItem& Sender);
  // Tells the user why a tool left the sample as it was.
  void ReportToolFailure(std::string_view Msg) { ShowError(Msg); }
  float GetProjectTempo() const { return ProjectTempo; }

  // ---- The scroller ---------------------------------------------------------------------------
  void TimeScrollerSetKnobWidth(int& KnobWidth) const;

  int TimeToScrollerX(double Time) const override;
  // What a drag in the view holds; for the owner and its tests.
  int GetDragMode() const { return DragMode; }
  bool GetMouseIsDown() const { return MouseIsDown; }
  int GetHoverPoint() const { return HoverPoint; }
  int GetHoverPart() const { return HoverPart; }
  int GetHoverRegion() const { return HoverRegion; }
  bool GetScrolling() const { return Scrolling; }
  int GetKind() const { return Kind; }
  bool GetMapMode() const { return MapMode; }
  float GetLastTension() const { return LastTension; }
  void SetViewScrollerAbove(bool Value) { ViewScrollerAbove = Value; }
  void SetScrollerMinHeight(int Value) { ScrollerMinHeight = Value; }

 protected:
  void CreateHandle() override;
  void DestroyHandle() override;
  void PaintWindow(HDC DC) override;
  void WndProc(TMessage& Message) override;
  void EnabledChanged() override;
  void Resize() override;

  // ---- The core's hooks -----------------------------------------------------------------------
  int ViewWidth() const override { return EnvVisual.Width(); }
  int ViewHeight() const override { return EnvVisual.Height(); }
  void InvalidateViewPixels() override;
  void InvalidateViewArea(const TRect& R) override;
  void InvalidateScrollerArea(const TRect& R) override;
  void ScrollViewPixels(int DX) override;
  void LayoutScroller() override;
  void Relayout() override;
  void LayoutButtons() override;
  void BeginHideWindow() override;
  void EndHideWindow() override;
  void ShowEditedVolMap(int Value) override;
  void SampleAttached() override;
  void ApplyPanelColors(TColor Scroller, TColor Panel) override;
  int ScrollerHeight() const override { return TimeScroller.Height(); }
  TScrollerState ScrollerState() const override;
  double ScrollerShownPosition() const override;
  void SetScrollerSelection(double Start, double End) override;
  void SetScrollerRange(double Min, double Max, double MoveMax, double SelMin) override;
  void SetScrollerSteps(double LineSize, double PageSize) override;
  void StopScrollerSmoothing() override { TimeScroller.StopSmoothing(); }
  void UpdateSpectrumRows() override;
  bool ScrollerHasMouse() const override;

 private:
  void PlaceControls();
  void LoadArtwork();
  void BuildPointMenu();
  void WireEvents();
  void SetViewCursor(TCursor Cursor);
  void PopupAtView(TQuickPopupMenu& Menu, TPoint ClientPoint);
  // Mouse handling by what is edited.
  void WaveMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  void WaveMouseMove(TShiftState Shift, int X, int Y);
  void EnvMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  // The steps of a press on an envelope: drawing steps, a press on a point or its tension handle, and
  // a right click that adds a point. The last two answer false when the press ends there, at a menu
  // or a refused undo item.
  void BeginStepDrawing(TMouseButton Button, TShiftState Shift, int X, int Y);
  bool PressPoint(TMouseButton Button, bool Alt);
  bool AddPointAt(TShiftState Shift, int X, int Y);
  void EnvMouseMove(TShiftState Shift, int X, int Y);
  void MoveRegionEdge(TShiftState Shift, int X);
  void DragPoint(TShiftState Shift, int X, int Y);
  void DragTension(TShiftState Shift);
  void DrawSteps(TShiftState Shift, int X, int Y);
  void ShowRegionHint(int Index);
  void ShowPositionHint(TShiftState Shift, int X, int Y);

  std::unique_ptr<THQWAVScope> DisplayCache;
  // Draws the view and the scroller's overview, and keeps where the last paint put points and
  // region handles, which the hit tests then read.
  TEditorViewPainter Painter;
  TMEnvVisPoints VisPoints;
  TWAVVisRegions VisRegions;
  // Step editing: the value drawn at the last column (`DragStartX`).
  float StepLastValue = 0;
  // The button that started the envelope drag in progress.
  TMouseButton DragButton = mbLeft;
  bool PointerCaptured = false;
  int HideDepth = 0;
};

}  // namespace orv
