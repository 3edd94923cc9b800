// What the dialog tests share: a scratch folder, acting from inside a dialog's own modal loop, and
// writing a window's picture to a file for a look by eye.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../graphics/sheet_png.h"
#include "platform/forms/application.h"
#include "platform/forms/timer.h"
#include "platform/forms/win_text.h"
#include "ui/graphics/dib.h"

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
  timer->SetOnTimer([timer, tries, Window = std::move(Window), Step = std::move(Step)](TObject&) {
    HWND window = Window();
    if (--*tries > 0 && !(window && IsWindowVisible(window) && IsWindowEnabled(window))) return;
    timer->SetEnabled(false);
    Application().Post([timer] {
      std::erase_if(waiting, [timer](const std::unique_ptr<TTimer>& t) { return t.get() == timer; });
    });
    Step();
  });
}

// The window's picture as the screen shows it, written as Name.png where ORV_SHEET_DIR names.
inline void SaveSheet(HWND Window, const std::string& Name) {
  if (!SheetFolder() || !Window) return;
  RECT r;
  GetWindowRect(Window, &r);
  const TDIB shot(r.right - r.left, r.bottom - r.top, 24, false);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.GetDC(), 0, 0, shot.Width(), shot.Height(), screen, r.left, r.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
  WriteSheetPng(shot, Name + ".png");
}

}  // namespace orv::test
