// Windowed skinned containers: `TQuickBorderedControl` draws a border of the border painters in its
// non-client area (the number and scroll bars derive from it), and `TQuickPanel` is a container with a
// raised, sunken or flat face and an optional caption tab at its top-left corner. User-interface
// thread only.
#pragma once

#include "audio/base/colors.h"
#include "ui/base/frame_painters.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_controls.h"

namespace orv {

enum TQuickPanelStyle { psDefault, psSunken, psFlat };

class TQuickBorderedControl : public TExtraQuickCustomControl {
 public:
  TQuickBorderedControl();
  TQuickBorderStyle BorderStyle() const { return BorderStyle_; }
  // Makes the window again, so that the frame is recalculated.
  void SetBorderStyle(TQuickBorderStyle Value);
  int BevelDepth() const { return BevelDepth_; }
  void SetBevelDepth(int Value);
  const TColorShades& Shades() const { return Shades_; }
  void SetParent(TWinControl* Value) override;

 protected:
  void WndProc(TMessage& Message) override;
  void ParentColorChanged() override;
  void UpdateShades();
  TColorShades Shades_;

 private:
  TQuickBorderStyle BorderStyle_ = bsNone;
  int BevelDepth_ = DefaultBevelDepth;
};

class TQuickPanel : public TQuickBorderedControl {
 public:
  TQuickPanel();
  TQuickPanelStyle Style() const { return Style_; }
  void SetStyle(TQuickPanelStyle Value);
  // The caption's distance from the tab's left edge.
  int TextLeft() const { return TextLeft_; }
  void SetTextLeft(int Value);

 protected:
  void Paint() override;
  void TextChanged() override;
  void ColorChanged() override;

 private:
  void PaintCaptionTab(const TColorShades& Shades);
  TQuickPanelStyle Style_ = psDefault;
  int TextLeft_ = 0;
};

}  // namespace orv
