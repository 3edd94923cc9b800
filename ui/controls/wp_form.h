// Skinned forms: forms without a system frame that draw their own border (`TWPForm` from a wallpaper),
// offer sizing through their own hit zones within client-size limits and steps, collapse to their
// caption, maximize into their monitor's work area and stay on screen when moved. User-interface
// thread only.
#pragma once

#include <windows.h>

#include <functional>

#include "platform/forms/form.h"
#include "ui/controls/wallpaper.h"

namespace orv {

// Posted to a form whose parent's updating was locked while it was sized.
inline constexpr UINT WM_WPUNLOCKUPDATE = 0x56C;

// May change the client rectangle (window coordinates) that the border leaves.
using TOnCalcBorderEvent = std::function<void(TObject& Sender, UINT ShowCmd, TRect& BorderRect)>;

// The area in which top-level forms are kept: the desktop of every monitor, 32 pixels in at the sides,
// 16 pixels beyond at the top and in at the bottom. Read on first use.
const TRect& DesktopArea();

class TCustomWPForm : public TForm {
 public:
  TCustomWPForm();

  bool Sizable = true;  // not maximized
  TRect Border;         // border widths: left, top, right, bottom
  int MinClientWidth = 0;
  int MinClientHeight = 0;
  int MaxClientWidth = kMaxClientSize;
  int MaxClientHeight = kMaxClientSize;
  int SizeStepX = 1;
  int SizeStepY = 1;
  int CaptionWidth = 0;  // the client size when collapsed
  int CaptionHeight = 0;
  int SavedClientWidth = 0;  // the client size to return to from the collapsed state
  int SavedClientHeight = 0;
  TWPControlOptions Options = wpPlainBackground;
  TOnCalcBorderEvent OnCalcBorder;

  // A new border that keeps the client size: the window grows or shrinks round its centre.
  virtual void SetBorder(const TRect& R);
  // The form can no longer be sized.
  void FixClientSize();
  void SetClientBounds(int ALeft, int ATop, int AClientWidth, int AClientHeight);
  bool Captionized() const;
  void SetCaptionized(bool Value);
  bool Maximized() const { return WindowState() == wsMaximized; }
  void SetMaximized(bool Value);

  TRect GetClientRect() const override;
  void SetClientSize(int AWidth, int AHeight) override;

  static constexpr int kMaxClientSize = 30000;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  // Keeps (X, Y) of a window Width wide where at least part of it stays visible.
  void KeepOnScreen(int& X, int& Y, int Width) const;

 private:
  void CalcSize(TMessage& Message);
  LRESULT NonClientHitTest(TPoint Screen);
  void Sizing(int Edge, RECT& R);
  void PositionChanging(WINDOWPOS& Pos);
  bool PlacementMaximized();
};

// What a skinned form needs of the caption bar on it.
class TWPFormCaption {
 public:
  virtual ~TWPFormCaption() = default;
  // The face colour of the bar of an active form.
  virtual TColor ActiveColor() const = 0;
  virtual void FormActiveChanged(bool Active) = 0;
};

class TWPForm : public TCustomWPForm {
 public:
  TWPForm() : WallPaper(this) {}

  TWallPaper WallPaper;
  // Set and cleared by the caption bar itself.
  TWPFormCaption* CaptionBar = nullptr;

  // The wallpaper's strip, owned elsewhere.
  TDIBmp* Bmp() const { return WallPaper.Bmp; }
  void SetBmp(TDIBmp* Value);
  void SetBorder(const TRect& R) override;
  // Wallpaper margins of Margin on every side, and a border Width wide.
  void SetUniformBorder(int Margin, int Width);
  void PaintWindow(HDC DC) override;

 protected:
  void WndProc(TMessage& Message) override;
};

}  // namespace orv
