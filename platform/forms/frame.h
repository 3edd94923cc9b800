// `TFrame`: a windowed container of controls that is itself placed on a form or another control (the
// editor frame, embedded in the editor window and in tool dialogs). User-interface thread only.
#pragma once

#include "platform/forms/win_control.h"

namespace orv {

class TFrame : public TWinControl {
 public:
  TFrame();
};

}  // namespace orv
