// `TSpeedButton`: a small push button without a window that shows one frame of a glyph strip (enabled
// and, with two frames, disabled), the strip's bottom-left colour being transparent. User-interface
// thread only.
#pragma once

#include <windows.h>

#include "platform/forms/graphic_control.h"
#include "platform/forms/graphic_objects.h"

namespace orv {

class TSpeedButton : public TGraphicControl {
 public:
  TSpeedButton();
  // Takes ownership of the bitmap.
  void SetGlyph(HBITMAP Bitmap);
  HBITMAP Glyph() const { return static_cast<HBITMAP>(Glyph_.Get()); }
  // Frames side by side in the glyph: 1 or 2.
  int NumGlyphs() const { return NumGlyphs_; }
  void SetNumGlyphs(int Value);
  bool Pressed() const { return Pressed_; }

 protected:
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void EnabledChanged() override;

 private:
  void SetPressed(bool Value);
  TGdiObject Glyph_;
  int NumGlyphs_ = 1;
  bool Pressed_ = false;
  bool Tracking_ = false;
};

}  // namespace orv
