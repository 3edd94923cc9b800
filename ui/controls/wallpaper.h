// Skinned backgrounds: `TWallPaper` paints a window's area from a bitmap cut into nine parts (the four
// margins keep their size, the middle is tiled), and `TWPControl` is a panel painted that way, which
// also takes files dropped from the shell. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>

#include "platform/forms/win_control.h"
#include "ui/controls/quick_controls.h"
#include "ui/graphics/dibmp.h"

namespace orv {

// A set of flags.
using TWPControlOptions = std::uint8_t;
inline constexpr TWPControlOptions wpPlainBackground = 0x01;  // fill with Color, not the wallpaper
inline constexpr TWPControlOptions wpNoFlickerSizing = 0x02;  // the parent's updating is locked

class TWallPaper {
 public:
  explicit TWallPaper(TWinControl* AOwner) : Owner(AOwner) {}
  void SetMargins(const TRect& R) { Margins = R; }
  // Paints (0, 0, Width, Height) as far as DC's clip box reaches.
  void Paint(HDC DC, int Width, int Height) const;

  TDIBmp* Bmp = nullptr;  // not owned
  // The widths of the left, top, right and bottom strips that keep their size.
  TRect Margins;
  // The bitmap column -Origin.X and row -Origin.Y are painted at (0, 0).
  TPoint Origin;
  // Its brush fills the area when there is no bitmap.
  TWinControl* Owner = nullptr;
};

// Paints the non-client area of Control: the wallpaper's border, or a framed face of its colour.
// FaceColor is the colour of the face when there is no wallpaper.
void PaintNonClient(TWinControl& Control, const TWallPaper& WallPaper, TColor FaceColor);

class TWPControl : public TExtraQuickCustomControl {
 public:
  TWPControl();
  ~TWPControl() override;

  // Every change of the strip repaints the panel.
  TDIBmp& WallPaper() { return WallPaper_; }
  // Copies the strip.
  void SetWallPaper(TDIBmp& Value);
  TWallPaper& Paper() { return Paper_; }
  void PaintWindow(HDC DC) override;

  TNotifyEvent OnMove;
  // Paints the whole panel in place of the wallpaper.
  TNotifyEvent OnPaint;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;

 private:
  TDIBmp WallPaper_;
  TWallPaper Paper_;
};

// The editor window's main panel: keys that no handler consumed go on to the parent window (a host's).
class TWPControlForm : public TWPControl {
 protected:
  void WndProc(TMessage& Message) override;
  void KeyDown(WORD& Key, TShiftState Shift) override;
  void KeyUp(WORD& Key, TShiftState Shift) override;
  void ForwardKey(const TMessage& Message);
  // Fires `OnMouseWheel` and always reports the wheel handled, so that it stops at the panel.
  bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

 private:
  bool KeyLeft_ = false;  // the key handlers left the key as it was
};

}  // namespace orv
