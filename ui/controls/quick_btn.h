// The skinned push, toggle and menu buttons. A button draws one frame of a bitmap strip or a painted
// frame style with glyph and caption, toggles or springs back, can drop a pop-up menu at one of its
// sides, answers keyboard accelerators, and animates an effect level between its normal and pressed
// or hovered look on one effect timer shared by all buttons (and by the bars' smoothing and the
// circle wheels). Its `Value` (0 or 1) mirrors `Down`. User-interface thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "audio/base/colors.h"
#include "platform/forms/menus.h"
#include "ui/base/frame_painters.h"
#include "ui/base/quick_timers.h"
#include "ui/controls/selector.h"
#include "ui/graphics/dibmp.h"

namespace orv {

enum TPopupAlign : std::uint8_t { Popup_Right, Popup_Bottom, Popup_Normal, Popup_Left, Popup_Top };

// Where the caption goes; the glyph takes the other side.
enum TTextAlign : std::uint8_t {
  ttaTopLeft,
  ttaTop,
  ttaTopRight,
  ttaRight,
  ttaBottomRight,
  ttaBottom,
  ttaBottomLeft,
  ttaLeft,
  ttaCenter,
  ttaBitmapRight
};

using TNumGlyphs = int;  // 1..2147483647

// P is in the button's coordinates and may be moved.
using TBeforePopup = std::function<void(TObject& Sender, TPoint& P)>;

// A set of flags, in their stored order.
using TTransBtnOptions = std::uint32_t;
inline constexpr TTransBtnOptions tbDirectClick = 1u << 0;        // the click fires on the press
inline constexpr TTransBtnOptions tbNoRelease = 1u << 1;          // a button that is down ignores presses
inline constexpr TTransBtnOptions tbNoLostFocus = 1u << 2;        // no look change while dragging off
inline constexpr TTransBtnOptions tbShowPressed = 1u << 3;        // content shifts one pixel when down
inline constexpr TTransBtnOptions tbTransparentBitmap = 1u << 4;  // stored; changes nothing
inline constexpr TTransBtnOptions tbAutoDisabledGlyph = 1u << 5;  // stored; changes nothing
inline constexpr TTransBtnOptions tbOnOver = 1u << 6;             // repaints and highlights on hover
inline constexpr TTransBtnOptions tbAutoOnOverGlyph = 1u << 7;    // stored; changes nothing
inline constexpr TTransBtnOptions tbShowDisabled = 1u << 8;       // the caption is drawn disabled
inline constexpr TTransBtnOptions tbHasDownGlyph = 1u << 9;       // the strip holds a down frame
inline constexpr TTransBtnOptions tbHasDisabledGlyph = 1u << 10;  // ... a disabled frame
inline constexpr TTransBtnOptions tbHasOnOverGlyph = 1u << 11;    // ... a hover frame
inline constexpr TTransBtnOptions tbTrashGlyph = 1u << 12;        // stored; changes nothing
inline constexpr TTransBtnOptions tbAutoSize = 1u << 13;          // bitmap buttons take the frame size
inline constexpr TTransBtnOptions tbBorder = 1u << 14;            // a border by `BorderStyle`
inline constexpr TTransBtnOptions tbFocusParent = 1u << 15;       // a left press focuses the parent
inline constexpr TTransBtnOptions tbTransparent = 1u << 16;       // framed styles paint over the parent
inline constexpr TTransBtnOptions tbOwnPopupProp = 1u << 17;      // the menu is tinted with `Color`
inline constexpr TTransBtnOptions tbInvalidate = 1u << 18;        // state changes invalidate
inline constexpr TTransBtnOptions tbHiddenAnim = 1u << 19;        // animates also while not visible
inline constexpr TTransBtnOptions tbDownArrow = 1u << 20;         // a small down arrow at the right
inline constexpr TTransBtnOptions tbHighlight = 1u << 21;         // caption highlighted, hovered or down
inline constexpr TTransBtnOptions tbCanEdit = 1u << 22;           // for the drop-down selector
inline constexpr TTransBtnOptions tbSplitList = 1u << 23;         // for the drop-down selector

inline constexpr TTransBtnOptions DefaultBtnOptions = tbHasDownGlyph | tbTrashGlyph | tbAutoSize;

// The effect level of the fully pressed or hovered look, and the divisor that turns a level into
// the blend's alpha (0..256).
inline constexpr int FXLevelFull = 12288;
inline constexpr int FXAlphaDivisor = 48;
// `PressState` while no left press is in progress.
inline constexpr std::uint8_t NoPress = 2;
// An `AccelKey` that disables every keyboard activation.
inline constexpr std::uint8_t AccelKeyNone = 255;
// The factor of the face shades.
inline constexpr int BtnShadeFactor = 86;
inline constexpr unsigned DefaultFXInterval = 24;

class TCustomQuickBtn;

// Drops Menu at Screen for Button and returns after the menu has closed. The skinned menus install it
// so that their own menus take the button's `PopupAlign` and, with `tbOwnPopupProp`, the tint of its
// `Color` for that one showing. Unset, the menu's own `Popup` runs.
using TBtnPopupHook = std::function<void(TPopupMenu& Menu, TCustomQuickBtn& Button, TPoint Screen)>;
TBtnPopupHook& BtnPopupHook();

class TCustomQuickBtn : public TCustomSelector {
 public:
  TCustomQuickBtn();
  ~TCustomQuickBtn() override;

  // --- strip and frames
  // The strip in use: the button's own or one borrowed from `BmpList` or `SourceButton`.
  TDIBmp& Glyph() { return *Glyph_; }
  // Assigns into the strip in use.
  void SetGlyph(TGraphic* Value);
  bool GlyphBorrowed() const { return Glyph_ != &OwnGlyph_; }
  int FrameWidth = 0;
  int FrameHeight = 0;
  // Borrowed from when the form is loaded.
  TCustomQuickBtn* SourceButton = nullptr;
  TDIBmpList* BmpList() const { return BmpList_; }
  void SetBmpList(TDIBmpList* Value);
  // The frame of the normal look.
  int ILIndex() const { return ILIndex_; }
  void SetILIndex(int Value);
  // Offsets added to `ILIndex`.
  int DownFrame = 0;
  int DisabledFrame = 0;
  int OverFrame = 0;
  TNumGlyphs NumGlyphs() const { return Glyph_->FrameCount(); }
  void SetNumGlyphs(TNumGlyphs Value);

  // --- effect
  TFXSpeed FXAttack = 85;
  TFXSpeed FXRelease = 64;
  int FXLevel = 0;    // 0..FXLevelFull
  bool FXOn = false;  // rising
  TFXType FXType() const { return FXType_; }
  void SetFXType(TFXType Value);
  TFXWhen FXWhen = FX_OnPress;
  TFXBlink FXBlink = FX_NoBlink;
  bool FlashPending = false;
  // Nothing with `FX_None`; else the level rises (On) or falls on the shared timer, or jumps when the
  // button cannot be seen and `tbHiddenAnim` is clear.
  void AnimateFX(bool On);
  void SetFXOn(bool Value);
  // Rises to full and falls back once.
  void FlashFX();

  // --- look
  TNotifyEvent OnPaint;  // after the button's own painting
  int Spacing() const { return Spacing_; }
  void SetSpacing(int Value);
  TBtnFrameStyle Style() const { return Style_; }
  void SetStyle(TBtnFrameStyle Value);
  TTextAlign TextAlign() const { return TextAlign_; }
  void SetTextAlign(TTextAlign Value);
  TTransBtnOptions Options() const { return Options_; }
  void SetOptions(TTransBtnOptions Value);
  TQuickBorderStyle BorderStyle() const { return BorderStyle_; }
  void SetBorderStyle(TQuickBorderStyle Value);
  void SetShowEnabled(bool Value);
  bool MouseInside = false;
  bool FixedClientRect = false;
  bool PressedLook = false;
  TColorShades Shades;

  // --- state
  bool Down() const { return Down_; }
  virtual void SetDown(bool Value);
  // `SetDown`, then `OnClick` when Notify, only when Value differs from `Down`.
  void SetDownEx(bool Value, bool Notify);
  void ToggleDown() { SetDownEx(!Down_, true); }
  // The look jumps to Value unless an effect is running.
  void SetDownNoAnim(bool Value);
  void ChangeValue(int V, bool Notify) override;
  // True: a click toggles `Down`; false: the button springs back.
  bool StayDown = true;
  std::uint8_t AccelKey = 0;
  // The pressed look before the left press in progress, or `NoPress`.
  std::uint8_t PressState = NoPress;

  // --- menu
  TPopupAlign PopupAlign = Popup_Right;
  TMouseButton PopupButton = mbRight;
  TBeforePopup BeforePopup;
  TPopupMenu* GetPopupMenu() const override;

  void Loaded() override;

  // --- layout
  // Where the glyph goes in R by `TextAlign` and `Spacing`.
  TRect GetGlyphRect(const TRect& R) const;
  // Frame offsets, frame size, 24-bit strips for blending, automatic size, and the shrink of
  // transparent caption-less bitmap buttons to their glyph.
  void UpdateGlyphLayout();

 protected:
  void Paint() override;
  void CalcClientRect() override;
  void PaintGlyph(const TRect& R);
  void PaintFramed(const TRect& Bounds);
  void DrawCaptionText(TRect& R, const TRect& GR);
  void ShrinkToGlyph();
  // The look changed: invalidates with `tbInvalidate`, else repaints at once.
  void LookChanged();

  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  bool DialogChar(char32_t Key) override;
  void EnabledChanged() override;
  void ColorChanged() override;
  void TextChanged() override;
  void WndProc(TMessage& Message) override;

  // One effect step; false when the button leaves the timer.
  bool FXStep();

 private:
  void FXTick();
  void DropMenu();
  void LeaveHandling();
  // The flags of the style, the options and the strip's draw mode.
  void ApplyStyleFlags();
  // The body of `UpdateGlyphLayout`, run under its re-entry guard.
  void LayOutGlyph();
  void BorrowGlyph(TDIBmp& Strip);

  TDIBmp OwnGlyph_;
  TDIBmp* Glyph_ = &OwnGlyph_;
  TDIBmpList* BmpList_ = nullptr;
  int ILIndex_ = 0;
  TFXType FXType_ = FX_None;
  int Spacing_ = 2;
  TBtnFrameStyle Style_ = FS_Bitmap;
  TTextAlign TextAlign_ = ttaCenter;
  TTransBtnOptions Options_ = DefaultBtnOptions;
  TQuickBorderStyle BorderStyle_ = bsDouble;
  bool Down_ = false;
  bool Updating_ = false;
  // Cleared by the destructor: a menu's modal loop may outlive the button that dropped it.
  std::shared_ptr<bool> Alive_ = std::make_shared<bool>(true);
};

class TQuickBtn : public TCustomQuickBtn {
 public:
  void SetDown(bool Value) override;
};

class TQuickCheckBox : public TCustomQuickBtn {
 public:
  TQuickCheckBox();
  bool Checked() const { return Down(); }
  void SetChecked(bool Value) { SetDown(Value); }
  void SetDown(bool Value) override;
};

// The shared effect timer: Tick runs once at once, then on every tick until the object leaves.
void RegisterButtonFX(TQuickMethod Tick);
void UnregisterButtonFX(const void* Object);
// Milliseconds between effect steps (24 unless the host's tick setting changes it).
unsigned FXInterval();
void SetFXInterval(unsigned Ms);
// The shared effect timer, or nullptr before the first effect.
TQuickSharedTimer* ButtonFXTimer();
// Frees the shared effect timer so that the library can be unloaded.
void FinalizeButtonFX();

}  // namespace orv
