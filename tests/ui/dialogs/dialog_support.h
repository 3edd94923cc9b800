// What the dialog tests share: a scratch folder, acting from inside a dialog's own modal loop, and
// writing a window's picture to a file for a look by eye.
#pragma once

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/forms/win_text.h"

namespace orv::test {

// A fresh folder under the temporary folder, without a trailing "\".
inline std::string ScratchFolder(const std::string& Name) {
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, path);
  std::string folder = Narrow(path) + Name;
  CreateDirectoryW(Wide(folder).c_str(), nullptr);
  return folder;
}

inline void TouchFile(const std::string& Path) {
  HANDLE file = CreateFileW(Wide(Path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

// Runs Step inside the dialog's loop once Ready holds and the dialog window is visible and enabled (or
// after four seconds, so that a dialog that never gets there fails the test instead of hanging it).
inline void WhenReady(std::function<HWND()> Window, std::function<void()> Step) {
  static std::vector<std::unique_ptr<TTimer>> waiting;
  TTimer* timer = waiting.emplace_back(std::make_unique<TTimer>()).get();
  auto tries = std::make_shared<int>(400);
  timer->SetInterval(10);
  timer->SetOnTimer([timer, tries, Window, Step](TObject&) {
    HWND window = Window();
    if (--*tries > 0 && !(window && IsWindowVisible(window) && IsWindowEnabled(window))) return;
    timer->SetEnabled(false);
    Application().Post([timer] {
      std::erase_if(waiting, [timer](const std::unique_ptr<TTimer>& t) { return t.get() == timer; });
    });
    Step();
  });
}

// With ORV_SHEETS set to a folder, the window's picture goes there as Name.bmp.
inline void SaveSheet(HWND Window, const std::string& Name) {
  const char* folder = std::getenv("ORV_SHEETS");
  if (!folder || !Window) return;
  RECT r;
  GetWindowRect(Window, &r);
  const int width = r.right - r.left, height = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFOHEADER info{sizeof(info), width, height, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  const int stride = (width * 3 + 3) & ~3;
  std::vector<char> pixels(static_cast<std::size_t>(stride) * height);
  GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  BITMAPFILEHEADER file{0x4D42, static_cast<DWORD>(sizeof(BITMAPFILEHEADER) + sizeof(info) + pixels.size()),
                        0, 0, sizeof(BITMAPFILEHEADER) + sizeof(info)};
  std::ofstream out(std::string(folder) + "/" + Name + ".bmp", std::ios::binary);
  out.write(reinterpret_cast<const char*>(&file), sizeof(file));
  out.write(reinterpret_cast<const char*>(&info), sizeof(info));
  out.write(pixels.data(), static_cast<std::streamsize>(pixels.size()));
}

}  // namespace orv::test
