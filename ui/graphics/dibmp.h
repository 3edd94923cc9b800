// `TDIBmp`: a skin strip, one bitmap of several equal frames side by side, drawn frame by frame in one
// of four modes; `TDIBmpList` lets several controls share one strip. The pixel effects over bitmaps
// forward to the pixel layer's. User-interface thread only.
#pragma once

#include "platform/forms/object.h"
#include "platform/image/pixel_effects.h"
#include "ui/graphics/dib.h"

namespace orv {

enum class TDIBmpDrawMode { dmNormal, dmTransparent, dmBlend, dmAlphaBlend };

class TDIBmp : public TDIB {
 public:
  TDIBmp() = default;
  TDIBmp(int Width, int Height, int BitCount, bool MemoryImage)
      : TDIB(Width, Height, BitCount, MemoryImage) {}

  // Positive: the number of frames; negative: the frame width in pixels.
  int ILCount() const { return ILCount_; }
  void SetILCount(int Value);
  TDIBmpDrawMode DrawMode = TDIBmpDrawMode::dmNormal;

  // A new image is one frame until told otherwise.
  void CreateSize(int Width, int Height, int BitCount, bool MemoryImage) override;
  // A strip takes the other's frames and mode first.
  void Assign(TGraphic* Source) override;
  int FrameWidth() const;
  int FrameCount() const;
  int ClampFrame(int Index) const;
  // A negative Index addresses a pixel column directly.
  void GetFrameRect(int Index, TDIBArea& Area) const;
  // Always a plain copy.
  void DrawFrame(HDC DC, int X, int Y, int Index);
  // Draws Area of the strip at X, Y of Dest by `DrawMode`. The transparent and alpha modes do not clip.
  void Draw(TDIB& Dest, int X, int Y, const TDIBArea& Area);
  using TDIB::Draw;
  // Value with a digit strip: frame 0 blank, 1 to 10 the digits, 11 a minus sign.
  void DrawStripNumber(HDC DC, int X, int Y, int Value, int Digits);
  // The bottom-left pixel's colour.
  TColor CornerColor() { return GetPixel(0, 0); }

 private:
  int ILCount_ = 1;
};

// The value that stands for none in the number strips.
inline constexpr int StripNoValue = 2147483647;

class TDIBmpList : public TComponent {
 public:
  TDIBmpList();
  TDIBmp& Glyph() { return Glyph_; }
  void SetGlyph(TDIBmp& Value) { Glyph_.Assign(&Value); }
  int DefaultWidth = 0;
  int DefaultHeight = 0;

 private:
  void GlyphChanged();
  TDIBmp Glyph_;
};

// The pixel effects on bitmaps (24-bit unless said otherwise); see the pixel layer for each.
inline void BlendDIBs(const TDIB& A, const TRect& Rect, const TDIB& B, const TPoint& BPoint, const TDIB& Dest,
                      const TPoint& DestPoint, int Amount) {
  BlendDIBs(A.Surface(), Rect, B.Surface(), BPoint, Dest.Surface(), DestPoint, Amount);
}
inline void CopyDIBRect(const TDIB& Src, const TRect& Rect, const TDIB& Dest, int X, int Y) {
  CopyDIBRect(Src.Surface(), Rect, Dest.Surface(), X, Y);
}
inline void CopyDIBRectRotated(const TDIB& Src, const TRect& Rect, const TDIB& Dest, int X, int Y) {
  CopyDIBRectRotated(Src.Surface(), Rect, Dest.Surface(), X, Y);
}
inline void ScaleDIBRect(const TDIB& Src, const TRect& Rect, const TDIB& Dest, int X, int Y, float Factor) {
  ScaleDIBRect(Src.Surface(), Rect, Dest.Surface(), X, Y, Factor);
}
inline void MapDIBRect(const TDIB& Src, const TRect& Rect, const TDIB& Dest, int X, int Y,
                       std::span<const std::uint8_t, 256> Table) {
  MapDIBRect(Src.Surface(), Rect, Dest.Surface(), X, Y, Table);
}
inline void BrightenDIBRect(const TDIB& Image, const TRect& Rect, int Amount) {
  BrightenDIBRect(Image.Surface(), Rect, Amount);
}
inline void TintDIBRect(const TDIB& Image, const TRect& Rect, std::uint32_t NewColor,
                        std::uint32_t OldColor) {
  TintDIBRect(Image.Surface(), Rect, NewColor, OldColor);
}
inline void AddDIBMap(const TDIB& Image, const TRect& Rect, const TDIB& Map, const TPoint& MapPoint,
                      std::span<const std::uint8_t, 511> Table) {
  AddDIBMap(Image.Surface(), Rect, Map.Surface(), MapPoint, Table);
}
inline void AlphaBlendDIBRect(const TDIB& Src, const TRect& Rect, const TDIB& Dest, const TPoint& Point) {
  AlphaBlendDIBRect(Src.Surface(), Rect, Dest.Surface(), Point);
}
inline void TransparentDIBRect(const TDIB& Src, const TRect& Rect, const TDIB& Dest, const TPoint& Point) {
  TransparentDIBRect(Src.Surface(), Rect, Dest.Surface(), Point);
}

}  // namespace orv
