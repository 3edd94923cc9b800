// Keyboard and mouse vocabulary of the window layer: shift states, mouse buttons, menu shortcuts and
// caption accelerators. Pure values and functions; the state queries read the calling thread's input
// state, so call them on the user-interface thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace orv {

// A set of flags: the modifier keys and the mouse buttons held, and whether a press is a double click.
using TShiftState = std::uint16_t;
inline constexpr TShiftState ssShift = 0x01;
inline constexpr TShiftState ssAlt = 0x02;
inline constexpr TShiftState ssCtrl = 0x04;
inline constexpr TShiftState ssLeft = 0x08;
inline constexpr TShiftState ssRight = 0x10;
inline constexpr TShiftState ssMiddle = 0x20;
inline constexpr TShiftState ssDouble = 0x40;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

// The modifier keys down now (GetKeyState: the state of the message being handled).
TShiftState KeyboardShiftState();
// The shift state of a mouse message: its key flags (MK_...) plus the Alt key.
TShiftState MouseShiftState(WPARAM KeyFlags);
// The shift state of a key message from its lParam (the Alt bit) and the keyboard.
TShiftState KeyDataToShiftState(LPARAM KeyData);

// A virtual key in the low byte plus modifier bits, as menu items carry it; 0 is none.
using TShortCut = std::uint16_t;
inline constexpr TShortCut scShift = 0x2000;
inline constexpr TShortCut scCtrl = 0x4000;
inline constexpr TShortCut scAlt = 0x8000;
inline constexpr TShortCut scNone = 0;

TShortCut ShortCut(WORD Key, TShiftState Shift);
// "Ctrl+Alt+V", "F2", "Shift+Del": modifiers in the order Shift, Ctrl, Alt, then the key's name.
std::string ShortCutToText(TShortCut Value);
// The inverse of `ShortCutToText`, ignoring case; scNone for a text it does not know.
TShortCut TextToShortCut(std::string_view Text);

// The character after the first single "&" of a caption ("&&" is a literal ampersand), upper-cased for
// ASCII letters; 0 when the caption has none.
char32_t CaptionAccelerator(std::string_view Caption);
// True when Key (compared without regard to ASCII case) is the caption's accelerator.
bool IsAccel(char32_t Key, std::string_view Caption);
// The caption as shown: single ampersands removed, "&&" turned into "&".
std::string StripAccelerators(std::string_view Caption);

}  // namespace orv
