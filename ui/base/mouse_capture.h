// The one pointer capture that every dragged control shares (knobs, number bars, wheels, scroll bars,
// envelope handles): the pointer is hidden, the drag reads relative motion only and wraps round inside
// the screen, and at the end the pointer reappears at the restore point. In stylus mode (an absolute
// pointing device, read once from the settings) the pointer is never moved. Also the three selection
// cursors of the wheels, installed in the screen's cursor table. User-interface thread only; the state
// is process-wide.
#pragma once

#include <windows.h>

#include "platform/forms/reg_ini_file.h"
#include "platform/os/geometry.h"

namespace orv {

// The restore point's X while no capture is active.
inline constexpr int NoMouseCapture = 0x7FFFFFFF;
// How far inside the confinement rectangle the pointer wraps round.
inline constexpr int MouseWrapMargin = 32;

inline constexpr int crSelDown = 128;
inline constexpr int crSelUpDown = 129;
inline constexpr int crSelUp = 130;

// The settings class library's registry sections, under their name in this library.
using TQuickRegIniFile = TRegIniFile;
inline constexpr char StylusSettingKey[] = "Software\\Quorvex\\Shared\\General";
inline constexpr char StylusSettingValue[] = "UseStylus";

// Screen point where the pointer reappears; X is `NoMouseCapture` while idle. A caller may overwrite it
// during a capture to choose where the pointer comes back.
TPoint MouseCaptureOrigin();
void SetMouseCaptureOrigin(TPoint Value);
bool MouseCaptureActive();
// The motion of the last `GetMouseDelta` as last position minus current: positive when the pointer
// moved left or up.
TPoint MouseDelta();
// The rectangle inside which the pointer wraps round, fixed at start-up.
TRect MouseWrapRect();

// Hides the pointer and starts a capture at screen point P; nothing while one is active.
void BeginMouseCapture(TPoint P);
// One step of relative motion: sets `MouseDelta` and wraps the pointer round inside the wrap rectangle.
void GetMouseDelta();
// Puts the pointer back at the restore point (unless in stylus mode) and shows it; false, doing
// nothing, when no capture was active.
bool EndMouseCapture();

bool StylusMode();
void SetStylusMode(bool Value);
// "UseStylus" under the settings key, with the current mode as default.
void ReadStylusSetting();
// Makes the selection cursors and installs them as screen cursors 128, 129 and 130.
void LoadSelectionCursors();

// Start-up: the stylus setting, the idle state, the wrap rectangle and the cursors. Runs on the
// user-interface thread, never while the library is being loaded.
void InitializeMouseCapture();
// Shut-down: ends a capture still in progress (the pointer comes back visible) and frees the cursors.
void FinalizeMouseCapture();

}  // namespace orv
