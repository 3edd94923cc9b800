#include "platform/forms/speed_button.h"

#include <algorithm>

namespace orv {
namespace {

// Draws a frame of a bitmap whose pixels of the transparent colour are left out.
void DrawTransparent(HDC Dest, int X, int Y, HBITMAP Bitmap, int SourceX, int Width, int Height,
                     COLORREF Transparent) {
  HDC image = CreateCompatibleDC(Dest);
  HGDIOBJ oldImage = SelectObject(image, Bitmap);
  HDC mask = CreateCompatibleDC(Dest);
  HBITMAP maskBits = CreateBitmap(Width, Height, 1, 1, nullptr);
  HGDIOBJ oldMask = SelectObject(mask, maskBits);
  // The mask is white where the image is transparent.
  SetBkColor(image, Transparent);
  BitBlt(mask, 0, 0, Width, Height, image, SourceX, 0, SRCCOPY);
  HDC copy = CreateCompatibleDC(Dest);
  HBITMAP copyBits = CreateCompatibleBitmap(Dest, Width, Height);
  HGDIOBJ oldCopy = SelectObject(copy, copyBits);
  BitBlt(copy, 0, 0, Width, Height, image, SourceX, 0, SRCCOPY);
  // Mask pixels become white (transparent) and black (opaque) in the copy's colours.
  SetBkColor(copy, RGB(255, 255, 255));
  SetTextColor(copy, RGB(0, 0, 0));
  BitBlt(copy, 0, 0, Width, Height, mask, 0, 0, 0x00220326);  // transparent pixels of the copy to black
  const COLORREF oldBk = SetBkColor(Dest, RGB(255, 255, 255));
  const COLORREF oldText = SetTextColor(Dest, RGB(0, 0, 0));
  BitBlt(Dest, X, Y, Width, Height, mask, 0, 0, SRCAND);  // the opaque part of the area to black
  BitBlt(Dest, X, Y, Width, Height, copy, 0, 0, SRCPAINT);
  SetBkColor(Dest, oldBk);
  SetTextColor(Dest, oldText);
  SelectObject(copy, oldCopy);
  DeleteObject(copyBits);
  DeleteDC(copy);
  SelectObject(mask, oldMask);
  DeleteObject(maskBits);
  DeleteDC(mask);
  SelectObject(image, oldImage);
  DeleteDC(image);
}

}  // namespace

TSpeedButton::TSpeedButton() {
  SetControlStyle(ControlStyle() & ~csDoubleClicks);
  SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetGlyph(HBITMAP Bitmap) {
  Glyph_.Replace(Bitmap);
  Invalidate();
}

void TSpeedButton::SetNumGlyphs(int Value) {
  Value = std::clamp(Value, 1, 2);
  if (Value == NumGlyphs_) return;
  NumGlyphs_ = Value;
  Invalidate();
}

void TSpeedButton::SetPressed(bool Value) {
  if (Value == Pressed_) return;
  Pressed_ = Value;
  Invalidate();
}

void TSpeedButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    Tracking_ = true;
    SetPressed(true);
  }
  TGraphicControl::MouseDown(Button, Shift, X, Y);
}

void TSpeedButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (Tracking_) SetPressed(X >= 0 && Y >= 0 && X < Width() && Y < Height());
  TGraphicControl::MouseMove(Shift, X, Y);
}

void TSpeedButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    Tracking_ = false;
    SetPressed(false);
  }
  TGraphicControl::MouseUp(Button, Shift, X, Y);
}

void TSpeedButton::EnabledChanged() {
  Tracking_ = false;
  Pressed_ = false;
  TGraphicControl::EnabledChanged();
}

void TSpeedButton::Paint() {
  HDC dc = Canvas().Handle();
  RECT face{0, 0, Width(), Height()};
  DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (Pressed_ ? DFCS_PUSHED : 0));
  HBITMAP glyph = Glyph();
  if (!glyph) return;
  BITMAP info{};
  GetObjectW(glyph, sizeof(info), &info);
  const int frameWidth = info.bmWidth / NumGlyphs_;
  const int frame = !Enabled() && NumGlyphs_ > 1 ? 1 : 0;
  // The bottom-left pixel names the transparent colour.
  HDC probe = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(probe, glyph);
  const COLORREF transparent = GetPixel(probe, 0, info.bmHeight - 1);
  SelectObject(probe, old);
  DeleteDC(probe);
  const int shift = Pressed_ ? 1 : 0;
  DrawTransparent(dc, (Width() - frameWidth) / 2 + shift, (Height() - info.bmHeight) / 2 + shift, glyph,
                  frame * frameWidth, frameWidth, info.bmHeight, transparent);
}

}  // namespace orv
