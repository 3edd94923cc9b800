// `THintWindow`: the small pop-up that shows a control's short hint (the part before "|") when the
// pointer rests on a control that shows hints. The application owns one and drives it from the
// pointer's enter and leave; presses, keys and `TApplication::HideHint` take it away. It never takes
// the activation or the mouse. User-interface thread only.
#pragma once

#include <string>

#include "platform/forms/custom_control.h"
#include "platform/forms/timer.h"

namespace orv {

class THintWindow : public TCustomControl {
 public:
  THintWindow();
  // Shows Text with its top-left corner at a screen point (kept on the monitor).
  void ActivateHint(TPoint ScreenPoint, const std::string& Text);
  void ReleaseHint();
  bool Showing() const override;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void Paint() override;
};

}  // namespace orv
