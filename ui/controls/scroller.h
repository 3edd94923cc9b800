// The editor's time scroller: the double-valued twin of the number bar, whose knob can be a selection
// (`SelLength`, with `nbCanSelect`). Dragging the knob's ends changes one end of the selection, a
// Ctrl-drag or a right-button drag draws a new one, and a relative drag with the hidden pointer zooms
// (vertical motion) and pans (motion along the bar) at once. The editor starts such drags from its
// waveform through `StartDragFrom`. User-interface thread only.
#pragma once

#include <memory>

#include "ui/controls/value_bar.h"

namespace orv {

// Shows the resize cursor over the ends of a selection knob.
class TScrollerKnob : public TBarKnob {
 public:
  using TBarKnob::TBarKnob;

 protected:
  void MouseMove(TShiftState Shift, int X, int Y) override;
};

class TQuickScrollerButton : public TBarArrowButton {
 public:
  using TBarArrowButton::TBarArrowButton;
};

// Drag modes of the scroller.
inline constexpr int ScrollerKnobDrag = 1;
inline constexpr int ScrollerRelativeDrag = 2;
inline constexpr int ScrollerEdgeDrag = 3;
// Where a press on the knob falls: its start edge, its end edge, its middle, or not on the knob.
inline constexpr int KnobZoneStart = 1;
inline constexpr int KnobZoneEnd = 2;
inline constexpr int KnobZoneMiddle = 0;
inline constexpr int KnobZoneNone = -1;

class TQuickScroller : public TValueBar<double> {
 public:
  TQuickScroller();

  // `Min` := AMin, `Max` := at least AMin, the move range reset to the range, and the bar enabled
  // only for a range that is not empty.
  void SetMinMax(double AMin, double AMax);
  // Position and selection together, in either order; the selection is at least `SelMin`. Always
  // fires `OnChange`.
  void SetSelection(double Start, double Stop);
  double SelLength() const { return SelLength_; }
  void SetSelLength(double Value) { SetSelection(Position_, Position_ + Value); }
  // The smallest selection length (at most the range's length).
  double SelMin() const { return SelMin_; }
  void SetSelMin(double Value);

  // Between values and pixels along the bar.
  int ValueToPixel(double Value) const;
  double PixelToValue(int X) const;
  // Ends a running smoothing where it is.
  void StopSmoothing() { StopSmoothingNow(); }

  // Zone is one of the `KnobZone` values. X and Y are in client coordinates.
  void StartDrag(TMouseButton Button, TShiftState Shift, int X, int Y, int Zone);
  // A relative drag from a press on Source at its client point (X, Y).
  void StartDragFrom(TControl& Source, int X, int Y);
  // The knob's zone at a coordinate along it.
  int KnobZone(int Along) const;
  // The knob's start along the track.
  int KnobOffset() const { return KnobOffset_; }

  // Not owned: the scroller that the motion across this one drives during a relative drag.
  TQuickScroller* LinkedScroller = nullptr;
  float MoveSpeed = 1.0f;

 protected:
  std::unique_ptr<TBarArrowButton> MakeArrow() override;
  void ChangeRange(double AMin, double AMax) override { SetMinMax(AMin, AMax); }
  double ClampValue(double Value) const override;
  bool ArrowsAlwaysShown() const override { return (Options() & nbCanSelect) != 0; }
  void UpdateKnobSize() override;
  void FinishLayout() override;
  void PlaceKnob(double OldPosition) override;
  void KnobMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void ArrowDrag(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void EndDrag() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  void DragTo(TShiftState Shift, int X, int Y);
  void RelativeDrag(TShiftState Shift);

  double SelMin_ = 0;
  double SelLength_ = 0;
  // What a drag holds still: a selection end, or the position (the centre while zooming).
  double Anchor_ = 0;
  double SelLengthAtStart_ = 0;
  int ZoomAccumulator_ = 0;
  int KnobOffset_ = 0;
};

}  // namespace orv
