#include "host/hint_bar.h"

#include <algorithm>
#include <string>

#include "platform/forms/win_text.h"
#include "plugin/host_interface.h"

namespace orv {
namespace {

constexpr int Margin = 6;
constexpr int KeyPadding = 4;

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
  rect.left = X;
  DrawTextW(Dc, wide.c_str(), static_cast<int>(wide.size()), &rect,
            DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  SIZE size{};
  GetTextExtentPoint32W(Dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  return X + size.cx;
}

}  // namespace

int ProgressWidth(int Progress, int BarWidth) {
  if (Progress < 0 || BarWidth <= 0) return 0;
  return BarWidth * std::min(Progress, hint::ProgressSteps) / hint::ProgressSteps;
}

void PaintHintBar(HDC Dc, const RECT& Bounds, const THintMarkup& Markup) {
  FillColor(Dc, Bounds, HintBarBack);
  if (Markup.Progress != NoProgress) {
    RECT done = Bounds;
    done.right = done.left + ProgressWidth(Markup.Progress, Bounds.right - Bounds.left);
    FillColor(Dc, done, HintBarProgress);
  }
  SetBkMode(Dc, TRANSPARENT);
  HGDIOBJ oldFont = SelectObject(Dc, GetStockObject(DEFAULT_GUI_FONT));
  int x = Bounds.left + Margin;
  std::string marks;
  if (Markup.Param) marks += "\u25c6 ";       // a parameter: automatable
  if (Markup.RightClick) marks += "\u25d0 ";  // also acts on a right click
  if (Markup.Scrub > 0) marks += "\u25b6 ";
  if (Markup.Scrub < 0) marks += "\u25c0 ";
  if (!marks.empty()) x = DrawAt(Dc, x, Bounds, marks, HintBarKeys);
  if (!Markup.Keys.empty()) {
    const std::wstring keys = Wide(Markup.Keys);
    SIZE size{};
    GetTextExtentPoint32W(Dc, keys.c_str(), static_cast<int>(keys.size()), &size);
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
