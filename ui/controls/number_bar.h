// The integer slider and scroll bar: a track with a knob that may show the value, optional arrow
// buttons with auto-repeat, and the keyboard. It is dragged by the knob, by a press on the track (the
// knob centre jumps there) or relatively with a hidden pointer (right or middle button), where the
// other axis of the motion can drive a linked bar. Pop-up menu windows and the script tool's text use
// it as their scroll bar. User-interface thread only.
#pragma once

#include <memory>

#include "ui/controls/value_bar.h"

namespace orv {

class TKnob : public TBarKnob {
 public:
  using TBarKnob::TBarKnob;
};

class TNumBarButton : public TBarArrowButton {
 public:
  using TBarArrowButton::TBarArrowButton;
};

// The drag mode of a bar that another bar's relative drag drives.
inline constexpr int LinkedBarDrag = -2;
// Sixteenths of a value per pixel of relative drag.
inline constexpr int DefaultNumBarMoveSpeed = 16;

class TNumBar : public TValueBar<int> {
 public:
  TNumBar();

  // `Min` := AMin, `Max` := at least AMin; the move range becomes the range and the bar is enabled
  // only when the range holds more than one value.
  void SetRange(int AMin, int AMax);
  // Mode is the mouse button: 0 drags the knob, 1 (right) and 2 (middle) drag relatively. X and Y are
  // in client coordinates.
  void StartDrag(int Mode, int X, int Y);

  // Not owned: the bar that the motion across this one drives during a relative drag.
  TNumBar* LinkedNumBar = nullptr;
  int MoveSpeed = DefaultNumBarMoveSpeed;

 protected:
  std::unique_ptr<TBarArrowButton> MakeArrow() override;
  void ChangeRange(int AMin, int AMax) override { SetRange(AMin, AMax); }
  void UpdateKnobSize() override;
  void PlaceKnob(int OldPosition) override;
  void KnobMouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void ArrowDrag(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void EndDrag() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;

 private:
  void DragTo(int X, int Y);
  // Sixteenths of a value: where a relative drag has got to.
  long long Accumulator_ = 0;
};

}  // namespace orv
