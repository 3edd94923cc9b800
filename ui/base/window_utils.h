// Small services over windows and controls: handing a mouse press from one control to another,
// taking pending mouse messages out of the queue, hiding a window by an empty region (nesting),
// showing or hiding a form's caption, the system's minimize animation, and drag thresholds.
// User-interface thread only; the drag origin is process-wide.
#pragma once

#include <windows.h>

#include "platform/forms/control.h"
#include "platform/forms/form.h"
#include "platform/forms/keys.h"
#include "platform/forms/win_control.h"

namespace orv {

// Source takes the release of Button at its point (X, Y), then Target (when given) the press of the
// same button at the same screen point, both synchronously.
void PassMouseDown(TControl& Source, TControl* Target, TMouseButton Button, TShiftState Shift, int X, int Y);
// Takes at most one pending message in MsgMin..MsgMax for Wnd (0: any window of the thread) out of the
// queue; a quit message met on the way stays posted.
void RemoveMessage(UINT MsgMin, UINT MsgMax, HWND Wnd);
// Mouse moves to wheel turns.
void RemoveMouseMessage(HWND Wnd);
void RemoveMouseMove(HWND Wnd);

void SetFormCaptionVisible(TForm& Form, bool Visible);

// The system's minimize and restore animation; false when it cannot be read.
bool GetMinAnimate();
// For this session only (not written to the user's profile); true when the system took it.
bool SetMinAnimate(bool Value);

// The window stays shown with nothing of it visible (an empty window region), without redrawing.
void HideWindowRgn(TWinControl& Control);
// Takes the region away, redrawing the window at once.
void ShowWindowRgn(TWinControl& Control);
// Nest through the control's `Tag`: the first Begin hides, the matching last End shows again.
void BeginHideWindow(TWinControl& Control);
void EndHideWindow(TWinControl& Control);

// Remembers where a drag may begin (client coordinates of the control that took the press).
void SetDragOrigin(int X, int Y);
// True when Control holds the mouse and (X, Y) lies the system's drag distance or more away from the
// drag origin on either axis.
bool DragThresholdReached(const TControl& Control, int X, int Y);

}  // namespace orv
