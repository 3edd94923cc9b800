// Form layouts as tables: a constructor lists its controls with their parents, bounds and the few
// settings that most of them have, and `Place` applies the rows in order. User-interface thread only.
#pragma once

#include <span>

#include "platform/forms/control.h"

namespace orv {

struct TPlacement {
  TControl* Control = nullptr;
  TWinControl* Parent = nullptr;
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
  TAnchors Anchors = akLeft | akTop;
  TAlign Align = alNone;
  NativeInt Tag = 0;
  // Left as they are when null.
  const char* Name = nullptr;
  const char* Caption = nullptr;
  const char* Hint = nullptr;
};

// Sets parent, bounds, anchors, alignment, tag, name, caption and hint, row by row.
void Place(std::span<const TPlacement> Rows);

}  // namespace orv
