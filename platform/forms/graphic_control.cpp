#include "platform/forms/graphic_control.h"

namespace orv {

TGraphicControl::TGraphicControl() : Canvas_(*this) {}

void TGraphicControl::WndProc(TMessage& Message) {
  if (Message.Msg == WM_PAINT) {
    if (HDC dc = reinterpret_cast<HDC>(Message.WParam)) {
      const TCanvasScope scope(Canvas_, dc);
      Paint();
    }
    Message.Result = 0;
    return;
  }
  TControl::WndProc(Message);
}

}  // namespace orv
