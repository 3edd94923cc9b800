/*
 * Turns pointer movement into steps without limit for controls that are dragged, by hiding the
 * cursor and moving it to the opposite side when it nears an edge. InitializeMouseCapture must run
 * first, since it sets the wrap rectangle; then each drag is a begin, repeated GetMouseDelta calls
 * and an end. The state is shared by the whole program, so one capture exists at a time.
 */
#include "ui/base/mouse_capture.h"

#include <array>

#include "audio/base/rects.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

// The X value alone marks whether a capture is running; Y means nothing while it is not.
TPoint Origin{NoMouseCapture, 0};
TPoint Last;
TPoint Delta;
TRect Wrap;
bool Stylus = false;

// Stylus motion counts double: a pen covers the screen in one sweep.
constexpr int StylusScale = 2;

// The selection cursors, in the order of their cursor numbers: resources drawn with the rest of the
// artwork.
constexpr std::array<const wchar_t*, 3> CursorResources{L"SELDOWN", L"SELUPDOWN", L"SELUP"};

std::array<HCURSOR, 3> Cursors{};

}  // namespace

TPoint MouseCaptureOrigin() { return Origin; }
void SetMouseCaptureOrigin(TPoint Value) { Origin = Value; }
bool MouseCaptureActive() { return Origin.X != NoMouseCapture; }
TPoint MouseDelta() { return Delta; }
TRect MouseWrapRect() { return Wrap; }

void BeginMouseCapture(TPoint P) {
  // ShowCursor counts its calls, so a second begin must not hide the cursor again: one end would
  // no longer bring it back.
  if (MouseCaptureActive()) return;
  ShowCursor(FALSE);
  Origin = P;
  Last = P;
}

void GetMouseDelta() {
  POINT c{};
  GetCursorPos(&c);
  const TPoint current = FromPOINT(c);
  // Previous minus current, so moving left or up is positive.
  Delta = TPoint{Last.X - current.X, Last.Y - current.Y};
  Last = current;
  if (Stylus) {
    Delta = TPoint{StylusScale * Delta.X, StylusScale * Delta.Y};
    return;
  }
  // The jump changes Last after Delta is taken and so never counts as movement. With Wrap from 10
  // to 1910, going from 12 to 5 gives 7 and puts the pointer at 1905, where the next delta starts.
  const int width = Wrap.Right - Wrap.Left;
  const int height = Wrap.Bottom - Wrap.Top;
  if (Last.X < Wrap.Left) {
    Last.X += width;
  } else if (Last.X > Wrap.Right) {
    Last.X -= width;
  }
  if (Last.Y < Wrap.Top) {
    Last.Y += height;
  } else if (Last.Y > Wrap.Bottom) {
    Last.Y -= height;
  }
  if (Last != current) SetCursorPos(Last.X, Last.Y);
}

bool EndMouseCapture() {
  if (!MouseCaptureActive()) return false;
  if (!Stylus) SetCursorPos(Origin.X, Origin.Y);
  ShowCursor(TRUE);
  Origin.X = NoMouseCapture;
  return true;
}

bool StylusMode() { return Stylus; }
void SetStylusMode(bool Value) { Stylus = Value; }

void ReadStylusSetting() {
  const TQuickRegIniFile settings(StylusSettingKey);
  // The present mode is the default, so it stays when no setting is stored.
  SetStylusMode(settings.ReadBool("", StylusSettingValue, Stylus));
}

void LoadSelectionCursors() {
  for (std::size_t i = 0; i < CursorResources.size(); ++i) {
    if (Cursors[i]) DestroyCursor(Cursors[i]);
    Cursors[i] = static_cast<HCURSOR>(
        LoadImageW(Application().Instance(), CursorResources[i], IMAGE_CURSOR, 0, 0, LR_DEFAULTCOLOR));
    Screen().SetCursorHandle(crSelDown + static_cast<int>(i), Cursors[i]);
  }
}

void InitializeMouseCapture() {
  ReadStylusSetting();
  Origin.X = NoMouseCapture;
  RECT clip{};
  if (!GetClipCursor(&clip)) {
    // Nothing confines the pointer: the whole desktop, every monitor.
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN), top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    clip = RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
  }
  Wrap = FromRECT(clip);
  // The margin lets the pointer pass the edge of Wrap before the screen stops it.
  RectInflate(Wrap, -MouseWrapMargin, -MouseWrapMargin);
  LoadSelectionCursors();
}

void FinalizeMouseCapture() {
  // Shows the cursor again if a drag is still running.
  EndMouseCapture();
  for (std::size_t i = 0; i < Cursors.size(); ++i) {
    if (!Cursors[i]) continue;
    // The screen lets go of the handle before it is destroyed.
    Screen().SetCursorHandle(crSelDown + static_cast<int>(i), nullptr);
    DestroyCursor(Cursors[i]);
    Cursors[i] = nullptr;
  }
}

}  // namespace orv
