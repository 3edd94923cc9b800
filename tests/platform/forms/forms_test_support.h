// What the window tests share: pumping the queue, sending mouse and key messages as the system would,
// and reading pixels back from a window.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "platform/forms/control.h"
#include "platform/forms/win_control.h"

namespace orv::test {

// Dispatches waiting messages (with character translation) until the queue is empty.
inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// Pumps until Done holds or the time is up; true when it held.
inline bool PumpUntil(const std::function<bool()>& Done, int Milliseconds = 5000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (!Done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    Pump();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

inline LPARAM At(int X, int Y) { return MAKELPARAM(static_cast<WORD>(X), static_cast<WORD>(Y)); }

// A mouse message at a client point of a window, as the system sends it.
inline void Mouse(TWinControl& Window, UINT Msg, int X, int Y, WPARAM Keys = 0) {
  SendMessageW(Window.Handle(), Msg, Keys, At(X, Y));
}

inline void Click(TWinControl& Window, int X, int Y) {
  Mouse(Window, WM_MOUSEMOVE, X, Y);
  Mouse(Window, WM_LBUTTONDOWN, X, Y, MK_LBUTTON);
  Mouse(Window, WM_LBUTTONUP, X, Y);
}

// A key press as the queue delivers it to the focused window: down, the characters it makes, up.
inline void PressKey(WORD Key) {
  HWND focus = GetFocus();
  PostMessageW(focus, WM_KEYDOWN, Key, 1);
  PostMessageW(focus, WM_KEYUP, Key, 1 | (1u << 30) | (1u << 31));
  Pump();
}

// The colour of a client pixel of a window as it is on the screen now.
inline COLORREF PixelAt(HWND Window, int X, int Y) {
  HDC dc = GetDC(Window);
  const COLORREF colour = GetPixel(dc, X, Y);
  ReleaseDC(Window, dc);
  return colour;
}

// Paints everything that waits to be painted.
inline void Paint(HWND Window) {
  RedrawWindow(Window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

}  // namespace orv::test
