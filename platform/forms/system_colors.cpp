#include "platform/forms/system_colors.h"

#include <windows.h>

namespace orv {

namespace {
constexpr TColor IndexMask = 0xFF;
constexpr TColor RGBMask = 0x00FFFFFF;
}  // namespace

bool IsSystemColor(TColor Color) { return (Color & SystemColorFlag) == SystemColorFlag; }

TColor ColorToRGB(TColor Color) {
  if (IsSystemColor(Color)) return GetSysColor(static_cast<int>(Color & IndexMask)) & RGBMask;
  return Color & RGBMask;
}

}  // namespace orv
