// What the menu tests share: a scripted run of a menu's modal loop, real messages posted to its
// windows, and pictures of its windows.
#pragma once

#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

#include "platform/forms/application.h"
#include "ui/graphics/dib.h"
#include "ui/menus/menu_window.h"
#include "ui/menus/quick_menu.h"

namespace orv::test {

inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A step runs each time the loop is idle until it returns true; then the next one runs. When the
// steps are done, or after a few seconds, the menu is closed so that a failing test cannot hang.
// True when the menu closed by itself.
using TStep = std::function<bool()>;

inline bool RunScripted(TQuickPopupMenu& Menu, int X, int Y, std::vector<TStep> Steps,
                        TMenuItem* Item = nullptr) {
  std::size_t next = 0;
  bool forced = false;
  const DWORD start = GetTickCount();
  constexpr DWORD Limit = 8000;
  Application().OnIdle = [&](TObject&, bool& Done) {
    Done = false;
    if (GetTickCount() - start > Limit || next >= Steps.size()) {
      forced = CloseActivePopupMenu();
      return;
    }
    if (Steps[next]())
      ++next;
    else
      Sleep(1);
  };
  Menu.PopupEx(X, Y, nullptr, Item);
  Application().OnIdle = nullptr;
  return !forced;
}

// A step that is done at once.
inline TStep Do(std::function<void()> Action) {
  return [Action = std::move(Action)] {
    Action();
    return true;
  };
}

inline TPoint ItemCentre(const TQuickPopupMenuWindow& Window, const TMenuItem& Item) {
  const TRect r = Window.ItemRect(Item);
  return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

inline void PostMouse(HWND Window, UINT Msg, TPoint Client, WPARAM Keys = 0) {
  PostMessageW(Window, Msg, Keys, MAKELPARAM(static_cast<WORD>(Client.X), static_cast<WORD>(Client.Y)));
}

inline void PostClickAt(const TQuickPopupMenuWindow& Window, const TMenuItem& Item) {
  HWND h = const_cast<TQuickPopupMenuWindow&>(Window).Handle();
  const TPoint p = ItemCentre(Window, Item);
  PostMouse(h, WM_MOUSEMOVE, p);
  PostMouse(h, WM_LBUTTONDOWN, p, MK_LBUTTON);
  PostMouse(h, WM_LBUTTONUP, p);
}

inline void PostKey(HWND Window, WPARAM Key) {
  PostMessageW(Window, WM_KEYDOWN, Key, 1);
  PostMessageW(Window, WM_KEYUP, Key, 1 | 0xC0000000);
}

// The window as it paints itself, in a 24-bit image (0x00RRGGBB pixels).
inline void Render(TQuickPopupMenuWindow& Window, TDIB& Image) {
  Image.CreateSize(Window.ClientWidth(), Window.ClientHeight(), 24, false);
  Window.PaintTo(Image.GetDC(), TRect{0, 0, Window.ClientWidth(), Window.ClientHeight()});
  GdiFlush();
}

// A colour as the pixels of a 24-bit image hold it.
inline std::uint32_t Pixel(TColor Color) {
  return (Color & 0xFF) << 16 | (Color & 0xFF00) | (Color >> 16 & 0xFF);
}

}  // namespace orv::test
