#include "platform/forms/screen.h"

#include "platform/forms/canvas.h"

namespace orv {
namespace {

struct TSystemCursor {
  TCursor Cursor;
  int Resource;  // IDC_...
};

constexpr TSystemCursor SystemCursors[] = {
    {crArrow, 32512},    {crCross, 32515},  {crIBeam, 32513},     {crSizeNESW, 32643},  {crSizeNS, 32645},
    {crSizeNWSE, 32642}, {crSizeWE, 32644}, {crUpArrow, 32516},   {crHourGlass, 32514}, {crNo, 32648},
    {crAppStart, 32650}, {crHelp, 32651},   {crHandPoint, 32649}, {crSizeAll, 32646},
};
constexpr int ArrowResource = 32512;

// Asks the window under the pointer to set its cursor again.
void RefreshCursor() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  HWND window = WindowFromPoint(p);
  if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return;
  const LRESULT hit = SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  SendMessageW(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window), MAKELPARAM(hit, WM_MOUSEMOVE));
}

TRect MonitorInfoRect(TPoint Point, bool WorkArea) {
  MONITORINFO info{};
  info.cbSize = sizeof(info);
  HMONITOR monitor = MonitorFromPoint(ToPOINT(Point), MONITOR_DEFAULTTONEAREST);
  if (!monitor || !GetMonitorInfoW(monitor, &info)) return {};
  return FromRECT(WorkArea ? info.rcWork : info.rcMonitor);
}

}  // namespace

TScreen& Screen() {
  static TScreen screen;
  return screen;
}

void TScreen::SetCursor(TCursor Value) {
  if (Value == Cursor_) return;
  Cursor_ = Value;
  if (Value != crDefault) {
    ::SetCursor(CursorHandle(Value));
  } else {
    RefreshCursor();
  }
}

HCURSOR TScreen::CursorHandle(TCursor Cursor) const {
  const auto found = Cursors_.find(Cursor);
  if (found != Cursors_.end()) return found->second;
  if (Cursor == crNone) return nullptr;
  for (const TSystemCursor& system : SystemCursors)
    if (system.Cursor == Cursor) return LoadCursorW(nullptr, MAKEINTRESOURCEW(system.Resource));
  return LoadCursorW(nullptr, MAKEINTRESOURCEW(ArrowResource));
}

void TScreen::SetCursorHandle(TCursor Cursor, HCURSOR Handle) {
  if (Handle) {
    Cursors_[Cursor] = Handle;
  } else {
    Cursors_.erase(Cursor);
  }
}

int TScreen::Width() const { return GetSystemMetrics(SM_CXSCREEN); }

int TScreen::Height() const { return GetSystemMetrics(SM_CYSCREEN); }

TRect TScreen::DesktopRect() const {
  const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
  return Bounds(left, top, GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
}

TRect TScreen::WorkAreaRect() const {
  RECT r{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &r, 0)) return Bounds(0, 0, Width(), Height());
  return FromRECT(r);
}

TRect TScreen::MonitorWorkArea(TPoint Point) const { return MonitorInfoRect(Point, true); }

TRect TScreen::MonitorRect(TPoint Point) const { return MonitorInfoRect(Point, false); }

int WheelScrollLines() {
  UINT lines = 3;
  if (!SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0)) lines = 3;
  return static_cast<int>(lines);
}

}  // namespace orv
