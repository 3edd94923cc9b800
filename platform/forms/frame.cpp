#include "platform/forms/frame.h"

namespace orv {

TFrame::TFrame() { SetBounds(0, 0, 320, 240); }

}  // namespace orv
