// The skinned library's plain displays that hold no value: a box its owner paints, one frame of a
// bitmap strip, a label (wrapping, alignment, transparency, an engraved look, automatic size) and a
// bevel that is a border or an etched rule. User-interface thread only.
#pragma once

#include <cstdint>

#include "audio/base/colors.h"
#include "platform/forms/label.h"
#include "ui/base/frame_painters.h"
#include "ui/controls/selector.h"
#include "ui/graphics/dibmp.h"

namespace orv {

// A set of flags (16 bits), in their stored order.
using TQuickLabelOptions = std::uint16_t;
inline constexpr TQuickLabelOptions loAutoSize = 1 << 0;
inline constexpr TQuickLabelOptions loWordWrap = 1 << 1;
inline constexpr TQuickLabelOptions loTransparent = 1 << 2;
inline constexpr TQuickLabelOptions loNoFlicker = 1 << 3;
inline constexpr TQuickLabelOptions loNoClicks = 1 << 4;
inline constexpr TQuickLabelOptions loEndEllipsis = 1 << 5;
inline constexpr TQuickLabelOptions loShowDisabled = 1 << 6;
inline constexpr TQuickLabelOptions loHCenter = 1 << 7;
inline constexpr TQuickLabelOptions loVCenter = 1 << 8;

using TBevelOptions = std::uint8_t;
inline constexpr TBevelOptions boPlain = 1 << 0;

// The factor of bevel and border shades, and the shade factors of engraved (disabled) text.
inline constexpr int DefaultBevelDepth = 86;
inline constexpr int EngravedDarkFactor = 86;
inline constexpr int EngravedLightFactor = 60;

// Border widths by `TQuickBorderStyle`.
int QuickBorderWidth(TQuickBorderStyle Style);

class TQuickPaintBox : public TNoClicksGraphicControl {
 public:
  TQuickPaintBox();
  TNotifyEvent OnPaint;

 protected:
  void Paint() override;
};

class TQuickBmpList : public TNoClicksGraphicControl {
 public:
  TQuickBmpList();
  ~TQuickBmpList() override;

  // The strip in use: the control's own, or the `SourceBmpList`'s once loaded.
  TDIBmp& Glyph() { return *Glyph_; }
  void SetGlyph(TGraphic* Value);
  bool GlyphShared() const { return Glyph_ != &OwnGlyph_; }
  int ILIndex() const { return ILIndex_; }
  // Limited to the strip's last frame when the strip counts frames; a non-positive index is a pixel
  // offset into the strip.
  void SetILIndex(int Value);
  int XOffset() const;
  void SetXOffset(int Value) { SetILIndex(-Value); }
  TQuickBmpList* SourceBmpList = nullptr;
  void Loaded() override;

 protected:
  void Paint() override;

 private:
  TDIBmp OwnGlyph_;
  TDIBmp* Glyph_ = &OwnGlyph_;
  int ILIndex_ = 0;
};

class TQuickLabel : public TQuickGraphicControl {
 public:
  TQuickLabel();
  TAlignment Alignment() const { return Alignment_; }
  void SetAlignment(TAlignment Value);
  TTextLayout Layout() const { return Layout_; }
  void SetLayout(TTextLayout Value);
  TQuickLabelOptions Options() const { return Options_; }
  void SetOptions(TQuickLabelOptions Value);
  void Loaded() override;
  // Sizes the label to its caption (with `loAutoSize`).
  void AdjustBounds();

 protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  UINT DrawFlags() const;

 private:
  TAlignment Alignment_ = taLeftJustify;
  TTextLayout Layout_ = tlTop;
  TQuickLabelOptions Options_ = loAutoSize;
};

class TQuickBevel : public TNoClicksGraphicControl {
 public:
  TQuickBevel();
  TQuickBorderStyle BorderStyle() const { return BorderStyle_; }
  void SetBorderStyle(TQuickBorderStyle Value);
  int BevelDepth() const { return BevelDepth_; }
  void SetBevelDepth(int Value);
  const TColorShades& Shades() const { return Shades_; }
  TBevelOptions Options() const { return Options_; }
  void SetOptions(TBevelOptions Value);
  void SetParent(TWinControl* Value) override;

 protected:
  void Paint() override;
  void ParentColorChanged() override;

 private:
  void UpdateShades();
  TQuickBorderStyle BorderStyle_ = bsSingle;
  int BevelDepth_ = DefaultBevelDepth;
  TColorShades Shades_;
  TBevelOptions Options_ = 0;
};

}  // namespace orv
