// `TControlCanvas`: the canvas of a control. Outside a paint it takes a device context of the control's
// window on demand (for a control without a window, its parent's, with the origin at the control's
// corner and clipped to its size) and gives it back when the outermost window message in progress has
// been handled, or at once when it is lent another one. User-interface thread only.
#pragma once

#include "platform/forms/canvas.h"

namespace orv {

class TControl;

class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl& Control) : Control_(Control) {}
  ~TControlCanvas() override;
  TControl& Control() const { return Control_; }
  // Gives back a device context taken by `CreateHandle`.
  void FreeHandle();
  // Gives back every device context taken on demand (the window procedure calls it).
  static void FreeAllHandles();

 protected:
  void CreateHandle() override;

 private:
  TControl& Control_;
  HWND Window_ = nullptr;
  HDC Owned_ = nullptr;
};

}  // namespace orv
