// `TPanel`: a plain container with an optional bevel and a centred caption. User-interface thread only.
#pragma once

#include "platform/forms/custom_control.h"

namespace orv {

enum TBevelCut { bvNone, bvLowered, bvRaised };

class TPanel : public TCustomControl {
 public:
  // 185 x 41 in the button face colour, raised, with the name as caption until one is set.
  TPanel();
  TBevelCut BevelOuter() const { return BevelOuter_; }
  void SetBevelOuter(TBevelCut Value);
  // Room between the bevel and the caption area.
  int BorderWidth() const { return BorderWidth_; }
  void SetBorderWidth(int Value);

 protected:
  void Paint() override;
  void TextChanged() override { Invalidate(); }

 private:
  TBevelCut BevelOuter_ = bvRaised;
  int BorderWidth_ = 0;
};

}  // namespace orv
