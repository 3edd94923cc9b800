// The image strips that the tool dialogs and the frames inside them share: the wheels' cap, value ring
// and background, the envelope wheels, the check box, and the button strip and envelope selector of
// an embedded editor frame. One module per process, made when the first dialog needs it and freed when
// the library shuts its windows down. User-interface thread only.
#pragma once

#include "platform/forms/object.h"
#include "ui/graphics/dibmp.h"

namespace orv {

class TMEResModule : public TComponent {
 public:
  // Loads every strip from the library's resources; a missing resource leaves its strip empty.
  TMEResModule();

  TDIBmpList ADSRWheelIL;       // 61 frames of 19 x 19
  TDIBmpList ToolWheelIL;       // 10 frames of 17 x 18 with alpha, drawn blended
  TDIBmpList ToolWheelMaskIL;   // 32 x 28, 8 bits: the value ring
  TDIBmpList ToolWheelBackIL;   // 34 x 31
  TDIBmpList CheckBoxIL;        // 4 frames of 14 x 14
  TDIBmpList ToolBtnsIL;        // 20 frames of 40 x 11
  TDIBmpList ToolEditVolSelIL;  // 240 x 15
};

// The process's module, made on first use.
TMEResModule& MEResModule();

// A strip of Frames frames stacked over their coverage (colour over black above, white where opaque
// below) as one strip of premultiplied 32-bit pixels.
void JoinCoverage(TDIBmp& Strip, int Frames);
// The green channel of a 24-bit picture as an 8-bit strip: a mask.
void MakeMask(TDIBmp& Strip);

}  // namespace orv
