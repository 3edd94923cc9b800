// A plain window of the test's own, standing for a host program's window that the layer does not own.
#pragma once

#include <windows.h>

#include <vector>

namespace orv::test {

class THostWindow {
 public:
  THostWindow(int X = 300, int Y = 200, int Width = 400, int Height = 300) {
    static const bool registered = [] {
      WNDCLASSEXW wc{};
      wc.cbSize = sizeof(wc);
      wc.lpfnWndProc = Proc;
      wc.hInstance = GetModuleHandleW(nullptr);
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
      wc.lpszClassName = L"OrvTestHost";
      return RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    Handle = CreateWindowExW(0, L"OrvTestHost", L"Host", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE,
                             X, Y, Width, Height, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(Handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;
  ~THostWindow() { DestroyWindow(Handle); }

  HWND Handle = nullptr;
  // Key messages that reached the host's own window procedure.
  std::vector<UINT> Keys;

 private:
  static LRESULT CALLBACK Proc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
    auto* self = reinterpret_cast<THostWindow*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
    if (self && (Msg == WM_KEYDOWN || Msg == WM_MOUSEWHEEL)) self->Keys.push_back(Msg);
    return DefWindowProcW(Window, Msg, WParam, LParam);
  }
};

}  // namespace orv::test
