// Colours of the window layer: plain `TColor` values and the system's own colours, which stand for a
// colour of the current scheme until `ColorToRGB` looks them up. User-interface thread (the lookup reads
// the system's settings).
#pragma once

#include "platform/os/geometry.h"

namespace orv {

// A system colour has the top byte set and the system's colour index in the low byte.
inline constexpr TColor SystemColorFlag = 0xFF000000;
constexpr TColor SystemColor(int Index) { return SystemColorFlag | static_cast<TColor>(Index); }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clBtnFace = SystemColor(15);              // COLOR_BTNFACE
inline constexpr TColor clBtnText = SystemColor(18);              // COLOR_BTNTEXT
inline constexpr TColor clWindow = SystemColor(5);                // COLOR_WINDOW
inline constexpr TColor clWindowText = SystemColor(8);            // COLOR_WINDOWTEXT
inline constexpr TColor clMenu = SystemColor(4);                  // COLOR_MENU
inline constexpr TColor clMenuText = SystemColor(7);              // COLOR_MENUTEXT
inline constexpr TColor clHighlight = SystemColor(13);            // COLOR_HIGHLIGHT
inline constexpr TColor clHighlightText = SystemColor(14);        // COLOR_HIGHLIGHTTEXT
inline constexpr TColor clGrayText = SystemColor(17);             // COLOR_GRAYTEXT
inline constexpr TColor clActiveCaption = SystemColor(2);         // COLOR_ACTIVECAPTION
inline constexpr TColor clInactiveCaption = SystemColor(3);       // COLOR_INACTIVECAPTION
inline constexpr TColor clCaptionText = SystemColor(9);           // COLOR_CAPTIONTEXT
inline constexpr TColor clInactiveCaptionText = SystemColor(19);  // COLOR_INACTIVECAPTIONTEXT

bool IsSystemColor(TColor Color);
// The RGB value of a colour: system colours looked up, others with their top byte cleared.
TColor ColorToRGB(TColor Color);

}  // namespace orv
