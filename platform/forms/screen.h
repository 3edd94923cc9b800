// `TScreen`: the screen as the program sees it: its size, the monitors' work areas, the table of
// cursors by number and the one cursor that overrides all controls' cursors. `Screen()` is the one
// instance. User-interface thread only.
#pragma once

#include <windows.h>

#include <map>

#include "platform/forms/control.h"
#include "platform/os/geometry.h"

namespace orv {

class TScreen : public TObject {
 public:
  // crDefault lets every control show its own cursor; any other cursor shows everywhere at once.
  TCursor Cursor() const { return Cursor_; }
  void SetCursor(TCursor Value);
  // The cursor of a number: the system's shapes, or a cursor installed with `SetCursorHandle` (the
  // table does not own it); unknown numbers give the arrow.
  HCURSOR CursorHandle(TCursor Cursor) const;
  void SetCursorHandle(TCursor Cursor, HCURSOR Handle);

  int Width() const;
  int Height() const;
  // The rectangle that covers every monitor.
  TRect DesktopRect() const;
  // The work area of the primary monitor (the desktop without task bars).
  TRect WorkAreaRect() const;
  // The work area and the bounds of the monitor nearest to a screen point.
  TRect MonitorWorkArea(TPoint Point) const;
  TRect MonitorRect(TPoint Point) const;

 private:
  friend TScreen& Screen();
  TScreen() = default;
  TCursor Cursor_ = crDefault;
  std::map<TCursor, HCURSOR> Cursors_;
};

TScreen& Screen();

// Lines to scroll for one notch of the mouse wheel (the system's setting, 3 by default).
int WheelScrollLines();

}  // namespace orv
