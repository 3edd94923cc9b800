// `TCustomControl`: a windowed control that paints itself through `Paint` on its `Canvas`.
// User-interface thread only.
#pragma once

#include "platform/forms/control_canvas.h"
#include "platform/forms/win_control.h"

namespace orv {

class TCustomControl : public TWinControl {
 public:
  TCustomControl();
  TControlCanvas& Canvas() { return Canvas_; }

 protected:
  virtual void Paint() {}

 public:
  // Lends DC to `Canvas` and calls `Paint`.
  void PaintWindow(HDC DC) override;

 private:
  TControlCanvas Canvas_;
};

}  // namespace orv
