#include "ui/controls/selector.h"

#include <algorithm>
#include <cstdint>

#include "platform/forms/system_colors.h"

namespace orv {

bool TNoClicksGraphicControl::HitTest(int X, int Y) {
  return (ControlStyle() & csNoStdEvents) == 0 && TQuickGraphicControl::HitTest(X, Y);
}

TColor GetParentColor(const TControl& Control, TColor Default) {
  return Control.Parent() != nullptr ? ColorToRGB(Control.Parent()->Color()) : Default;
}

void TCustomSelector::ResetToDefault() {
  ChangeValue(DefaultValue_, true);
  if (OnRelease) OnRelease(*this);
}

int TCustomSelector::FractionToValue(int V) const {
  // In 64 bits: the span of a full 32-bit range does not fit an Integer.
  const std::int64_t span = std::int64_t{Max} - Min + 1;
  const std::int64_t value = Min + ((std::int64_t{V} * span) >> 16);
  return static_cast<int>(std::clamp<std::int64_t>(value, Min, std::max(Min, Max)));
}

}  // namespace orv
