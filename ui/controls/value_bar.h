// What the number bar and the scroll and zoom bar share: their options and event types, the knob and
// arrow-button children, the layout of arrows, track and knob, the arrows' auto-repeat, the keyboard,
// smoothing on the shared effect timer, and the painting of track, knob and arrows. `TValueBar<V>`
// holds the value of either kind: integers for the number bar, doubles for the scroller.
// User-interface thread only; smoothing and auto-repeat ticks arrive as messages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "audio/base/colors.h"
#include "audio/dsp/smoother.h"
#include "platform/forms/canvas.h"
#include "ui/base/flag_scope.h"
#include "ui/controls/panels.h"
#include "ui/controls/quick_btn.h"

namespace orv {

// A set of flags, in their stored order.
using TNumBarOptions = std::uint8_t;
inline constexpr TNumBarOptions nbShowNumber = 1 << 0;      // the knob shows the position as text
inline constexpr TNumBarOptions nbSlideKnob = 1 << 1;       // a knob drag keeps the grab point
inline constexpr TNumBarOptions nbHideArrows = 1 << 2;      // no arrow buttons
inline constexpr TNumBarOptions nbNotPressed = 1 << 3;      // the knob never looks pressed
inline constexpr TNumBarOptions nbEndless = 1 << 4;         // values wrap round the range
inline constexpr TNumBarOptions nbUpdateOnChange = 1 << 5;  // each change repaints at once
inline constexpr TNumBarOptions nbOnBackPaint = 1 << 6;     // `OnPaintKnob` paints the track too
inline constexpr TNumBarOptions nbCanSelect = 1 << 7;       // the scroller's knob is a selection

inline constexpr TNumBarOptions DefaultNumBarOptions = nbSlideKnob | nbHideArrows;

// DrawWhat of `OnPaintKnob`: the track, the knob, or 0..3 for an arrow button by its direction.
inline constexpr int DrawTrack = -1;
inline constexpr int DrawKnob = -2;

// State is 1 for a focused track or a pressed knob or arrow, else 0.
using TOnPaintEvent =
    std::function<void(TObject& Sender, TCanvas& Canvas, const TRect& ARect, int DrawWhat, int State)>;
using TSetKnobWidth = std::function<void(TObject& Sender, int& KnobWidth)>;

// The drag mode while no drag runs.
inline constexpr int NoBarDrag = -1;
inline constexpr int DefaultArrowsWidth = 23;
// The factor of a bar's face shades.
inline constexpr int BarShadeFactor = 86;

class TCustomValueBar;

// The sliding knob: opaque, painted through an off-screen bitmap, and pressed for its bar.
class TBarKnob : public TQuickGraphicControl {
 public:
  explicit TBarKnob(TCustomValueBar& Bar);

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  TCustomValueBar& Bar_;
};

// An arrow button at one end of a bar. `ILIndex` is its direction: 0 left, 1 right, 2 up, 3 down.
class TBarArrowButton : public TQuickBtn {
 public:
  explicit TBarArrowButton(TCustomValueBar& Bar);
  ~TBarArrowButton() override;

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void RepeatTick(TObject& Sender);
  TCustomValueBar& Bar_;
};

class TCustomValueBar : public TQuickBorderedControl {
 public:
  TCustomValueBar();
  ~TCustomValueBar() override;

  TNumBarOptions Options() const { return Options_; }
  // Makes or frees the arrow buttons, empties `Text` and lays out.
  void SetOptions(TNumBarOptions Value);
  TTrackBarOrientation Orientation() const { return Orientation_; }
  void SetOrientation(TTrackBarOrientation Value);
  int ArrowsWidth() const { return ArrowsWidth_; }
  void SetArrowsWidth(int Value);
  // Milliseconds that a smooth move takes to be shown; 0 shows every move at once.
  int SmoothingTime() const { return SmoothingTime_; }
  void SetSmoothingTime(int Value);
  // What the knob shows (the position with `nbShowNumber`).
  const std::string& Text() const { return Text_; }

  TNotifyEvent OnChange;
  // The end of a drag, of keyboard scrolling or of an arrow press (with the arrow as Sender).
  TNotifyEvent OnRelease;
  TSetKnobWidth OnSetKnobWidth;
  TOnPaintEvent OnPaintKnob;

  // Pixels along the bar, for owners that size or paint the knob.
  int TrackStart() const { return TrackStart_; }
  int TrackLength() const { return TrackLength_; }
  int KnobLength() const { return KnobLength_; }
  int KnobTravelSize() const { return KnobTravel_; }
  int DragMode() const { return DragMode_; }
  bool KeyboardScrolling() const { return KeyScrolling_; }
  TBarKnob& Knob() { return *Knob_; }
  TBarArrowButton* FirstArrow() { return FirstArrow_.get(); }
  TBarArrowButton* SecondArrow() { return SecondArrow_.get(); }
  // The shades of `Color` that track, knob and arrows are painted with.
  const TColorShades& FaceShades() const { return FaceShades_; }
  // Shades of an owner's choosing; the next colour change makes them from the colour again.
  void SetFaceShades(const TColorShades& Value) {
    FaceShades_ = Value;
    Invalidate();
  }

  // One step of an arrow: the second steps up, the first down.
  virtual void ArrowClick(TBarArrowButton& Button) = 0;
  // Places arrows, track and knob in the client area.
  void Layout();
  void Loaded() override;

 protected:
  friend class TBarKnob;
  friend class TBarArrowButton;

  // An arrow button of this kind of bar.
  virtual std::unique_ptr<TBarArrowButton> MakeArrow() = 0;
  // The arrows show even when the bar is too short for them.
  virtual bool ArrowsAlwaysShown() const { return false; }
  // Sizes the knob and moves it where the value says.
  virtual void UpdateKnobSize() = 0;
  // The last step of `Layout`.
  virtual void FinishLayout() { UpdateKnobSize(); }
  // A press on the knob, in knob coordinates.
  virtual void KnobMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  // A press of another button than the left one on an arrow, in bar coordinates.
  virtual void ArrowDrag(TMouseButton Button, TShiftState Shift, int X, int Y) = 0;
  // A key of the bar's keyboard; false when the bar does not handle it.
  virtual bool KeyStep(WORD Key) = 0;
  // The mouse capture went elsewhere while a drag ran.
  virtual void EndDrag() = 0;
  virtual void SmoothingTimeChanged() {}

  void Paint() override;
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void ColorChanged() override;
  void EnabledChanged() override;
  void Resize() override;

  bool Vertical() const { return Orientation_ == trVertical; }
  // The client length along the bar and its thickness across.
  int ClientLength() const;
  int ClientThickness() const;
  // Called once by the constructor of each kind of bar.
  void SetKnob(std::unique_ptr<TBarKnob> Value);
  // The knob's start and length along the bar.
  void SetKnobSpan(int Start, int Length);
  void SetKnobStart(int Start);
  int KnobStart() const;
  // Knob length, travel and visibility from a size (after `OnSetKnobWidth`).
  void ApplyKnobSize(int Size);
  // The knob shows while the bar is enabled and the knob can travel along the track.
  void UpdateKnobVisibility();
  // The smallest knob: room for the decimal text of Magnitude with `nbShowNumber`, else 22 pixels.
  int MinimumKnobSize(long long Magnitude);
  void SetKnobText(std::string Value);
  void InvalidateKnob();
  // Takes the focus when `TabStop` and captures the mouse.
  void TakeMouse();
  // `TakeMouse`, then stores the mode and shows the knob pressed.
  void BeginDrag(int Mode);
  void FireChange();
  void FireRelease(TObject& Sender);

  void PaintKnobOn(TCanvas& Canvas, const TRect& R);
  void PaintArrowOn(TBarArrowButton& Button, TCanvas& Canvas, const TRect& R);
  // The black outline and the raised or pressed frame of knob and arrows.
  void PaintKnobFrame(TCanvas& Canvas, const TRect& R, bool Pressed);

  int TrackStart_ = 1;
  int TrackLength_ = 0;
  int KnobLength_ = 0;
  int KnobTravel_ = 0;
  int DragMode_ = NoBarDrag;
  int GrabOffset_ = 0;
  bool KeyScrolling_ = false;

 private:
  void MakeArrows();
  void ApplyArrowIndices();

  std::unique_ptr<TBarKnob> Knob_;
  std::unique_ptr<TBarArrowButton> FirstArrow_;
  std::unique_ptr<TBarArrowButton> SecondArrow_;
  TNumBarOptions Options_ = DefaultNumBarOptions;
  TTrackBarOrientation Orientation_ = trHorizontal;
  int ArrowsWidth_ = DefaultArrowsWidth;
  int SmoothingTime_ = 0;
  std::string Text_;
  TColorShades FaceShades_;
};

// The value of a bar: its range, the part of it the knob spans, the position and its smooth display.
template <class V>
class TValueBar : public TCustomValueBar {
 public:
  TValueBar() = default;
  TValueBar(const TValueBar&) = delete;
  TValueBar& operator=(const TValueBar&) = delete;
  ~TValueBar() override;

  V Min() const { return Min_; }
  V Max() const { return Max_; }
  void SetMin(V Value);
  void SetMax(V Value);
  V MoveMin() const { return MoveMin_; }
  V MoveMax() const { return MoveMax_; }
  // Setting one end puts the other back to the end of the range.
  void SetMoveMin(V Value) { SetMoveRange(Value, Max_); }
  void SetMoveMax(V Value) { SetMoveRange(Min_, Value); }
  // Kept within `Min`..`Max`; sizes the knob and moves to the position again.
  void SetMoveRange(V AMin, V AMax);

  V Position() const { return Position_; }
  // Stores the clamped value and places the knob; fires nothing.
  virtual void SetPosition(V Value);
  // Every user action: clamps and stores, starts or stops smoothing, repaints with
  // `nbUpdateOnChange`, and fires `OnChange` when Notify and the position changed.
  void MoveTo(V Value, bool Notify, bool Smooth);
  // The position being shown: behind `Position` while a smoothing runs.
  V GetShownPosition() const;
  bool SmoothingRuns() const { return Smoothing_; }

  V LineSize = 1;
  V PageSize = 10;

  void ArrowClick(TBarArrowButton& Button) override;

 protected:
  // Min and Max (never below Min), the move range reset to the range, a running smoothing brought
  // inside it, and the bar enabled only for a range that is not empty.
  void ApplyRange(V AMin, V AMax, bool ResetSmootherAlways);
  // The range setter of the kind of bar, which `SetMin` and `SetMax` call.
  virtual void ChangeRange(V AMin, V AMax) = 0;
  // Within the range, or wrapped round it with `nbEndless` outside a drag.
  virtual V ClampValue(V Value) const;
  // Moves the knob where `Position` says.
  virtual void PlaceKnob(V OldPosition) = 0;
  bool KeyStep(WORD Key) override;
  void SmoothingTimeChanged() override;
  void StopSmoothingNow();
  bool Endless() const { return (Options() & nbEndless) && !EndlessSuspended_; }
  // A smooth step's output as a shown position: rounded for integers.
  static V FromSmoothed(double Value);
  // Value + Sign x Delta, kept inside the type's range.
  static V Offset(V Value, V Delta, int Sign);

  V Min_ = 0;
  V Max_ = 100;
  V MoveMin_ = 0;
  V MoveMax_ = 100;
  V Position_ = 0;
  V Shown_ = NoShownPosition;
  bool EndlessSuspended_ = false;

  static constexpr V NoShownPosition = static_cast<V>(2147483647);

 private:
  void RecomputeSmoother();
  void SmoothTick();

  TSmoother Smoother_;
  TSmootherState SmoothState_;
  double SmoothTicks_ = -1;
  bool Smoothing_ = false;
};

extern template class TValueBar<int>;
extern template class TValueBar<double>;

}  // namespace orv
