// The host's hint bar: paints a plug-in text with its mark-up read (a progress bar, a shortcut in a
// box, marks for right-click, parameter, waiting and scrub direction). User-interface thread only.
#pragma once

#include <windows.h>

#include <string_view>

#include "host/hint_markup.h"

namespace orv {

inline constexpr COLORREF HintBarBack = RGB(0x2b, 0x2e, 0x33);
inline constexpr COLORREF HintBarText = RGB(0xe8, 0xe8, 0xe8);
inline constexpr COLORREF HintBarProgress = RGB(0x3d, 0x8b, 0xd9);
inline constexpr COLORREF HintBarKeys = RGB(0xf0, 0xc0, 0x40);
inline constexpr COLORREF HintBarWaiting = RGB(0xa0, 0xa0, 0xa0);

// The width of the progress bar in a bar of that width.
int ProgressWidth(int Progress, int BarWidth);

void PaintHintBar(HDC Dc, const RECT& Bounds, const THintMarkup& Markup);

}  // namespace orv
