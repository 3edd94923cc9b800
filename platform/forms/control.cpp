#include "platform/forms/control.h"

#include <algorithm>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/form.h"
#include "platform/forms/menus.h"
#include "platform/forms/screen.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_control.h"

namespace orv {
namespace {

TControl* CaptureControl_ = nullptr;

constexpr TControlStyle DefaultStyle = csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks;
constexpr TPoint KeyboardPoint{-1, -1};

// The window that a control draws on and takes the mouse through: its own, or its parent's.
TWinControl* WindowOf(TControl& Control) {
  if (auto* windowed = dynamic_cast<TWinControl*>(&Control)) return windowed;
  return Control.Parent();
}

TMouseButton ButtonOf(UINT Msg) {
  switch (Msg) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
      return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      return mbMiddle;
    default:
      return mbLeft;
  }
}

}  // namespace

TPoint PointFromLParam(LPARAM Value) {
  return TPoint{static_cast<short>(LOWORD(Value)), static_cast<short>(HIWORD(Value))};
}

LPARAM PointToLParam(TPoint Point) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(Point.X)),
                    static_cast<WORD>(static_cast<short>(Point.Y)));
}

TControl* CaptureControl() { return CaptureControl_; }

void SetCaptureControl(TControl* Control) {
  if (!Control) {
    CaptureControl_ = nullptr;
    HWND captured = GetCapture();
    if (captured && TWinControl::FromHandle(captured)) ReleaseCapture();
    return;
  }
  TWinControl* window = WindowOf(*Control);
  if (!window || !window->HandleAllocated()) return;
  CaptureControl_ = Control;
  SetCapture(window->Handle());
}

TControl::TControl() : Color_(clBtnFace), ControlStyle_(DefaultStyle) {
  Font_.OnChange = [this](TObject&) { FontPropertiesChanged(); };
}

TControl::~TControl() {
  Destroying_ = true;
  if (CaptureControl_ == this) SetCaptureControl(nullptr);
  if (Application().MouseControl_ == this) Application().MouseControl_ = nullptr;
  if (Application().HintControl_ == this) Application().HideHint();
  if (Parent_) Parent_->RemoveControl(*this);
}

void TControl::SetParent(TWinControl* Value) {
  if (Value == Parent_) return;
  if (Value == this) return;
  if (Parent_) Parent_->RemoveControl(*this);
  Parent_ = nullptr;
  if (Value) {
    Value->InsertControl(*this);
    Parent_ = Value;
    if (ParentColor_) ParentColorChanged();
    if (ParentFont_) ParentFontChanged();
    UpdateAnchorRules();
    if (Align_ != alNone) Parent_->Realign();
    Invalidate();
  }
}

void TControl::StoreBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  Left_ = ALeft;
  Top_ = ATop;
  Width_ = AWidth;
  Height_ = AHeight;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == Left_ && ATop == Top_ && AWidth == Width_ && AHeight == Height_) return;
  const bool sized = AWidth != Width_ || AHeight != Height_;
  Invalidate();
  StoreBounds(ALeft, ATop, AWidth, AHeight);
  Invalidate();
  UpdateAnchorRules();
  BoundsChanged();
  if (sized) Resize();
  if (Align_ != alNone && Parent_) Parent_->Realign();
}

void TControl::UpdateAnchorRules() {
  if (!Parent_ || Parent_->Realigning_) return;
  AnchorBounds_ = BoundsRect();
  AnchorParentSize_ = TPoint{Parent_->ClientWidth(), Parent_->ClientHeight()};
}

TRect TControl::GetClientRect() const { return TRect{0, 0, Width_, Height_}; }

int TControl::ClientWidth() const {
  const TRect r = GetClientRect();
  return r.Right - r.Left;
}

int TControl::ClientHeight() const {
  const TRect r = GetClientRect();
  return r.Bottom - r.Top;
}

void TControl::SetClientSize(int AWidth, int AHeight) {
  const TRect r = GetClientRect();
  SetBounds(Left_, Top_, Width_ - (r.Right - r.Left) + AWidth, Height_ - (r.Bottom - r.Top) + AHeight);
}

TPoint TControl::ClientOrigin() const {
  if (!Parent_) return TPoint{Left_, Top_};
  const TPoint origin = Parent_->ClientOrigin();
  return TPoint{origin.X + Left_, origin.Y + Top_};
}

TPoint TControl::ClientToScreen(TPoint Point) const {
  const TPoint origin = ClientOrigin();
  return TPoint{Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint Point) const {
  const TPoint origin = ClientOrigin();
  return TPoint{Point.X - origin.X, Point.Y - origin.Y};
}

void TControl::SetAlign(TAlign Value) {
  if (Value == Align_) return;
  Align_ = Value;
  if (Parent_) {
    if (Value == alNone) UpdateAnchorRules();
    Parent_->Realign();
  }
}

void TControl::SetAnchors(TAnchors Value) {
  if (Value == Anchors_) return;
  Anchors_ = Value;
  UpdateAnchorRules();
}

void TControl::SetVisible(bool Value) {
  if (Value == Visible_) return;
  Visible_ = Value;
  VisibleChanged();
}

bool TControl::Showing() const { return Visible_ && Parent_ && Parent_->Showing(); }

void TControl::SetEnabled(bool Value) {
  if (Value == Enabled_) return;
  Enabled_ = Value;
  EnabledChanged();
}

void TControl::SetColor(TColor Value) {
  if (Value == Color_ && !ParentColor_) return;
  ParentColor_ = false;
  if (Value == Color_) return;
  Color_ = Value;
  ColorChanged();
}

void TControl::SetParentColor(bool Value) {
  if (Value == ParentColor_) return;
  ParentColor_ = Value;
  if (Value && Parent_) ParentColorChanged();
}

void TControl::SetParentFont(bool Value) {
  if (Value == ParentFont_) return;
  ParentFont_ = Value;
  if (Value && Parent_) ParentFontChanged();
}

void TControl::FontPropertiesChanged() {
  // A font set on the control itself stops following the parent's.
  if (!FontFromParent_) ParentFont_ = false;
  FontChanged();
}

void TControl::SetCursor(TCursor Value) {
  if (Value == Cursor_) return;
  Cursor_ = Value;
  if (Application().MouseControl() == this && Screen().Cursor() == crDefault && Value != crDefault)
    ::SetCursor(Screen().CursorHandle(Value));
}

void TControl::SetShowHint(bool Value) {
  ShowHint_ = Value;
  ParentShowHint_ = false;
}

void TControl::SetParentShowHint(bool Value) {
  ParentShowHint_ = Value;
  if (Value && Parent_) ShowHint_ = Parent_->ShowHint();
}

void TControl::SetCaption(std::string_view Value) { SetText(Value); }

void TControl::SetText(std::string_view Value) {
  if (Value == Text_) return;
  Text_ = std::string(Value);
  TextChanged();
}

void TControl::SetPopupMenu(TPopupMenu* Value) { PopupMenu_ = Value; }

bool TControl::MouseCapture() const { return CaptureControl_ == this; }

void TControl::SetMouseCapture(bool Value) {
  if (Value == MouseCapture()) return;
  SetCaptureControl(Value ? this : nullptr);
}

void TControl::Invalidate() {
  if (!Visible_ || !Parent_ || !Parent_->HandleAllocated()) return;
  const RECT r = ToRECT(BoundsRect());
  InvalidateRect(Parent_->Handle(), &r, (ControlStyle_ & csOpaque) ? FALSE : TRUE);
}

void TControl::Update() {
  if (Parent_) Parent_->Update();
}

void TControl::Repaint() {
  Invalidate();
  Update();
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
  TMessage message{Msg, WParam, LParam, 0};
  WndProc(message);
  return message.Result;
}

void TControl::Click() {
  if (OnClick && !Destroying_) OnClick(*this);
}

void TControl::DblClick() {
  if (OnDblClick && !Destroying_) OnDblClick(*this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseDown) OnMouseDown(*this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (OnMouseMove) OnMouseMove(*this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (OnMouseUp) OnMouseUp(*this, Button, Shift, X, Y);
}

void TControl::MouseEnter() {
  if (OnMouseEnter && !Destroying_) OnMouseEnter(*this);
}

void TControl::MouseLeave() {
  if (OnMouseLeave && !Destroying_) OnMouseLeave(*this);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool handled = false;
  if (OnMouseWheel) OnMouseWheel(*this, Shift, WheelDelta, MousePos, handled);
  return handled;
}

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (OnContextPopup) OnContextPopup(*this, MousePos, Handled);
}

bool TControl::HitTest(int, int) { return true; }

bool TControl::DialogChar(char32_t) { return false; }

void TControl::EnabledChanged() { Invalidate(); }

void TControl::VisibleChanged() {
  if (!Parent_) return;
  if (Parent_->HandleAllocated()) {
    const RECT r = ToRECT(BoundsRect());
    InvalidateRect(Parent_->Handle(), &r, TRUE);
  }
  if (Align_ != alNone) Parent_->Realign();
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::FontChanged() { Invalidate(); }

void TControl::TextChanged() {}

void TControl::ParentColorChanged() {
  if (!ParentColor_ || !Parent_) return;
  if (Color_ == Parent_->Color()) return;
  Color_ = Parent_->Color();
  ColorChanged();
}

void TControl::ParentFontChanged() {
  if (!ParentFont_ || !Parent_) return;
  FontFromParent_ = true;
  Font_.Assign(Parent_->Font());
  FontFromParent_ = false;
}

void TControl::Resize() {
  if (OnResize && !Destroying_) OnResize(*this);
}

void TControl::DefaultHandler(TMessage&) {}

void TControl::HandleMouseMessage(TMessage& Message) {
  UINT msg = Message.Msg;
  const bool doubleClick = msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK;
  // Without csDoubleClicks a double click is a second plain press.
  if (doubleClick && !(ControlStyle_ & csDoubleClicks)) msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
  const TPoint p = PointFromLParam(Message.LParam);
  TShiftState shift = MouseShiftState(Message.WParam);
  switch (msg) {
    case WM_MOUSEMOVE:
      DefaultHandler(Message);
      MouseMove(shift, p.X, p.Y);
      return;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK: {
      const TMouseButton button = ButtonOf(msg);
      DefaultHandler(Message);
      if (ControlStyle_ & csCaptureMouse) SetMouseCapture(true);
      if (msg == WM_LBUTTONDBLCLK || msg == WM_RBUTTONDBLCLK || msg == WM_MBUTTONDBLCLK) {
        if (button == mbLeft && (ControlStyle_ & csClickEvents)) DblClick();
        shift |= ssDouble;
      }
      if (button == mbLeft && (ControlStyle_ & csClickEvents)) ControlState_ |= csClicked;
      MouseDown(button, shift, p.X, p.Y);
      return;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      const TMouseButton button = ButtonOf(msg);
      DefaultHandler(Message);
      if (ControlStyle_ & csCaptureMouse) SetMouseCapture(false);
      const bool clicked = button == mbLeft && (ControlState_ & csClicked);
      if (button == mbLeft) ControlState_ &= ~csClicked;
      MouseUp(button, shift, p.X, p.Y);
      // The click follows the release handling, so a button's look is settled when it runs.
      if (clicked && PointInRect(GetClientRect(), p)) Click();
      return;
    }
    default:
      DefaultHandler(Message);
  }
}

void TControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
      HandleMouseMessage(Message);
      return;
    case WM_CONTEXTMENU: {
      TPoint point = PointFromLParam(Message.LParam);
      const bool byKeyboard = point == KeyboardPoint;
      bool handled = false;
      DoContextPopup(byKeyboard ? KeyboardPoint : ScreenToClient(point), handled);
      if (handled) {
        Message.Result = 1;
        return;
      }
      TPopupMenu* menu = GetPopupMenu();
      if (menu && menu->AutoPopup()) {
        if (CaptureControl_) SetCaptureControl(nullptr);
        menu->SetPopupComponent(this);
        if (byKeyboard) point = ClientToScreen(TPoint{0, 0});
        menu->Popup(point.X, point.Y);
        Message.Result = 1;
        return;
      }
      DefaultHandler(Message);
      return;
    }
    default:
      DefaultHandler(Message);
  }
}

}  // namespace orv
