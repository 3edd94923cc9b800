// The window-free core of the editor frame: its plain state, events and update bracket, the time
// axis with its grid, snapping and value texts, the view range, zoom arithmetic, selection and play
// cursors, the four envelopes over the attached sample with their mixdown, and the undo ring. The
// frame's window class derives from it and overrides the protected hooks through which the core asks
// for its controls (the view's size, repainting, the scroller, the layout, messages); their defaults
// keep plain values, so that everything here runs without a window.
//
// User-interface thread only. The owner hears of every change of what playback reads through
// `OnBeginUpdate` and `OnEndUpdate` and holds its playback lock between them; the bracket closes on
// every path. Operations that change the sample raise `EOutOfMemory` as the sample does, after
// closing their bracket; the window layer catches and reports.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/envelope/envelope.h"
#include "audio/sample/wav_sample.h"
#include "editor/frame/undo_item.h"
#include "editor/frame/vol_map.h"
#include "platform/os/geometry.h"

namespace orv {

// What an edit changed: a set stored in 16 bits.
using TMEUpdate = std::uint16_t;
inline constexpr TMEUpdate MEUpdate_None = 0;
inline constexpr TMEUpdate MEUpdate_Points = 0x1;
inline constexpr TMEUpdate MEUpdate_TempoBased = 0x2;
inline constexpr TMEUpdate MEUpdate_Global = 0x4;
inline constexpr TMEUpdate MEUpdate_Enable = 0x8;
inline constexpr TMEUpdate MEUpdate_ADSR = 0x10;
inline constexpr TMEUpdate MEUpdate_LFOParam = 0x20;
inline constexpr TMEUpdate MEUpdate_Waveform = 0x40;
inline constexpr TMEUpdate MEUpdate_Format = 0x80;
inline constexpr TMEUpdate MEUpdate_Selection = 0x100;
inline constexpr TMEUpdate MEUpdate_Region = 0x200;
inline constexpr TMEUpdate MEUpdate_NoiseThres = 0x400;
// A change of everything: every member but MEUpdate_ADSR.
inline constexpr TMEUpdate MEUpdate_All = 2031;

// Commands to the owner through `OnDispatcher`.
inline constexpr int MEDispatch_Play = 0;
inline constexpr int MEDispatch_Loop = 1;
inline constexpr int MEDispatch_NoAutoScroll = 2;
inline constexpr int MEDispatch_StopRecording = 3;
inline constexpr int MEDispatch_ViewChanged = 4;

// The keys and buttons held with a mouse or key event; the values of the window layer's shift states.
using TShiftState = std::uint16_t;
inline constexpr TShiftState ShiftKeyAlt = 0x02;  // holds snapping off

// Axis kinds and the two axes.
inline constexpr int AxisKindValue = 0;
inline constexpr int AxisKindTime = 1;
inline constexpr int AxisKindNoGrid = 2;
inline constexpr int TimeAxis = 0;
inline constexpr int ValueAxis = 1;

// How an axis formats its values.
enum TValueFormat : int {
  vfPercent = 0,
  vfNumber = 1,
  vfTime = 2,
  vfNote = 3,
  vfFrame = 4,
  vfLevel = 5,
  vfDoubleLevel = 6,
  vfFrequency = 7,
  vfPan = 8,
};

struct TMEAxis {
  int Kind = AxisKindValue;
  int Format = vfPercent;
  int BarDiv = 0;   // grid steps per bar, 0 none
  int BeatDiv = 0;  // grid steps per beat
  double Step = 0;  // the current grid step
  double BarStep = 0;
  double BeatStep = 0;
  double DefaultStep = 0;  // the finest step
  bool Active = false;     // the grid steps are recomputed on zoom
  bool Snap = false;       // positions on this axis may snap
};

enum TSnapKind : int { skGrid = 0, skMarkers = 1, skSamples = 2, skZeroCross = 3, skPeriod = 4 };

inline constexpr int vmWaveform = 0;
inline constexpr int vmSpectrum = 1;

// What is edited (`Kind`).
inline constexpr int KindWaveform = -1;
inline constexpr int KindMap = 2;

// The frame's drawing colours.
inline constexpr int ColorCount = 12;
using TEditorColors = std::array<TColor, ColorCount>;

// The range and span of the time scroller as the core sees them.
struct TScrollerState {
  double Min = 0;
  double Max = 100;
  double MoveMin = 0;
  double MoveMax = 100;
  double SelMin = 0;
  double Position = 0;
  double SelLength = 0;
  double LineSize = 1;
  double PageSize = 10;
};

class TMEnvEditorCore;

// The owner's update bracket as a scope: `DoBeginUpdate` at the start and exactly one `DoEndUpdate`
// on every way out, exceptions included. What changed is added on the way; `End` closes early.
class TUpdateScope {
 public:
  TUpdateScope(TMEnvEditorCore& Editor, bool Critical, TMEUpdate ID = MEUpdate_None, bool Refresh = false);
  TUpdateScope(const TUpdateScope&) = delete;
  TUpdateScope& operator=(const TUpdateScope&) = delete;
  ~TUpdateScope();

  void Add(TMEUpdate ID) { ID_ |= ID; }
  void SetRefresh(bool Refresh) { Refresh_ = Refresh; }
  // Closes the bracket now with these changes; the scope's end then does nothing.
  void End(TMEUpdate ID, bool Refresh);
  void End() { End(ID_, Refresh_); }
  bool Open() const { return Open_; }

 private:
  TMEnvEditorCore& Editor_;
  TMEUpdate ID_;
  bool Refresh_;
  bool Open_ = true;
};

class TMEnvEditorCore {
 public:
  using TOnBeginUpdate = std::function<void(TMEnvEditorCore& Sender, bool Critical)>;
  using TOnEndUpdate = std::function<void(TMEnvEditorCore& Sender, TMEUpdate ID)>;
  using TOnShowHint = std::function<void(TMEnvEditorCore& Sender, const std::string& Msg)>;
  using TOnGetValueHint =
      std::function<void(TMEnvEditorCore& Sender, double Value, int ValueType, std::string& Msg)>;
  using TOnDispatcher = std::function<int(TMEnvEditorCore& Sender, int ID, int Index, int Value)>;
  using TNotifyEvent = std::function<void(TMEnvEditorCore& Sender)>;

  TMEnvEditorCore();
  TMEnvEditorCore(const TMEnvEditorCore&) = delete;
  TMEnvEditorCore& operator=(const TMEnvEditorCore&) = delete;
  virtual ~TMEnvEditorCore();

  // ---- Events and the update protocol ---------------------------------------------------------
  TOnBeginUpdate OnBeginUpdate;
  TOnEndUpdate OnEndUpdate;
  TOnShowHint OnShowHint;
  TOnGetValueHint OnGetValueHint;
  TOnDispatcher OnDispatcher;
  TNotifyEvent OnPaintGrid;

  // An update begun while another is open joins it: the owner hears one bracket per edit, whose
  // end carries every change made inside it, and playback never restarts halfway through.
  void DoBeginUpdate(bool Critical);
  void DoEndUpdate(TMEUpdate ID, bool Refresh);
  void DoShowHint(const std::string& Msg);
  // The handler's result, 0 without a handler.
  int DoDispatch(int ID, int Index, int Value);

  // ---- Binding --------------------------------------------------------------------------------
  void AttachSample(TWAVSample* Sample);
  // Binds a sample (not owned); nullptr detaches it and frees the envelopes over it.
  void SetSample(TWAVSample* Sample);
  // Binds an envelope (not owned); a map puts the frame into map editing.
  void SetEnvelope(TCustomMEnvelope* Env);
  void SetEnvelopeAndReset(TCustomMEnvelope* Env);
  // After the edited envelope or the sample's state was replaced: binds both again and ends the
  // update that the change opened with every change.
  void StateChanged(TUpdateScope& Update);
  TWAVSample* GetSample() const { return Sample; }
  TCustomMEnvelope* GetEnvelope() const { return Envelope; }

  // ---- Colours ---------------------------------------------------------------------------------
  void UpdateColors();
  TColor GetBackColor() const { return BackColor; }
  void SetBackColor(TColor Color) { BackColor = Color; }
  const TEditorColors& GetColors() const { return Colors; }
  const TEditorColors& GetFrozenColors() const { return FrozenColors; }
  void SetColor(int Index, TColor Color) { Colors[static_cast<std::size_t>(Index)] = Color; }

  // ---- Views ------------------------------------------------------------------------------------
  void InvalidateViews();
  // The view changed its size.
  void FrameResize();

  // ---- Time axis, coordinates, snapping and value texts ---------------------------------------
  double XToTime(int X) const;
  int TimeToX(double Time) const;
  int TimeToPixels(double Time) const;
  // The pixel of Time on the scroller's track; the window's scroller answers for its own track.
  virtual int TimeToScrollerX(double Time) const;
  int TimeToFrame(double Time) const;
  double FrameToTime(double Frame) const;
  double YToValue(int Y) const;
  int ValueToY(double Value) const;
  double GetAxisStep(int Axis) const;
  void SnapValue(int Axis, double& Value) const;
  double SnapTime(TShiftState Shift, double Time);
  double RowToFreq(double Pos) const;

  void UpdateTimeBase();
  void UpdateTimeGrid();
  void SetTimeSignature(int StepsPerBar_, int StepsPerBeat_, int TicksPerBeat_);
  bool SetAxis(int Axis, int Kind_, int Format, double Step, int BeatDiv, bool Active);
  void SetTimeAxis();
  void UpdateGridSteps();
  const TMEAxis& GetAxis(int Axis) const { return Axes[static_cast<std::size_t>(Axis)]; }
  void SetSnapKind(TSnapKind Value);
  TSnapKind GetSnapKind() const { return SnapKind; }
  bool IsTempoBased() const { return TempoBased; }
  double GetTimeLength() const { return TimeLength; }

  // The text of Value on an axis; empty outside the axis's range.
  std::string FormatValue(int Axis, double Value);
  void FormatValue(int Axis, std::string& S, double Value) { S = FormatValue(Axis, Value); }
  void FormatPointHint(const std::string& Prefix, std::string& S, double Time, float Value);
  void ShowPointHint();
  void ShowSelectionHint();

  // ---- View, zoom, scroll, selection and play cursors -----------------------------------------
  void SetViewRange(double Start, double End);
  double GetViewStart() const;
  double GetViewEnd() const;
  void ResetView();
  void ZoomFullWidth();
  void SetTimePerPixel(double Value);
  // The scroller moved or zoomed (its `OnChange`).
  void TimeScrollerChange();
  void TimeScrollerRelease() { SetScrolling(false); }
  void SetScrolling(bool Value);
  void UpdateScrollRange();
  // After an operation that changed the sample's length, rate or tempo.
  void SampleChanged();

  void SetSelection(double Start, double End);
  // The selection in sample frames, clamped to the sample; false without a selection (then the
  // whole sample).
  bool GetSelection(int& First, int& Last) const;
  void GetSelectionRect(TRect& R) const;
  void GetScrollerSelectionRect(TRect& R) const;
  double GetSelectAnchor() const;
  bool IsSelecting() const { return DragMode == DragSelecting; }
  double GetSelStart() const { return SelStart; }
  double GetSelEnd() const { return SelEnd; }

  void SetPlayCursor(TColor Color, double Position);
  void ClearPlayCursor();
  void InvalidatePlayCursor();
  std::span<const double> GetPlayCursors() const { return PlayCursors; }

  // ---- Envelopes over the audio ---------------------------------------------------------------
  void CreateVolMaps();
  void FreeVolMaps();
  void ResetVolMaps();
  void CancelVolMaps();
  void SelectVolMap(int Index);
  void UpdateValueAxis();
  // 0 when a map of Mask is not at its default; else 1 when one has other than two points; else 2.
  int GetVolMapsState(int Mask) const;
  void ResetVolMapStates(std::array<TMEnvState, 3>& States) const;
  // Renders the envelopes into the audio. False when it was refused (no undo item could be stored).
  bool MixdownVolMaps();
  bool ApplyVolMaps() { return MixdownVolMaps(); }
  // Points at the selection's start, middle and end of the edited map.
  void VolMapAddPoints();
  // Points at every region's start, end and middle of the edited map.
  void VolMapAddPointsAtRegions();
  TVolMap* GetVolMap(int Index) const;
  int GetVolMapIndex() const { return VolMapIndex; }

  // ---- Undo -----------------------------------------------------------------------------------
  void SetUndoLevels(int Count);
  void ResetUndo();
  // Stores an undo item before a change. False when the item was needed but could not be stored:
  // the caller then makes no change (a message has told the user).
  bool SaveUndo(const std::string& Name, int Flags);
  bool SaveAudioUndo(const std::string& Name, int Flags);
  bool SaveStateUndo(const std::string& Name, int Flags);
  TUndoItem& NewUndoItem();
  TUndoItem* GetUndoItem(int Back) const;
  void GetUndoCaptions(std::string& UndoText, std::string& BackText) const;
  // The entries of the history menu, oldest first: caption, position and time; the current state is
  // the default entry.
  struct TUndoHistoryEntry {
    std::string Caption;
    int Back = 0;
    double Time = 0;
    bool Default = false;
  };
  std::vector<TUndoHistoryEntry> GetUndoHistory() const;
  void Undo();
  // Restores the history up to Position. A step that cannot be restored stops the walk there, with
  // the sample and the history as they were at that step, and a message.
  void UndoTo(int Position);
  int GetUndoPos() const { return UndoPos; }
  int GetUndoCount() const { return UndoCount; }
  bool GetNoAudioUndo() const { return NoAudioUndo; }
  void SetNoAudioUndo(bool Value) { NoAudioUndo = Value; }

  // ---- Settings the owner sets ----------------------------------------------------------------
  void SetProjectTempo(float Tempo) { ProjectTempo = Tempo; }
  void SetNoiseThreshold(float Value);
  float GetNoiseThreshold() const { return NoiseThreshold; }
  void SetViewTimeS(bool Value);
  void SetSpecNatView(bool Value) { SpecNatView = Value; }
  // A mode other than the waveform's or the spectrum's is ignored.
  void SetVisMode(int Value);
  // After the visual mode, the spectrum settings or the sample changed: with a sample the rows, a
  // repaint, the value axis, and the owner told.
  void UpdateVisMode();
  int GetVisMode() const { return VisMode; }
  void SetSnapOn(bool Value) { SnapOn = Value; }
  // How the view draws: the play cursor as a line under the curves (0) or a trail on top (1), the
  // background gradient, and the shading under a curve (0 plain, 1 dotted).
  void SetPlayCursorStyle(int Value);
  int GetPlayCursorStyle() const { return PlayCursorStyle; }
  void SetViewGradient(bool Value);
  bool GetViewGradient() const { return ViewGradient; }
  void SetEnvFillStyle(int Value);
  int GetEnvFillStyle() const { return EnvFillStyle; }
  bool GetViewScrollerAbove() const { return ViewScrollerAbove; }

  // The view's painter draws from the frame's whole state, as the frame's own paint would.
  friend class TEditorViewPainter;

 protected:
  friend class TUndoItem;

  // Drag modes of the waveform.
  static constexpr int DragNone = -1;
  static constexpr int DragSelecting = 1;
  static constexpr int DragScrolling = 2;
  static constexpr int DragShifting = 3;
  static constexpr int DragRegionEdge = 4;

  // ---- Hooks: what the core asks of the frame's controls --------------------------------------
  // The view's client size in pixels.
  virtual int ViewWidth() const { return 0; }
  virtual int ViewHeight() const { return 0; }
  // Repaints the view and the scroller as a whole, or an area of one of them.
  virtual void InvalidateViewPixels() {}
  virtual void InvalidateViewArea(const TRect&) {}
  virtual void InvalidateScrollerArea(const TRect&) {}
  // Moves the pixels on screen by DX for a pure scroll and repaints the uncovered strip.
  virtual void ScrollViewPixels(int DX) { (void)DX; }
  // Places the scroller and the view after a change of the panel; part of `InvalidateViews`.
  virtual void LayoutScroller() {}
  // Shows and places the buttons and panels for what is bound now.
  virtual void Relayout() {}
  virtual void LayoutButtons() {}
  // Hides the frame's window region while a rebinding or a walk through the history runs.
  virtual void BeginHideWindow() {}
  virtual void EndHideWindow() {}
  // The selector of the edited envelope shows Value.
  virtual void ShowEditedVolMap(int Value) { (void)Value; }
  // The spectrum view recomputes its rows.
  virtual void UpdateSpectrumRows() {}
  // A sample is bound to a frame that had none: the window creates its display cache the first time.
  virtual void SampleAttached() {}
  // Tells the user of a refused edit or a failed undo step.
  virtual void ShowError(std::string_view Msg);
  // The scroller and the button panel take the colours derived from the back colour.
  virtual void ApplyPanelColors(TColor Scroller, TColor Panel) {
    (void)Scroller;
    (void)Panel;
  }
  // The snap button shows the snap kind's caption.
  virtual void ShowSnapKind(TSnapKind Value) { (void)Value; }
  // The scroller's height in pixels.
  virtual int ScrollerHeight() const { return 0; }
  // The scroller: its state, a new selection (ordered and clamped, then `TimeScrollerChange`), its
  // range, its steps, its smoothing and whether it holds the mouse.
  virtual TScrollerState ScrollerState() const { return Scroller_; }
  virtual double ScrollerShownPosition() const { return Scroller_.Position; }
  virtual void SetScrollerSelection(double Start, double End);
  virtual void SetScrollerRange(double Min, double Max, double MoveMax, double SelMin);
  virtual void SetScrollerSteps(double LineSize, double PageSize);
  virtual void StopScrollerSmoothing() {}
  virtual bool ScrollerHasMouse() const { return false; }

  // ---- Shared arithmetic --------------------------------------------------------------------------------
  // The view width in pixels, at least 1, for the arithmetic that divides by it.
  int FrameWidth() const;
  // The sample's frames, at least 1.
  int SampleFrames() const;
  // The region whose edge is being dragged, NoRegion when none is.
  int DraggedRegion() const { return DragMode == DragRegionEdge ? HoverRegion : NoRegion; }
  void RenderScratching(double Step);
  void ApplyVolumeMaps(double Step);

  // Hides the frame's window region for a scope.
  class THideWindow {
   public:
    explicit THideWindow(TMEnvEditorCore& Editor) : Editor_(Editor) { Editor_.BeginHideWindow(); }
    THideWindow(const THideWindow&) = delete;
    THideWindow& operator=(const THideWindow&) = delete;
    ~THideWindow() { Editor_.EndHideWindow(); }

   private:
    TMEnvEditorCore& Editor_;
  };

  // ---- Plain state ----------------------------------------------------------------------------
  double ViewOrigin = 0;
  double TimePerPixel = 0.001;
  double PixelsPerTime = 1000;
  int HoverPoint = 0;
  int HoverPart = 0;
  int MenuPoint = 0;
  TPoint HoverPointPos;
  double GrabTime = 0;
  int Kind = 0;
  bool MapMode = false;
  bool StepEditing = false;
  std::array<TMEAxis, 2> Axes{};
  bool MouseIsDown = false;
  bool ShowPoints = true;
  bool Frozen = false;
  bool SlidePoints = true;
  bool SnapOn = false;
  bool ShowPanels = true;
  TSnapKind SnapKind = skGrid;
  int DragStartX = 0;
  int DragMode = DragNone;
  double DragAnchor = 0;
  bool Bipolar = false;
  bool TempoBased = false;
  double TimeLength = 0;
  std::array<TColor, 8> PlayCursorShades{};
  int DrawPass = 2;
  bool Scrolling = false;
  float LastTension = 0;
  std::uint8_t LastCurve = 0;
  TCustomMEnvelope* Envelope = nullptr;
  TWAVSample* Sample = nullptr;
  double FramesPerPixel = 0;
  int HoverRegion = NoRegion;
  int HoverRegionEdge = 0;
  float NoiseThreshold = 0.02f;
  std::string DragFileName;
  int VolMapIndex = -1;
  std::vector<float> SpecRowFreqs;
  int StepsPerBar = 16;
  int StepsPerBeat = 4;
  int TicksPerBeat = 96;
  bool ViewPoints = true;
  bool ViewRegions = true;
  bool ViewLoop = true;
  bool ViewScrollerAbove = false;
  bool ViewTimeS = false;
  bool ViewNoise = false;
  bool ViewGradient = false;
  std::vector<double> PlayCursors;
  TColor BackColor = 0xB29C9A;
  TEditorColors Colors{};
  TEditorColors FrozenColors{};
  float ProjectTempo = 120.0f;
  int PlayCursorStyle = 0;
  std::vector<std::unique_ptr<TVolMap>> VolMaps;
  int ButtonsMargin = 2;
  int ScrollerMinHeight = 19;
  int SpecMaxBands = 512;
  bool SpecHQ = true;
  bool SpecNatView = false;
  int VisMode = vmWaveform;
  int EnvFillStyle = 0;
  std::uint8_t PanelOptions = 0x0F;
  std::string SpecGradient = "Furnace";
  double SelStart = -1;
  double SelEnd = -1;

  // The undo ring.
  std::vector<std::unique_ptr<TUndoItem>> UndoRing;
  int UndoPos = 0;
  int UndoCount = 0;
  int UndoNewest = 0;
  bool NoAudioUndo = false;

  TScrollerState Scroller_;

 private:
  // The open update brackets and what the inner ones changed, for the outermost end.
  int UpdateDepth_ = 0;
  TMEUpdate JoinedUpdate_ = MEUpdate_None;
  bool JoinedRefresh_ = false;
};

}  // namespace orv
