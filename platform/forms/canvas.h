// `TCanvas`: drawing on a device context with a pen, a brush and a font. The canvas borrows its device
// context (`SetHandle`, or `TCanvasScope` for one paint) and never frees it; while it holds one, its
// three tools are selected into it and put back when it lets go. A canvas that has no device context
// asks `CreateHandle` for one (a control's canvas takes the control's window). Every drawing call fires
// `OnChanging` before and `OnChange` after. User-interface thread only.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>

#include "platform/forms/graphic_objects.h"
#include "platform/os/geometry.h"

namespace orv {

class TGraphic;

class TCanvas : public TObject {
 public:
  TCanvas();
  ~TCanvas() override;

  // The device context, asking `CreateHandle` for one when none is held (0 when that fails).
  HDC Handle();
  bool HandleAllocated() const { return DC_ != nullptr; }
  // Borrows DC (0 lets go of the current one): the tools are selected into it.
  void SetHandle(HDC DC);

  TFont& Font() { return Font_; }
  TPen& Pen() { return Pen_; }
  TBrush& Brush() { return Brush_; }
  // The raster operation of `CopyRect` and of pictures drawn through `Draw` (SRCCOPY by default).
  DWORD CopyMode() const { return CopyMode_; }
  void SetCopyMode(DWORD Value) { CopyMode_ = Value; }
  TPoint PenPos();

  // Lines include their start point and exclude their end point.
  void MoveTo(int X, int Y);
  void LineTo(int X, int Y);
  void Polyline(std::span<const TPoint> Points);
  // Outline with the pen, inside with the brush.
  void Polygon(std::span<const TPoint> Points);
  void Rectangle(const TRect& R);
  void Ellipse(const TRect& R);
  // The brush's colour over R; nothing with a clear brush.
  void FillRect(const TRect& R);
  // A one-pixel frame in the brush's colour.
  void FrameRect(const TRect& R);

  // Text in the font's colour; the background is the brush's colour, or left alone with a clear brush.
  void TextOut(int X, int Y, std::string_view Text);
  // The same, clipped to R.
  void TextRect(const TRect& R, int X, int Y, std::string_view Text);
  TPoint TextExtent(std::string_view Text);
  int TextWidth(std::string_view Text);
  int TextHeight(std::string_view Text);
  // The system's DrawText with its DT_ flags on R (which DT_CALCRECT changes); returns the height.
  int DrawText(std::string_view Text, TRect& R, UINT Flags);

  TColor Pixel(int X, int Y);
  void SetPixel(int X, int Y, TColor Color);

  void Draw(int X, int Y, TGraphic& Graphic);
  void StretchDraw(const TRect& Dest, TGraphic& Graphic);
  // Copies Source's rectangle into Dest, stretched, with `CopyMode`.
  void CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect);
  // The clip box of the device context: the area that drawing can reach.
  TRect ClipRect();

  TNotifyEvent OnChanging;
  TNotifyEvent OnChange;

 protected:
  // Called by `Handle` when no device context is held; a descendant gets one and calls `SetHandle`.
  virtual void CreateHandle() {}
  void Changing();
  void Changed();

 private:
  void SelectTools();
  void DeselectTools();
  void PrepareText();

  HDC DC_ = nullptr;
  HGDIOBJ OldPen_ = nullptr;
  HGDIOBJ OldBrush_ = nullptr;
  HGDIOBJ OldFont_ = nullptr;
  TFont Font_;
  TPen Pen_;
  TBrush Brush_;
  DWORD CopyMode_ = SRCCOPY;
};

// Lends a device context to a canvas for one scope and gives back whatever the canvas held before.
class TCanvasScope {
 public:
  TCanvasScope(TCanvas& Canvas, HDC DC);
  TCanvasScope(const TCanvasScope&) = delete;
  TCanvasScope& operator=(const TCanvasScope&) = delete;
  ~TCanvasScope();

 private:
  TCanvas& Canvas_;
  HDC Previous_;
};

// Conversions at the system's boundary.
inline RECT ToRECT(const TRect& R) { return RECT{R.Left, R.Top, R.Right, R.Bottom}; }
inline TRect FromRECT(const RECT& R) { return TRect{R.left, R.top, R.right, R.bottom}; }
inline POINT ToPOINT(const TPoint& P) { return POINT{P.X, P.Y}; }
inline TPoint FromPOINT(const POINT& P) { return TPoint{P.x, P.y}; }
// Left, top, width and height.
inline TRect Bounds(int Left, int Top, int Width, int Height) {
  return TRect{Left, Top, Left + Width, Top + Height};
}
inline bool PointInRect(const TRect& R, const TPoint& P) {
  return P.X >= R.Left && P.X < R.Right && P.Y >= R.Top && P.Y < R.Bottom;
}

}  // namespace orv
