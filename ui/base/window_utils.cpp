/*
 * Acts on controls through synchronous messages, the thread's message queue, window styles and
 * window regions. Two services keep state between calls: `BeginHideWindow` and `EndHideWindow`
 * count their nesting in the control's `Tag`, which must serve nothing else meanwhile, and the
 * drag test measures from the one origin that `SetDragOrigin` stored last. The message removers
 * share one routine that keeps a quit message alive.
 */
#include "ui/base/window_utils.h"

#include <array>
#include <cstdint>
#include <cstdlib>

namespace orv {
namespace {

// The extra-button and horizontal wheel messages have higher numbers, so they stay in the queue.
constexpr UINT FirstMouseMessage = WM_MOUSEMOVE;  // 0x200
constexpr UINT LastMouseMessage = WM_MOUSEWHEEL;  // 0x20A

struct TButtonMessages {
  UINT Up;
  UINT Down;
  WPARAM Flag;
};
// In the order of `TMouseButton`.
constexpr std::array<TButtonMessages, 3> ButtonMessages{{
    {WM_LBUTTONUP, WM_LBUTTONDOWN, MK_LBUTTON},
    {WM_RBUTTONUP, WM_RBUTTONDOWN, MK_RBUTTON},
    {WM_MBUTTONUP, WM_MBUTTONDOWN, MK_MBUTTON},
}};

TPoint DragOrigin;

}  // namespace

void PassMouseDown(TControl& Source, TControl* Target, TMouseButton Button, TShiftState Shift, int X, int Y) {
  const TButtonMessages& messages = ButtonMessages.at(static_cast<std::size_t>(Button));
  WPARAM keys = messages.Flag;
  if (Shift & ssShift) keys |= MK_SHIFT;
  if (Shift & ssCtrl) keys |= MK_CONTROL;
  // Converted before the release is performed, because its handler may move Source and the same
  // client point would then name another place on the screen.
  const TPoint screen = Source.ClientToScreen(TPoint{X, Y});
  Source.Perform(messages.Up, keys, PointToLParam(TPoint{X, Y}));
  if (Target) Target->Perform(messages.Down, keys, PointToLParam(Target->ScreenToClient(screen)));
}

void RemoveMessage(UINT MsgMin, UINT MsgMax, HWND Wnd) {
  MSG msg;
  // PeekMessage can return WM_QUIT whatever the filter says; without posting it again the message
  // loop would never learn that it should end.
  if (PeekMessageW(&msg, Wnd, MsgMin, MsgMax, PM_REMOVE) && msg.message == WM_QUIT)
    PostQuitMessage(static_cast<int>(msg.wParam));
}

void RemoveMouseMessage(HWND Wnd) { RemoveMessage(FirstMouseMessage, LastMouseMessage, Wnd); }

void RemoveMouseMove(HWND Wnd) { RemoveMessage(WM_MOUSEMOVE, WM_MOUSEMOVE, Wnd); }

void SetFormCaptionVisible(TForm& Form, bool Visible) {
  const TFormBorderStyle border = Form.BorderStyle();
  if (border == TFormBorderStyle::bsNone) return;
  HWND window = Form.Handle();
  const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set: a form with only a
  // thin border has no caption.
  const bool hasCaption = (style & WS_CAPTION) == WS_CAPTION;
  if (hasCaption == Visible) return;
  const bool tool = border == TFormBorderStyle::bsToolWindow || border == TFormBorderStyle::bsSizeToolWin;
  const int captionHeight = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION);
  DWORD fresh = style;
  int height = Form.Height();
  if (Visible) {
    fresh |= WS_CAPTION;
    if (border == TFormBorderStyle::bsDialog) fresh |= DS_MODALFRAME;
    height += captionHeight;
  } else {
    // This clears both border bits as well, so the switch puts back one of them to leave the form
    // a frame. The height shrinks by the caption to keep the client area's size.
    fresh &= ~static_cast<DWORD>(WS_CAPTION);
    switch (border) {
      case TFormBorderStyle::bsToolWindow:
        fresh |= WS_DLGFRAME;
        break;
      case TFormBorderStyle::bsDialog:
        fresh |= WS_DLGFRAME | DS_MODALFRAME;
        break;
      default:
        fresh |= WS_BORDER;
        break;
    }
    height -= captionHeight;
    // A maximized form keeps its height.
    if (Form.WindowState() == wsMaximized) height += captionHeight;
  }
  SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(fresh));
  // Windows caches the frame's metrics; SWP_FRAMECHANGED makes it compute the non-client area
  // again from the new style.
  SetWindowPos(window, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  Form.SetHeight(height);
  Form.Repaint();
}

bool GetMinAnimate() {
  ANIMATIONINFO info{};
  info.cbSize = sizeof(info);
  if (!SystemParametersInfoW(SPI_GETANIMATION, sizeof(info), &info, 0)) return false;
  return info.iMinAnimate != 0;
}

bool SetMinAnimate(bool Value) {
  ANIMATIONINFO info{};
  info.cbSize = sizeof(info);
  info.iMinAnimate = Value ? 1 : 0;
  return SystemParametersInfoW(SPI_SETANIMATION, sizeof(info), &info, 0) != FALSE;
}

void HideWindowRgn(TWinControl& Control) {
  HRGN empty = CreateRectRgn(0, 0, 0, 0);
  // The window owns the region from now on, unless the system refused it.
  if (!SetWindowRgn(Control.Handle(), empty, FALSE)) DeleteObject(empty);
}

void ShowWindowRgn(TWinControl& Control) {
  HWND window = Control.Handle();
  SetWindowRgn(window, nullptr, TRUE);
  UpdateWindow(window);
}

// Two nested pairs take `Tag` through 1, 2, 1, 0: the region is set on leaving 0 and taken away on
// returning to it.
void BeginHideWindow(TWinControl& Control) {
  if (Control.Tag() == 0) HideWindowRgn(Control);
  Control.SetTag(Control.Tag() + 1);
}

void EndHideWindow(TWinControl& Control) {
  // An end without its begin would leave the count below zero and the next begin unable to hide.
  if (Control.Tag() <= 0) return;
  Control.SetTag(Control.Tag() - 1);
  if (Control.Tag() == 0) ShowWindowRgn(Control);
}

void SetDragOrigin(int X, int Y) { DragOrigin = TPoint{X, Y}; }

bool DragThresholdReached(const TControl& Control, int X, int Y) {
  if (CaptureControl() != &Control) return false;
  // In 64 bits: coordinates far apart must not wrap round to a small distance.
  const std::int64_t dx = std::llabs(static_cast<std::int64_t>(X) - DragOrigin.X);
  const std::int64_t dy = std::llabs(static_cast<std::int64_t>(Y) - DragOrigin.Y);
  // With a system distance of 4 and an origin at X 100, the positions 96 and 104 reach it, while
  // 97 to 103 do not.
  return dx >= GetSystemMetrics(SM_CXDRAG) || dy >= GetSystemMetrics(SM_CYDRAG);
}

}  // namespace orv
