// `TGraphicControl`: a control without a window of its own. It paints on its parent's window, in the
// parent's paint message (`Paint`, with `Canvas` lent the parent's device context, origin at the
// control's corner), and takes the mouse through the parent. User-interface thread only.
#pragma once

#include "platform/forms/control.h"
#include "platform/forms/control_canvas.h"

namespace orv {

class TGraphicControl : public TControl {
 public:
  TGraphicControl();
  TControlCanvas& Canvas() { return Canvas_; }

 protected:
  // Paints the whole control on `Canvas` (nothing in the base).
  virtual void Paint() {}
  // WM_PAINT with the device context in wParam: `Paint` with `Canvas` lent that context.
  void WndProc(TMessage& Message) override;

 private:
  TControlCanvas Canvas_;
};

}  // namespace orv
