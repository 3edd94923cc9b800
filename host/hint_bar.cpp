/*
 * Paints a one-line hint bar: background, progress fill, drawn marks, a framed key text and then
 * the hint itself. Control runs left to right through one x position: a drawing helper takes the x
 * it starts at and returns where the next part starts, so an absent part takes no room. Nothing is
 * kept between calls; what to show comes in with the markup.
 */
#include "host/hint_bar.h"

#include <algorithm>
#include <string>

#include "platform/forms/win_text.h"
#include "plugin/host_interface.h"

namespace orv {
namespace {

constexpr int Margin = 6;
constexpr int KeyPadding = 4;
constexpr int MarkSize = 8;
constexpr int MarkGap = 5;

// The marks before a hint are drawn, not written: the bar's font need not have such glyphs.
enum class TMark { Param, RightClick, Forward, Backward };

void FillColor(HDC Dc, const RECT& Rect, COLORREF Color) {
  HBRUSH brush = CreateSolidBrush(Color);
  FillRect(Dc, &Rect, brush);
  DeleteObject(brush);
}

// Draws Text from X on and returns where the next text starts.
int DrawAt(HDC Dc, int X, const RECT& Bounds, std::string_view Text, COLORREF Color) {
  const std::wstring wide = Wide(Text);
  SetTextColor(Dc, Color);
  RECT rect = Bounds;
  // Only the left edge moves, so the text stays centred on the bar's height and is clipped at its
  // right end.
  rect.left = X;
  DrawTextW(Dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SIZE size{};
  GetTextExtentPoint32W(Dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  return X + size.cx;
}

// Draws Mark from X on, centred in Bounds, and returns where the next part starts.
int DrawMark(HDC Dc, int X, const RECT& Bounds, TMark Mark) {
  // With Bounds from 0 to 20, t is (0 + 20 - 8) / 2 = 6 and the mark spans 6 to 14.
  const int s = MarkSize, l = X, t = (Bounds.top + Bounds.bottom - MarkSize) / 2;
  HBRUSH brush = CreateSolidBrush(HintBarKeys);
  HPEN pen = CreatePen(PS_SOLID, 1, HintBarKeys);
  const HGDIOBJ oldBrush = SelectObject(Dc, brush);
  const HGDIOBJ oldPen = SelectObject(Dc, pen);
  switch (Mark) {
    case TMark::Param: {  // a diamond: the control is a parameter the host can automate
      const POINT diamond[] = {{l + s / 2, t}, {l + s, t + s / 2}, {l + s / 2, t + s}, {l, t + s / 2}};
      Polygon(Dc, diamond, 4);
      break;
    }
    case TMark::RightClick:  // a ring with its right half filled: the right button acts too
      SelectObject(Dc, GetStockObject(NULL_BRUSH));
      // GDI leaves out the right and bottom edges of the box, hence the + 1.
      Ellipse(Dc, l, t, l + s + 1, t + s + 1);
      SelectObject(Dc, brush);
      // Pie runs counterclockwise from the bottom point to the top one, which fills the right
      // half.
      Pie(Dc, l, t, l + s + 1, t + s + 1, l + s / 2, t + s + 1, l + s / 2, t);
      break;
    case TMark::Forward:
    case TMark::Backward: {
      const bool forward = Mark == TMark::Forward;
      const int tip = forward ? l + s : l, back = forward ? l : l + s;
      const POINT triangle[] = {{back, t}, {tip, t + s / 2}, {back, t + s}};
      Polygon(Dc, triangle, 3);
      break;
    }
  }
  // The old objects go back first: GDI must not delete a pen or brush that is still selected.
  SelectObject(Dc, oldPen);
  SelectObject(Dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
  return X + s + MarkGap;
}

}  // namespace

int ProgressWidth(int Progress, int BarWidth) {
  if (Progress < 0 || BarWidth <= 0) return 0;
  // Multiplied before dividing, since the integer quotient alone would be 0 until the last step;
  // counts past the end fill the bar.
  return BarWidth * std::min(Progress, hint::ProgressSteps) / hint::ProgressSteps;
}

void PaintHintBar(HDC Dc, const RECT& Bounds, const THintMarkup& Markup) {
  FillColor(Dc, Bounds, HintBarBack);
  if (Markup.Progress != NoProgress) {
    RECT done = Bounds;
    done.right = done.left + ProgressWidth(Markup.Progress, Bounds.right - Bounds.left);
    FillColor(Dc, done, HintBarProgress);
  }
  // Without this, text would paint its own background over the progress fill.
  SetBkMode(Dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(Dc, GetStockObject(DEFAULT_GUI_FONT));
  int x = Bounds.left + Margin;
  if (Markup.Param) x = DrawMark(Dc, x, Bounds, TMark::Param);
  if (Markup.RightClick) x = DrawMark(Dc, x, Bounds, TMark::RightClick);
  if (Markup.Scrub != 0) x = DrawMark(Dc, x, Bounds, Markup.Scrub > 0 ? TMark::Forward : TMark::Backward);
  if (!Markup.Keys.empty()) {
    const std::wstring keys = Wide(Markup.Keys);
    SIZE size{};
    GetTextExtentPoint32W(Dc, keys.c_str(), static_cast<int>(keys.size()), &size);
    // For x = 6 and keys 30 wide, the box runs from 6 to 44, the keys start at 10 and the hint at
    // 50.
    RECT box{x, Bounds.top + 2, x + size.cx + 2 * KeyPadding, Bounds.bottom - 2};
    HBRUSH frame = CreateSolidBrush(HintBarKeys);
    FrameRect(Dc, &box, frame);
    DeleteObject(frame);
    DrawAt(Dc, x + KeyPadding, Bounds, Markup.Keys, HintBarKeys);
    x = box.right + Margin;
  }
  DrawAt(Dc, x, Bounds, Markup.Text, Markup.Waiting ? HintBarWaiting : HintBarText);
  SelectObject(Dc, oldFont);
}

}  // namespace orv
