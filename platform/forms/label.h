// `TLabel`: a line of text without a window, sized to its text unless `AutoSize` is off.
// User-interface thread only.
#pragma once

#include "platform/forms/graphic_control.h"

namespace orv {

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };

class TLabel : public TGraphicControl {
 public:
  TLabel();
  bool AutoSize() const { return AutoSize_; }
  void SetAutoSize(bool Value);
  TAlignment Alignment() const { return Alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return Layout_; }
  void SetLayout(TTextLayout Value);
  // A transparent label leaves its background to the parent.
  bool Transparent() const { return Transparent_; }
  void SetTransparent(bool Value);

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;

 private:
  void AdjustBounds();
  bool AutoSize_ = true;
  TAlignment Alignment_ = taLeftJustify;
  TTextLayout Layout_ = tlTop;
  bool Transparent_ = false;
};

}  // namespace orv
