/*
 * Cuts a bitmap into equal frames side by side and draws them singly or as right-aligned numbers.
 * The sign of ILCount_ decides whether it holds a frame count or a frame width, and the frame
 * arithmetic here follows that rule. The list listens to its strip's changes and copies the frame
 * size into its defaults.
 */
#include "ui/graphics/dibmp.h"

namespace orv {
namespace {

// The digits lie between these two frames: digit d is frame d + 1.
constexpr int BlankFrame = 0, MinusFrame = 11;

}  // namespace

void TDIBmp::SetILCount(int Value) {
  ILCount_ = Value;
  Changed();
}

void TDIBmp::CreateSize(int Width, int Height, int BitCount, bool MemoryImage) {
  ILCount_ = 1;  // the image's change tells the strip's users of both
  TDIB::CreateSize(Width, Height, BitCount, MemoryImage);
}

void TDIBmp::Assign(TGraphic* Source) {
  if (const auto* strip = dynamic_cast<const TDIBmp*>(Source)) {
    // Listeners are told once here, while the old pixels are still in place.
    SetILCount(strip->ILCount());
    DrawMode = strip->DrawMode;
  }
  TDIB::Assign(Source);
}

// A strip 120 wide with ILCount_ 4 has frames 30 wide; with -30 it has 4 frames. Zero gives width
// 0 and count 0.
int TDIBmp::FrameWidth() const { return ILCount_ >= 1 ? Width() / ILCount_ : -ILCount_; }
int TDIBmp::FrameCount() const { return ILCount_ >= 0 ? ILCount_ : Width() / -ILCount_; }
// Limits the upper end only.
int TDIBmp::ClampFrame(int Index) const { return ILCount_ >= 1 ? std::min(Index, ILCount_ - 1) : Index; }

void TDIBmp::GetFrameRect(int Index, TDIBArea& Area) const {
  Area.Width = FrameWidth();
  Area.Height = Height();
  Area.Top = 0;
  // With frames 30 wide, index 2 starts at 60, while index -45 starts at column 45.
  Area.Left = Index >= 1 ? Index * Area.Width : -Index;
}

void TDIBmp::DrawFrame(HDC DC, int X, int Y, int Index) {
  TDIBArea area;
  GetFrameRect(Index, area);
  DrawToDC(DC, X, Y, area);
}

void TDIBmp::Draw(TDIB& Dest, int X, int Y, const TDIBArea& Area) {
  const TRect rect{Area.Left, Area.Top, Area.Left + Area.Width, Area.Top + Area.Height};
  switch (DrawMode) {
    case TDIBmpDrawMode::dmNormal:
    case TDIBmpDrawMode::dmBlend:
      DrawToDC(Dest.GetDC(), X, Y, Area);
      break;
    case TDIBmpDrawMode::dmTransparent:
      // At any other depth nothing is drawn, and the same goes for alpha blending below.
      if (BitCount() == 8) TransparentDIBRect(*this, rect, Dest, TPoint{X, Y});
      break;
    case TDIBmpDrawMode::dmAlphaBlend:
      if (BitCount() == 32) AlphaBlendDIBRect(*this, rect, Dest, TPoint{X, Y});
      break;
  }
}

void TDIBmp::DrawStripNumber(HDC DC, int X, int Y, int Value, int Digits) {
  if (Digits < 1) return;
  const int width = FrameWidth();
  // In 64 bits, so that the lowest value has a magnitude.
  std::int64_t rest = Value < 0 ? -std::int64_t{Value} : Value;
  // Works from the right: -42 in 4 places draws frames 3, 5, blank and minus, shown as "- 42".
  // Digits beyond the places are dropped, and -1234 in 4 places shows no minus.
  for (int position = Digits - 1; position >= 0; --position) {
    // No value shows a minus in every place; a value its digits from the right, its sign leftmost.
    const bool noValue = Value == StripNoValue;
    int frame = BlankFrame;
    if (!noValue && rest > 0) {
      frame = static_cast<int>(rest % 10) + 1;
      rest /= 10;
    } else if (!noValue && position == Digits - 1) {
      frame = 1;  // the value 0
    } else if (noValue || (position == 0 && Value < 0)) {
      frame = MinusFrame;
    }
    DrawFrame(DC, X + position * width, Y, frame);
  }
}

TDIBmpList::TDIBmpList() {
  // The handler captures this, so the list must stay at one address.
  Glyph_.OnChange = [this](TObject&) { GlyphChanged(); };
}

void TDIBmpList::GlyphChanged() {
  // Clearing the strip keeps the last default size.
  if (Glyph_.Empty()) return;
  DefaultWidth = Glyph_.FrameWidth();
  DefaultHeight = Glyph_.Height();
}

}  // namespace orv
