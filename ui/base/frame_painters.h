// The painters that give controls without bitmaps their look: button frames of thirteen styles,
// control borders of six, bevels, opaque fills, a vertical gradient and a small arrow head. Every
// shade derives from one face colour through a `TColorShades` record. Fills go through the device
// context's background colour (one `ExtTextOut` each), so they leave pens and brushes alone.
// User-interface thread only.
#pragma once

#include <windows.h>

#include "audio/base/colors.h"
#include "platform/forms/canvas.h"
#include "platform/os/geometry.h"

namespace orv {

enum TBtnFrameStyle {
  FS_Bitmap,
  FS_Transparent,
  FS_Vek3D,
  FS_Vek3D2,
  FS_VekFlat,
  FS_VekFlat2,
  FS_VekGradient,
  FS_Raised,
  FS_Engraved,
  FS_Plain,
  FS_FlatBorder,
  FS_Glass,
  FS_Glass2
};

enum TQuickBorderStyle { bsNone, bsBlack, bsSingle, bsDouble, bsFlatSingle, bsFlatDouble };

// The button state that means pressed; any other value is released.
inline constexpr int BtnStateDown = 1;

// Arrow directions of `DrawArrow`, and its flag that keeps the base one pixel narrower.
inline constexpr int ArrowLeft = 0;
inline constexpr int ArrowRight = 1;
inline constexpr int ArrowUp = 2;
inline constexpr int ArrowDown = 3;
inline constexpr int ArrowNarrowBase = 1;

// R with the DC's background colour.
void FillRectOpaque(HDC DC, const TRect& R);
// Sets the DC's background colour to Color, then fills R with it.
void FillRectColor(HDC DC, const TRect& R, TColor Color);
// The top row and left column in TopLeft, then the bottom row and right column in BottomRight.
void DrawBevelDC(HDC DC, const TRect& R, TColor TopLeft, TColor BottomRight);
void DrawBevel(TCanvas& Canvas, const TRect& R, TColor TopLeft, TColor BottomRight);
// A one-pixel frame round R in FrameColor, then the inside in FillColor.
void FrameAndFillRect(HDC DC, const TRect& R, TColor FrameColor, TColor FillColor);
void FrameAndFillCanvasRect(TCanvas& Canvas, const TRect& R, TColor FrameColor, TColor FillColor);
// Deletes the brush held (when any) and stores a new solid one of Color.
void ReplaceSolidBrush(HBRUSH& Brush, TColor Color);
// Row by row through the canvas brush: the top row TopColor, the bottom row BottomColor; nothing for
// fewer than two rows.
void VerticalGradient(TCanvas& Canvas, const TRect& R, TColor BottomColor, TColor TopColor);
// A solid arrow head in the DC's background colour, set to Color first unless Color is negative.
void DrawArrow(HDC DC, int X, int Y, int Size, int Direction, int Color, int Flags);
// Frame and face of a button; nothing for `FS_Bitmap` and `FS_Transparent`.
void DrawBtnFrame(TBtnFrameStyle Style, TCanvas& Canvas, const TRect& R, const TColorShades& Shades,
                  int State);
void DrawQuickBorder(TQuickBorderStyle Style, TCanvas& Canvas, const TRect& R, const TColorShades& Shades);
// The `FS_FlatBorder` face, which the editor frame also draws directly.
void DrawButtonFace(TCanvas& Canvas, const TRect& R, const TColorShades& Shades, int State);

}  // namespace orv
