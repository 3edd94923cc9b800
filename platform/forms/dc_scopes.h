// Device contexts held for a scope and given back on every way out, so that an exception out of a
// paint handler leaves no context or bitmap behind: `TWindowDC` for a window's own context,
// `TBitmapDC` for an off-screen bitmap selected into a memory context. The thread that owns the
// window only.
#pragma once

#include <windows.h>

namespace orv {

// A window's context: its client area, or with WholeWindow its frame too; the screen's for a null
// window. `Get` is null when none could be had.
class TWindowDC {
 public:
  explicit TWindowDC(HWND Window, bool WholeWindow = false)
      : Window_(Window), DC_(WholeWindow ? GetWindowDC(Window) : GetDC(Window)) {}
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  ~TWindowDC() {
    if (DC_) ReleaseDC(Window_, DC_);
  }
  HDC Get() const { return DC_; }

 private:
  HWND Window_;
  HDC DC_;
};

// Takes Bitmap (which may be null) and selects it into a memory context compatible with Like; both
// are freed with the scope. `Get` is null when either could not be made.
class TBitmapDC {
 public:
  TBitmapDC(HDC Like, HBITMAP Bitmap) : Bitmap_(Bitmap) {
    if (!Bitmap_) return;
    DC_ = CreateCompatibleDC(Like);
    if (DC_) Old_ = SelectObject(DC_, Bitmap_);
  }
  TBitmapDC(const TBitmapDC&) = delete;
  TBitmapDC& operator=(const TBitmapDC&) = delete;
  ~TBitmapDC() {
    if (DC_) {
      SelectObject(DC_, Old_);
      DeleteDC(DC_);
    }
    if (Bitmap_) DeleteObject(Bitmap_);
  }
  HDC Get() const { return DC_; }

 private:
  HBITMAP Bitmap_;
  HDC DC_ = nullptr;
  HGDIOBJ Old_ = nullptr;
};

}  // namespace orv
