// What the control tests share: pumping, painting, and reading a window's pixels back.
#pragma once

#include <windows.h>

#include <cstdint>

#include "ui/graphics/dib.h"

namespace orv::test {

inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

inline void Paint(HWND Window) {
  RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  GdiFlush();
}

// The window's client area as it is on the screen now, in a 24-bit image (0x00RRGGBB pixels).
inline void Capture(HWND Window, TDIB& Image) {
  RECT r;
  GetClientRect(Window, &r);
  Image.CreateSize(r.right, r.bottom, 24, false);
  HDC dc = GetDC(Window);
  BitBlt(Image.GetDC(), 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(Window, dc);
  GdiFlush();
}

// A bitmap whose every pixel tells where it came from: red = column, green = row.
inline void MakeCoordinateBitmap(TDIB& Bmp, int Width, int Height) {
  Bmp.CreateSize(Width, Height, 24, true);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      Bmp.SetPixel24(x, y, static_cast<std::uint32_t>(x) << 16 | static_cast<std::uint32_t>(y) << 8 | 0x40);
}

}  // namespace orv::test
