/*
 * Runs a skinned button that springs back or toggles, can drop a menu and can fade an effect on
 * press or hover. SetDown changes the state and then starts the effect or repaints. PressState
 * holds the state from before a press, 0 or 1, so that dragging off the button can restore it;
 * NoPress means that no press is under way. The picture comes from the button's own strip or a
 * borrowed one, which must outlive its use. Handlers may destroy the button, so code that
 * continues after them first checks a shared copy of Alive_.
 */
#include "ui/controls/quick_btn.h"

#include "platform/forms/system_colors.h"
#include "platform/forms/win_control.h"
#include "ui/base/window_utils.h"

namespace orv {

namespace {

constexpr int DefaultBtnSize = 32;

// GetCapture reports a window of the calling thread. The parent's window counts as the button's
// own capture, and a parent without a window is not asked for its handle.
bool NoForeignCapture(const TControl& Button) {
  HWND capture = GetCapture();
  return capture == nullptr ||
         (Button.Parent() && Button.Parent()->HandleAllocated() && capture == Button.Parent()->Handle());
}

}  // namespace

TBtnPopupHook& BtnPopupHook() {
  static TBtnPopupHook hook;
  return hook;
}

// --- creation --------------------------------------------------------------------------------------

TCustomQuickBtn::TCustomQuickBtn() {
  Max = 1;
  DefaultValue_ = 0;
  SetControlStyle((ControlStyle() | csOpaque) & ~csDoubleClicks);
  SetBounds(Left(), Top(), DefaultBtnSize, DefaultBtnSize);
  InitColorShades(Shades, ColorToRGB(Color()), BtnShadeFactor);
  // Notices from the own strip are ignored while another is borrowed. BorrowGlyph therefore
  // switches the pointer before it clears the own strip.
  OwnGlyph_.OnChange = [this](TObject&) {
    if (!GlyphBorrowed()) UpdateGlyphLayout();
  };
  UpdateGlyphLayout();
}

TCustomQuickBtn::~TCustomQuickBtn() {
  *Alive_ = false;
  UnregisterButtonFX(this);
  // The handler captures this, and the strip is destroyed after this body has run, so the handler
  // is taken off first.
  OwnGlyph_.OnChange = nullptr;
}

void TCustomQuickBtn::BorrowGlyph(TDIBmp& Strip) {
  if (&Strip == Glyph_) return;
  Glyph_ = &Strip;
  OwnGlyph_.Clear();
}

void TCustomQuickBtn::SetGlyph(TGraphic* Value) {
  // This writes into the strip in use, so a borrowed strip changes for its other users too.
  Glyph_->Assign(Value);
  // A borrowed strip tells its owner, not us.
  if (GlyphBorrowed()) UpdateGlyphLayout();
}

void TCustomQuickBtn::SetBmpList(TDIBmpList* Value) {
  BmpList_ = Value;
  if (Value) {
    TDIBmp& strip = Value->Glyph();
    if (!strip.Empty()) {
      FrameWidth = strip.FrameWidth();
      FrameHeight = strip.Height();
    }
    BorrowGlyph(strip);
  } else {
    Glyph_ = &OwnGlyph_;
  }
  UpdateGlyphLayout();
}

void TCustomQuickBtn::Loaded() {
  TCustomSelector::Loaded();
  TCustomQuickBtn* source = SourceButton;
  if (!source || source == this) return;
  BorrowGlyph(*source->Glyph_);
  // The frame choices are taken over when both buttons show the same index; the strip and the
  // frame size are shared in either case.
  if (source->ILIndex_ == ILIndex_) {
    DownFrame = source->DownFrame;
    DisabledFrame = source->DisabledFrame;
    OverFrame = source->OverFrame;
  }
  FrameWidth = source->FrameWidth;
  FrameHeight = source->FrameHeight;
  Invalidate();
}

void TCustomQuickBtn::SetILIndex(int Value) {
  if (Value == ILIndex_) return;
  ILIndex_ = Value;
  Invalidate();
}

void TCustomQuickBtn::SetNumGlyphs(TNumGlyphs Value) {
  if (GlyphBorrowed() || Value < 1) return;
  OwnGlyph_.SetILCount(Value);
  Invalidate();
}

// --- look ------------------------------------------------------------------------------------------

void TCustomQuickBtn::LookChanged() {
  if (Options_ & tbInvalidate)
    Invalidate();
  else
    PaintNow();
}

void TCustomQuickBtn::ApplyStyleFlags() {
  // The three flags are rebuilt from nothing. FS_Bitmap gets none of them, while another style
  // with tbTransparent and a dmNormal strip gets qfDoubleBuffered and qfParentBackground.
  QuickFlags &= ~(qfDoubleBuffered | qfParentBackground | qfCanvasBackground);
  if (Style_ != FS_Bitmap) {
    QuickFlags |= qfDoubleBuffered;
    if (Options_ & tbTransparent) QuickFlags |= qfParentBackground;
    if (Glyph_->DrawMode != TDIBmpDrawMode::dmNormal) QuickFlags |= qfCanvasBackground;
  }
}

void TCustomQuickBtn::SetStyle(TBtnFrameStyle Value) {
  Style_ = Value;
  ApplyStyleFlags();
  Invalidate();
}

void TCustomQuickBtn::SetSpacing(int Value) {
  Spacing_ = Value;
  Invalidate();
}

void TCustomQuickBtn::SetTextAlign(TTextAlign Value) {
  TextAlign_ = Value;
  Invalidate();
}

void TCustomQuickBtn::SetOptions(TTransBtnOptions Value) {
  if (Value == Options_) return;
  Options_ = Value;
  ApplyStyleFlags();
  UpdateGlyphLayout();
}

void TCustomQuickBtn::SetBorderStyle(TQuickBorderStyle Value) {
  if (Value == BorderStyle_) return;
  BorderStyle_ = Value;
  Invalidate();
}

void TCustomQuickBtn::SetShowEnabled(bool Value) {
  const TTransBtnOptions options = Value ? Options_ & ~tbShowDisabled : Options_ | tbShowDisabled;
  if (options == Options_) return;
  Options_ = options;
  Invalidate();
}

void TCustomQuickBtn::CalcClientRect() {
  if (!FixedClientRect) TCustomSelector::CalcClientRect();
}

// --- state -----------------------------------------------------------------------------------------

void TCustomQuickBtn::SetDown(bool Value) {
  // MouseMove calls this repeatedly during a drag, so an unchanged state must neither repaint nor
  // restart the effect.
  if (Value == Down_) return;
  Down_ = Value;
  PressedLook = Value;
  if (FXType_ != FX_None && FXWhen == FX_OnPress) {
    // The effect falls from full on release and rises from where it is on press.
    if (!Down_) FXLevel = FXLevelFull;
    AnimateFX(Down_);
  } else {
    LookChanged();
  }
}

void TCustomQuickBtn::SetDownEx(bool Value, bool Notify) {
  if (Value == Down_) return;
  SetDown(Value);
  if (Notify && OnClick) OnClick(*this);
}

void TCustomQuickBtn::ChangeValue(int V, bool Notify) { SetDownEx(V >= 1, Notify); }

void TCustomQuickBtn::SetDownNoAnim(bool Value) {
  // With an effect part of the way, the change goes through SetDown as usual. Otherwise FXType_ is
  // hidden so that SetDown takes its plain branch, and the level is then put at the end that fits
  // the state.
  if (FXLevel > 0 && FXLevel < FXLevelFull) {
    SetDown(Value);
    return;
  }
  const TFXType type = FXType_;
  FXType_ = FX_None;
  SetDown(Value);
  FXOn = Value;
  FXLevel = Value ? FXLevelFull : 0;
  FXType_ = type;
}

void TQuickBtn::SetDown(bool Value) {
  TCustomQuickBtn::SetDown(Value);
  Value_ = Down() ? 1 : 0;
}

TQuickCheckBox::TQuickCheckBox() {
  SetStyle(FS_Plain);
  SetTextAlign(ttaBitmapRight);
  SetSpacing(4);
  PopupAlign = Popup_Normal;
}

void TQuickCheckBox::SetDown(bool Value) {
  TCustomQuickBtn::SetDown(Value);
  Value_ = Down() ? 1 : 0;
}

// --- mouse -----------------------------------------------------------------------------------------

TPopupMenu* TCustomQuickBtn::GetPopupMenu() const {
  // With another alignment MouseDown opens the menu through DropMenu, so none is offered here for
  // the ordinary context menu.
  return PopupAlign == Popup_Normal ? PopupMenu() : nullptr;
}

void TCustomQuickBtn::DropMenu() {
  TPoint p{};
  switch (PopupAlign) {
    case Popup_Right:
      p = TPoint{Width(), 0};
      break;
    case Popup_Bottom:
      p = TPoint{0, Height()};
      break;
    default:
      break;
  }
  const bool look = PressedLook;
  // This copy keeps the flag readable even after a handler has destroyed the button.
  const std::shared_ptr<bool> alive = Alive_;
  SetDown(true);
  if (BeforePopup) BeforePopup(*this, p);
  if (!*alive) return;
  // The menu is read after BeforePopup, so that handler can still supply or replace it. Without a
  // menu the button just returns to its earlier look.
  if (TPopupMenu* menu = PopupMenu()) {
    const TPoint screen = ClientToScreen(p);
    const TFXWhen when = FXWhen;
    const TFXBlink blink = FXBlink;
    const bool overEffect = FXWhen == FX_OnOver;
    // LeaveHandling fades the effect out when FXWhen is FX_OnOver. Switching to FX_OnPress keeps
    // it lit while the pointer is in the menu.
    if (overEffect) {
      FXWhen = FX_OnPress;
      FXBlink = FX_NoBlink;
      AnimateFX(true);
    }
    menu->SetPopupComponent(this);
    const TTrackButton track = menu->TrackButton();
    menu->SetTrackButton(PopupButton == mbLeft ? tbLeftButton : tbRightButton);
    // The menu's loop takes the mouse.
    if (MouseCapture()) SetMouseCapture(false);
    // A copy is called, so replacing the hook during the call cannot destroy the function that is
    // running.
    const TBtnPopupHook hook = BtnPopupHook();
    if (hook)
      hook(*menu, *this, screen);
    else
      menu->Popup(screen.X, screen.Y);
    if (!*alive) return;
    // If the button's menu was changed meanwhile, the old pointer may no longer be valid and is
    // left alone.
    if (PopupMenu() == menu) menu->SetTrackButton(track);
    if (overEffect) {
      FXWhen = when;
      FXBlink = blink;
      AnimateFX(false);
    }
  }
  // The click that closed the menu goes nowhere.
  if (Parent() && Parent()->HandleAllocated()) RemoveMouseMessage(Parent()->Handle());
  SetDown(look);
}

void TCustomQuickBtn::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  const std::shared_ptr<bool> alive = Alive_;
  TCustomSelector::MouseDown(Button, Shift, X, Y);
  if (!*alive) return;
  // BeforePopup alone is enough to get here, as it may supply the menu.
  if (Button == PopupButton && (PopupMenu() || BeforePopup)) {
    if (PopupAlign != Popup_Normal) {
      // The menu ends this press: its loop took the release.
      SetControlState(ControlState() & ~csClicked);
      DropMenu();
      return;
    }
  }
  if (Button != mbLeft) return;
  if ((Options_ & tbFocusParent) && Parent() && Parent()->CanFocus()) Parent()->SetFocus();
  if (PressState == NoPress) PressState = PressedLook ? 1 : 0;
  // With tbNoRelease a button that is already down stays down, and the press ends without a click.
  if ((Options_ & tbNoRelease) && PressState != 0) {
    PressState = NoPress;
    SetControlState(ControlState() & ~csClicked);
    SetMouseCapture(false);
    return;
  }
  SetDown(PressState == 0);
  if (Options_ & tbDirectClick) {
    // The click is made on the press, so csClicked is cleared to keep the release from making a
    // second one. A toggle also ends its press here, and later moves cannot flip it back.
    SetControlState(ControlState() & ~csClicked);
    Click();
    if (!*alive) return;
    if (StayDown) PressState = NoPress;
  }
}

void TCustomQuickBtn::MouseMove(TShiftState Shift, int X, int Y) {
  const std::shared_ptr<bool> alive = Alive_;
  TCustomSelector::MouseMove(Shift, X, Y);
  if (!*alive) return;
  if ((Options_ & tbNoLostFocus) || !(Shift & ssLeft) || PressState == NoPress) return;
  const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
  // Inside, the button shows the opposite of its state before the press; outside, that state
  // itself. With PressState 1, inside gives true != true, so up, and outside gives false != true,
  // so down.
  SetDown(inside != (PressState != 0));
}

void TCustomQuickBtn::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    // The press is settled before the base call, whose handlers may look at the state. A toggle
    // keeps what the last move left.
    PressState = NoPress;
    if (!StayDown) SetDown(false);
  }
  TCustomSelector::MouseUp(Button, Shift, X, Y);
}

void TCustomQuickBtn::MouseEnter() {
  MouseInside = Enabled();
  // While another window holds the mouse, as in a drag, passing over the button starts no hover
  // effect.
  if (FXWhen == FX_OnOver && NoForeignCapture(*this))
    AnimateFX(MouseInside);
  else if (Options_ & tbOnOver)
    PaintNow();
  TCustomSelector::MouseEnter();
}

void TCustomQuickBtn::LeaveHandling() {
  MouseInside = false;
  if (FXWhen == FX_OnOver) AnimateFX(false);
  if (Options_ & tbOnOver) PaintNow();
}

void TCustomQuickBtn::MouseLeave() {
  LeaveHandling();
  TCustomSelector::MouseLeave();
}

void TCustomQuickBtn::WndProc(TMessage& Message) {
  if (Message.Msg == WM_CONTEXTMENU) {
    // The hover look is ended before the menu opens, since the menu's loop takes the mouse.
    if (TPopupMenu* menu = GetPopupMenu(); menu && menu->AutoPopup()) LeaveHandling();
  }
  TCustomSelector::WndProc(Message);
}

// --- keyboard and notices --------------------------------------------------------------------------

bool TCustomQuickBtn::DialogChar(char32_t Key) {
  const bool mine = IsAccel(Key, Caption()) || (AccelKey != 0 && Key == AccelKey);
  // An AccelKey of AccelKeyNone or above switches off the caption's accelerator too, and 0 means
  // no extra key. Keys are also refused while the mouse is captured, so they cannot interfere with
  // a press.
  if (!mine || AccelKey >= AccelKeyNone || !Enabled() || GetCapture() != nullptr) return false;
  if (StayDown)
    ToggleDown();
  else
    Click();
  return true;
}

void TCustomQuickBtn::EnabledChanged() {
  if (!Enabled()) {
    // A toggle keeps its state; only a press in progress ends. A spring-back button is released.
    if (StayDown) {
      // The state from before the press comes back: a toggle that was down has PressState 1 and
      // returns to down.
      if (PressState != NoPress) SetDownNoAnim(PressState != 0);
    } else {
      SetDownNoAnim(false);
    }
    // The press ends here: its release clicks nothing.
    PressState = NoPress;
    SetControlState(ControlState() & ~csClicked);
    if (MouseCapture()) SetMouseCapture(false);
    MouseInside = false;
  }
  TCustomSelector::EnabledChanged();
}

void TCustomQuickBtn::ColorChanged() {
  const TColor rgb = ColorToRGB(Color());
  if (rgb != Color()) {
    SetColor(rgb);  // runs this again with the RGB value
    return;
  }
  // The shades are renewed before the base class handles the change, so a repaint from there
  // already finds the new ones.
  InitColorShades(Shades, rgb, BtnShadeFactor);
  TCustomSelector::ColorChanged();
}

void TCustomQuickBtn::TextChanged() {
  TCustomSelector::TextChanged();
  Invalidate();
}

}  // namespace orv
