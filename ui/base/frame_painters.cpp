/*
 * Turns a style number into drawing calls: DrawBtnFrame looks the style up in a table of painters
 * and hands the chosen one a TFrame, whose rectangle is its own copy. Painters with several rings
 * work from the outside in, moving that rectangle past each ring before filling what remains, so
 * the order of steps decides both where a piece lands and which colour wins where pieces overlap.
 * The exported functions at the end supply the fills and bevels and can be called alone. Right and
 * bottom edges are exclusive throughout.
 */
#include "ui/base/frame_painters.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "audio/base/float_math.h"
#include "audio/base/rects.h"

namespace orv {
namespace {

constexpr TColor Black = 0;
// Blend weights count the first colour passed to BlendColors: 256 gives that colour alone, 0 gives
// the second.
constexpr int FullWeight = 256;

// The glass fills' proportions: the upper part in the top colour, the lower in the bottom one, a
// blend between.
constexpr double GlassUpper = 0.35;
constexpr double GlassLower = 0.6;

// After this, the pixel at R.Right, R.Bottom is the lower right corner of the ring just left
// behind, because those edges are exclusive. Several painters rely on that to touch up the corner.
void Shrink(TRect& R) { RectInflate(R, -1, -1); }

// The drawing state of one frame painter: the canvas, the shades and the rectangle as it stands.
struct TFrame {
  TCanvas& Canvas;
  const TColorShades& Shades;
  // Changed by the painters as they go; being a copy, it leaves the caller's rectangle alone.
  TRect R;

  HDC DC() { return Canvas.Handle(); }
  TColor F() const { return Shades.Color; }
  TColor Dk() const { return Shades.Dark; }
  TColor Lt() const { return Shades.Light; }
  TColor Cs(float T) const { return ColorShade(Shades, T); }
  void Bevel(TColor A, TColor B) { DrawBevel(Canvas, R, A, B); }
  void Fill(TColor Color) { FillRectColor(DC(), R, Color); }
  void FillAt(int L, int T, int Rt, int B, TColor Color) { FillRectColor(DC(), TRect{L, T, Rt, B}, Color); }
  void Pixel(int X, int Y, TColor Color) { Canvas.SetPixel(X, Y, Color); }
  // LineTo leaves out its end point, so C has to lie one pixel beyond the last pixel wanted.
  void PenLines(TColor Color, TPoint A, TPoint B, TPoint C) {
    Canvas.Pen().SetColor(Color);
    Canvas.MoveTo(A.X, A.Y);
    Canvas.LineTo(B.X, B.Y);
    Canvas.LineTo(C.X, C.Y);
  }
  // Leaves the canvas brush black, so a later brush fill must set its own colour.
  void BlackFrame() {
    Canvas.Brush().SetColor(Black);
    Canvas.FrameRect(R);
  }
};

// Rows First..T+a of the top colour, T+b..Last of the bottom one, a blend between (a and b are
// proportions of Span).
void GlassRows(TFrame& Frame, int L, int Rt, int T, int First, int Last, int Span, TColor Top,
               TColor Bottom) {
  // With Span 20, a is 7 and b is 12: rows 0 to 7 take Top, rows 8 to 11 blend with Top's weight
  // falling from about 205 to 51, and rows 12 to 19 take Bottom.
  const int a = Round(Span * GlassUpper);
  const int b = Round(Span * GlassLower);
  HDC dc = Frame.DC();
  // The clamp to Last keeps a very low area from being painted past its end.
  FillRectColor(dc, TRect{L, First, Rt, std::min(T + a, Last) + 1}, Top);
  // When a and b are equal or adjacent the loop does not run, so the division by b - a never meets
  // zero.
  for (int i = a + 1; i < b; ++i) {
    const double w = (1.0 - static_cast<double>(i - a) / (b - a)) * FullWeight;
    FillRectColor(dc, TRect{L, T + i, Rt, T + i + 1}, BlendColors(Top, Bottom, Round(w)));
  }
  // Drawn last, so where a equals b in a low area the shared row ends up in Bottom.
  if (T + b <= Last) FillRectColor(dc, TRect{L, T + b, Rt, Last + 1}, Bottom);
}

void VekFlat2Glass(TFrame& Frame) {
  const TRect& R = Frame.R;
  const int h = R.Bottom - R.Top;
  // The bevels drawn before may have used up the whole height of a small button.
  if (h <= 0) return;
  GlassRows(Frame, R.Left, R.Right, R.Top, R.Top, R.Bottom - 1, h, BrightenColor(Frame.F(), 6),
            BrightenColor(Frame.F(), -4));
}

// The raised two-step bevel that several styles share, with the highlight pixel in the corner.
void VekBevels(TFrame& Frame, TColor InnerTopLeft) {
  // The highlight pixel must follow the bevel, which would otherwise paint over it. On return
  // Frame.R is two pixels smaller on each side, leaving the face for the caller to fill.
  Frame.Bevel(Frame.Lt(), Frame.Dk());
  Frame.Pixel(Frame.R.Left, Frame.R.Top, Frame.Cs(1.75f));
  Shrink(Frame.R);
  Frame.Bevel(InnerTopLeft, Frame.Cs(0.25f));
  Shrink(Frame.R);
}

void Vek3DReleased(TFrame& Frame) {
  TRect& R = Frame.R;
  // The black edge lies only at the bottom and right, and R then gives up that row and column. A
  // 20 by 20 button keeps 19 by 19 for the bevels, and its face becomes columns and rows 2 to 16.
  Frame.FillAt(R.Left, R.Bottom - 1, R.Right, R.Bottom, Black);
  Frame.FillAt(R.Right - 1, R.Top, R.Right, R.Bottom - 1, Black);
  --R.Right;
  --R.Bottom;
  VekBevels(Frame, Frame.Cs(-0.3f));
  Frame.Fill(Frame.F());
  // Lands on the inner bevel's lower right corner, at 17, 17 in a 20 by 20 button, and so survives
  // the face fill.
  Frame.Pixel(R.Right, R.Bottom, Frame.Cs(0.5f));
}

void Vek3D(TFrame& Frame, bool Down) {
  if (!Down) return Vek3DReleased(Frame);
  TRect& R = Frame.R;
  FrameAndFillCanvasRect(Frame.Canvas, R, Black, Frame.F());
  // A dark line inside the left and top of the black frame makes the face look sunken. It goes
  // over the face, so it has to come after the fill.
  Frame.FillAt(R.Left + 1, R.Top + 2, R.Left + 2, R.Bottom - 1, Frame.Dk());
  Frame.FillAt(R.Left + 1, R.Top + 1, R.Right - 1, R.Top + 2, Frame.Dk());
}

void Vek3D2(TFrame& Frame, bool Down) {
  if (!Down) return Vek3DReleased(Frame);
  Frame.Bevel(Frame.Dk(), Black);
  Shrink(Frame.R);
  Frame.Fill(Frame.F());
}

void VekFlat(TFrame& Frame, bool Down) {
  TRect& R = Frame.R;
  if (!Down) {
    VekBevels(Frame, Frame.Cs(-0.3f));
    Frame.Fill(Frame.F());
    Frame.Pixel(R.Right, R.Bottom, Frame.Cs(0.55f));
    return;
  }
  // Pressed, black covers the left and top edges only; R moves past them, and the dark frame then
  // reaches the right and bottom edges of the button.
  Frame.FillAt(R.Left, R.Top, R.Left + 1, R.Bottom, Black);
  Frame.FillAt(R.Left, R.Top, R.Right, R.Top + 1, Black);
  ++R.Left;
  ++R.Top;
  FrameAndFillCanvasRect(Frame.Canvas, R, Frame.Dk(), Frame.F());
}

void VekFlat2(TFrame& Frame, bool Down) {
  TRect& R = Frame.R;
  if (!Down) {
    VekBevels(Frame, Black);
    Frame.Pixel(R.Right, R.Bottom, Frame.Cs(0.55f));
    // Widens the area by one so that the glass covers the inner bevel's top row and left column;
    // only its right column and bottom row stay visible.
    --R.Left;
    --R.Top;
  } else {
    Frame.FillAt(R.Left, R.Top, R.Left + 1, R.Bottom, Frame.Dk());
    Frame.FillAt(R.Left, R.Top, R.Right, R.Top + 1, Frame.Dk());
    ++R.Left;
    ++R.Top;
  }
  VekFlat2Glass(Frame);
}

void VekGradient(TFrame& Frame, bool Down) {
  TRect& R = Frame.R;
  if (!Down) {
    // The line ends at R.Top - 1 so that row R.Top, the last one reached, is still drawn.
    Frame.PenLines(Black, {R.Left, R.Bottom - 1}, {R.Right - 1, R.Bottom - 1}, {R.Right - 1, R.Top - 1});
    --R.Right;
    --R.Bottom;
    Frame.Bevel(Frame.Lt(), Frame.Dk());
    Shrink(R);
    Frame.Bevel(Frame.Cs(-0.3f), Frame.Cs(0.25f));
    Shrink(R);
    VerticalGradient(Frame.Canvas, R, Frame.Cs(-0.1f), Frame.Cs(0.55f));
    Frame.Pixel(R.Right, R.Bottom, Frame.Cs(0.5f));
    return;
  }
  Frame.BlackFrame();
  // Runs up the left side and along the top just inside the black frame; the gradient starts one
  // pixel further in and leaves it visible.
  Frame.PenLines(Frame.Dk(), {R.Left + 1, R.Bottom - 2}, {R.Left + 1, R.Top + 1}, {R.Right - 1, R.Top + 1});
  VerticalGradient(Frame.Canvas, TRect{R.Left + 2, R.Top + 2, R.Right - 1, R.Bottom - 1}, Frame.Cs(-0.5f),
                   Frame.Cs(0.5f));
}

void Raised(TFrame& Frame, bool Down) {
  if (Down) {
    Frame.Bevel(Frame.Dk(), Frame.Lt());
  } else {
    Frame.Bevel(Frame.Lt(), Frame.Dk());
  }
  Shrink(Frame.R);
  Frame.Fill(Frame.F());
}

void Engraved(TFrame& Frame, bool Down) {
  TRect& R = Frame.R;
  // The sunken outer bevel is common to both states. Released adds a raised bevel inside it,
  // pressed a black line at the left and top, so the pressed face is one pixel larger each way.
  Frame.Bevel(Frame.Dk(), Frame.Lt());
  Shrink(R);
  if (!Down) {
    Frame.Bevel(Frame.Lt(), Frame.Dk());
    Shrink(R);
  } else {
    Frame.PenLines(Black, {R.Left, R.Bottom - 1}, {R.Left, R.Top}, {R.Right, R.Top});
    ++R.Left;
    ++R.Top;
  }
  Frame.Fill(Frame.F());
}

void Plain(TFrame& Frame, bool) { Frame.Fill(Frame.F()); }

void FlatBorder(TFrame& Frame, bool Down) {
  // Passes on the pressed state as the number that DrawButtonFace compares with BtnStateDown.
  DrawButtonFace(Frame.Canvas, Frame.R, Frame.Shades, Down ? 1 : 0);
}

void Glass(TFrame& Frame, bool) {
  const TRect R = Frame.R;
  const int h = R.Bottom - R.Top;
  if (h <= 0 || R.Right <= R.Left) return;
  // Distance from the first row to the last, so that i / n runs from 0 to 1 down the edges.
  const int n = h - 1;
  const TColor top = BrightenColor(Frame.F(), -3);
  const TColor bottom = BrightenColor(Frame.Dk(), -7);
  Frame.FillAt(R.Left, R.Top, R.Right, R.Top + 1, top);
  Frame.FillAt(R.Left, R.Bottom - 1, R.Right, R.Bottom, bottom);
  // The edges fall exponentially from the top colour to the bottom one.
  constexpr double EdgeBase = 11.0;
  constexpr double EdgeScale = 25.6;
  for (int i = 1; i < n; ++i) {
    // The weight of the top colour is 256 at i = 0 and 0 at i = n, but only about 59 halfway, so
    // most of the fall happens near the top.
    const double w = EdgeScale * (std::pow(EdgeBase, 1.0 - static_cast<double>(i) / n) - 1.0);
    const TColor edge = BlendColors(top, bottom, Round(w));
    Frame.Pixel(R.Left, R.Top + i, edge);
    Frame.Pixel(R.Right - 1, R.Top + i, edge);
  }
  // Needs at least one row and one column between the edges.
  if (n < 2 || R.Right - R.Left < 3) return;
  constexpr int InnerDarken = -30;
  // The proportions count from R.Top though painting starts a row lower. At a height of 21, n is
  // 20: rows 1 to 7 are top, 8 to 11 blend, 12 to 19 bottom.
  GlassRows(Frame, R.Left + 1, R.Right - 1, R.Top, R.Top + 1, R.Bottom - 2, n,
            BrightenColor(top, InnerDarken), BrightenColor(bottom, InnerDarken));
}

void Glass2(TFrame& Frame, bool) {
  TRect& R = Frame.R;
  Frame.Bevel(Frame.Cs(0.7f), Black);
  Frame.Pixel(R.Left, R.Top, Frame.Cs(2.0f));
  Shrink(R);
  Frame.Bevel(Black, Frame.Cs(-0.7f));
  Shrink(R);
  Frame.Pixel(R.Right, R.Bottom, Frame.F());
  // The face is black whatever the shades; they colour only the rings and corner pixels.
  Frame.Fill(Black);
}

using TFramePainter = void (*)(TFrame& Frame, bool Down);

// In the order of `TBtnFrameStyle`; the bitmap styles draw nothing here.
constexpr std::array<TFramePainter, FS_Glass2 + 1> FramePainters{
    nullptr, nullptr,  Vek3D, Vek3D2,     VekFlat, VekFlat2, VekGradient,
    Raised,  Engraved, Plain, FlatBorder, Glass,   Glass2};

}  // namespace

void FillRectOpaque(HDC DC, const TRect& R) {
  const RECT rc = ToRECT(R);
  // A text call without characters: ETO_OPAQUE alone makes it paint the rectangle.
  ExtTextOutW(DC, 0, 0, ETO_OPAQUE, &rc, nullptr, 0, nullptr);
}

void FillRectColor(HDC DC, const TRect& R, TColor Color) {
  // The colour stays set in the DC afterwards, which is what DrawArrow draws with when its Color
  // is negative.
  SetBkColor(DC, Color);
  FillRectOpaque(DC, R);
}

void DrawBevelDC(HDC DC, const TRect& R, TColor TopLeft, TColor BottomRight) {
  FillRectColor(DC, TRect{R.Left, R.Top, R.Right, R.Top + 1}, TopLeft);
  FillRectColor(DC, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, TopLeft);
  // These two sides come second, so the top right and bottom left corner pixels take BottomRight.
  FillRectColor(DC, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, BottomRight);
  FillRectColor(DC, TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, BottomRight);
}

void DrawBevel(TCanvas& Canvas, const TRect& R, TColor TopLeft, TColor BottomRight) {
  DrawBevelDC(Canvas.Handle(), R, TopLeft, BottomRight);
}

void FrameAndFillRect(HDC DC, const TRect& R, TColor FrameColor, TColor FillColor) {
  HBRUSH brush = CreateSolidBrush(FrameColor);
  const RECT rc = ToRECT(R);
  FrameRect(DC, &rc, brush);
  DeleteObject(brush);
  TRect inside = R;
  Shrink(inside);
  FillRectColor(DC, inside, FillColor);
}

void FrameAndFillCanvasRect(TCanvas& Canvas, const TRect& R, TColor FrameColor, TColor FillColor) {
  FrameAndFillRect(Canvas.Handle(), R, FrameColor, FillColor);
}

void ReplaceSolidBrush(HBRUSH& Brush, TColor Color) {
  // The handle passed in must be null or a brush that nothing else still uses, since it is
  // destroyed here.
  if (Brush) DeleteObject(Brush);
  Brush = CreateSolidBrush(Color);
}

void VerticalGradient(TCanvas& Canvas, const TRect& R, TColor BottomColor, TColor TopColor) {
  const int h = R.Bottom - R.Top;
  // A single row would make the divisor below zero.
  if (h - 1 <= 0) return;
  for (int i = 0; i < h; ++i) {
    // For five rows the weights of BottomColor are 0, 64, 128, 192 and 256.
    Canvas.Brush().SetColor(BlendColors(BottomColor, TopColor, (i * FullWeight) / (h - 1)));
    Canvas.FillRect(TRect{R.Left, R.Top + i, R.Right, R.Top + i + 1});
  }
}

void DrawArrow(HDC DC, int X, int Y, int Size, int Direction, int Color, int Flags) {
  if (Color >= 0) SetBkColor(DC, static_cast<COLORREF>(Color));
  // The head is built line by line from the tip, each line one pixel wider on both sides. Size 7
  // gives four lines of 1, 3, 5 and 7 pixels; an even size starts with a tip of two, so size 8
  // gives 2, 4, 6 and 8.
  const int half = (Size + 1) >> 1;
  const int base = 2 - (Size & 1);
  // With ArrowNarrowBase the growth stops one line early, so size 7 ends in 5 and 5.
  const int limit = half - 1 - ((Flags & ArrowNarrowBase) ? 1 : 0);
  // Shifts the tip from X, Y so that the head sits about its anchor: for size 7 pointing down, the
  // tip is at Y + 2 and the base at Y - 1.
  const int o = (Size + 1) >> 2;
  int j = 0;
  for (int k = 0; k < half; ++k) {
    switch (Direction) {
      case ArrowLeft:
        FillRectOpaque(DC, TRect{X - o + k, Y - j, X - o + k + 1, Y + base + j});
        break;
      case ArrowRight:
        FillRectOpaque(DC, TRect{X + o - k, Y - j, X + o - k + 1, Y + base + j});
        break;
      case ArrowUp:
        FillRectOpaque(DC, TRect{X - j, Y - o + k, X + base + j, Y - o + k + 1});
        break;
      case ArrowDown:
        FillRectOpaque(DC, TRect{X - j, Y + o - k, X + base + j, Y + o - k + 1});
        break;
      default:
        return;
    }
    j = std::min(j + 1, limit);
  }
}

void DrawBtnFrame(TBtnFrameStyle Style, TCanvas& Canvas, const TRect& R, const TColorShades& Shades,
                  int State) {
  // The range check must precede the table lookup, as Style is its index.
  if (Style < FS_Bitmap || Style > FS_Glass2) return;
  const TFramePainter painter = FramePainters[static_cast<std::size_t>(Style)];
  if (!painter) return;
  TFrame frame{Canvas, Shades, R};
  painter(frame, State == BtnStateDown);
}

void DrawQuickBorder(TQuickBorderStyle Style, TCanvas& Canvas, const TRect& R, const TColorShades& Shades) {
  HDC dc = Canvas.Handle();
  switch (Style) {
    case bsSingle:
    case bsDouble:
      DrawBevelDC(dc, R, Shades.Dark, Shades.Light);
      SetPixel(dc, R.Right - 1, R.Bottom - 1, ColorShade(Shades, 1.75f));
      break;
    case bsFlatSingle:
    case bsFlatDouble:
      DrawBevelDC(dc, R, Shades.Light, Shades.Light);
      break;
    default:
      break;
  }
  TRect frame = R;
  // The double styles put the black frame inside the bevel; bsBlack has it on the outer edge.
  if (Style == bsDouble || Style == bsFlatDouble) Shrink(frame);
  if (Style == bsBlack || Style == bsDouble || Style == bsFlatDouble) {
    const RECT rc = ToRECT(frame);
    FrameRect(dc, &rc, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
}

void DrawButtonFace(TCanvas& Canvas, const TRect& R, const TColorShades& Shades, int State) {
  TFrame frame{Canvas, Shades, R};
  TRect& r = frame.R;
  frame.BlackFrame();
  if (State != BtnStateDown) {
    Shrink(r);
    // Too small for a ring with a face inside, the area is filled with the ring's light shade
    // alone.
    if (r.Right - r.Left > 2 && r.Bottom - r.Top > 2) {
      FrameAndFillCanvasRect(Canvas, r, frame.Cs(1.4f), frame.F());
    } else {
      Canvas.Brush().SetColor(frame.Cs(1.4f));
      Canvas.FillRect(r);
    }
    return;
  }
  // Pressed, the face starts two pixels in at the left and top but one at the right and bottom;
  // the dark line drawn last fills the gap inside the black frame.
  r.Left += 2;
  r.Top += 2;
  r.Right -= 1;
  r.Bottom -= 1;
  Canvas.Brush().SetColor(frame.F());
  Canvas.FillRect(r);
  frame.PenLines(frame.Dk(), {r.Left - 1, r.Bottom - 1}, {r.Left - 1, r.Top - 1}, {r.Right, r.Top - 1});
}

}  // namespace orv
