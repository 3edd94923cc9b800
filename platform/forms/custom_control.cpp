#include "platform/forms/custom_control.h"

namespace orv {

TCustomControl::TCustomControl() : Canvas_(*this) {}

void TCustomControl::PaintWindow(HDC DC) {
  const TCanvasScope scope(Canvas_, DC);
  Paint();
}

}  // namespace orv
