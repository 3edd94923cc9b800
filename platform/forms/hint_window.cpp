#include "platform/forms/hint_window.h"

#include <algorithm>

#include "platform/forms/screen.h"
#include "platform/forms/system_colors.h"

namespace orv {
namespace {

constexpr TColor clInfoBk = SystemColor(24);    // COLOR_INFOBK
constexpr TColor clInfoText = SystemColor(23);  // COLOR_INFOTEXT
constexpr int TextMargin = 2;
constexpr int FrameWidth = 1;

}  // namespace

THintWindow::THintWindow() {
  TControl::SetVisible(false);
  SetColor(clInfoBk);
  Font().SetColor(clInfoText);
}

void THintWindow::CreateParams(TCreateParams& Params) {
  TCustomControl::CreateParams(Params);
  Params.Style = WS_POPUP | WS_BORDER;
  Params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
  Params.WndParent = nullptr;
}

bool THintWindow::Showing() const { return HandleAllocated() && IsWindowVisible(Handle_); }

void THintWindow::ActivateHint(TPoint ScreenPoint, const std::string& Text) {
  SetCaption(Text);
  HandleNeeded();
  TRect r{0, 0, 0, 0};
  Canvas().Font().Assign(Font());
  Canvas().DrawText(Text, r, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
  Canvas().FreeHandle();
  const int width = r.Right + 2 * (TextMargin + FrameWidth);
  const int height = r.Bottom + 2 * (TextMargin + FrameWidth);
  const TRect area = Screen().MonitorWorkArea(ScreenPoint);
  const int left = std::clamp(ScreenPoint.X, area.Left, std::max(area.Left, area.Right - width));
  const int top = std::clamp(ScreenPoint.Y, area.Top, std::max(area.Top, area.Bottom - height));
  SetWindowPos(Handle_, HWND_TOPMOST, left, top, width, height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(Handle_, nullptr, TRUE);
}

void THintWindow::ReleaseHint() {
  if (HandleAllocated()) ShowWindow(Handle_, SW_HIDE);
}

void THintWindow::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEACTIVATE:
      Message.Result = MA_NOACTIVATE;
      return;
    case WM_NCHITTEST:
      Message.Result = HTTRANSPARENT;
      return;
    default:
      TCustomControl::WndProc(Message);
  }
}

void THintWindow::Paint() {
  TCanvas& canvas = Canvas();
  TRect r{0, 0, ClientWidth(), ClientHeight()};
  canvas.Brush().SetStyle(TBrushStyle::bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(r);
  canvas.Brush().SetStyle(TBrushStyle::bsClear);
  canvas.Font().Assign(Font());
  TRect text{r.Left + TextMargin, r.Top + TextMargin, r.Right - TextMargin, r.Bottom - TextMargin};
  canvas.DrawText(Caption(), text, DT_NOPREFIX | DT_SINGLELINE | DT_LEFT);
}

}  // namespace orv
