// `TControl`: what every control of the window layer has, windowed or not: a parent, bounds in the
// parent's client area, alignment and anchors, visibility, enabling, colour, font, cursor, hint, a
// pop-up menu, and the mouse. A control that has no window of its own receives the mouse through its
// parent, which routes each message to the topmost enabled child whose own client rectangle holds the
// point (so a control may take clicks beyond its bounds) and whose `HitTest` agrees; the child then
// sees coordinates relative to its top-left corner. Press and release give `MouseDown`, `MouseUp` and,
// for a release over the control after a left press, `Click`; with `csCaptureMouse` the control keeps
// the mouse from press to release; double clicks reach controls with `csDoubleClicks` and are plain
// presses for the others. Setters clamp, skip an unchanged value and notify through one virtual each
// (`EnabledChanged`, `ColorChanged`, ...). Events are plain `std::function` members. User-interface
// thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/forms/graphic_objects.h"
#include "platform/forms/keys.h"
#include "platform/forms/object.h"
#include "platform/os/geometry.h"

namespace orv {

class TWinControl;
class TPopupMenu;

// A window message as a control's `WndProc` sees it; `Result` is what the window procedure returns.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;
};

// Mouse messages carry signed 16-bit client coordinates in lParam.
TPoint PointFromLParam(LPARAM Value);
LPARAM PointToLParam(TPoint Point);

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
// Which way a bar-shaped control runs.
enum TTrackBarOrientation { trHorizontal, trVertical };

// A set of flags: the parent's edges that a control keeps its distance to when the parent is sized;
// left and right together stretch it, and likewise top and bottom.
using TAnchors = std::uint8_t;
inline constexpr TAnchors akLeft = 0x01;
inline constexpr TAnchors akTop = 0x02;
inline constexpr TAnchors akRight = 0x04;
inline constexpr TAnchors akBottom = 0x08;

// A set of flags that a control class sets in its constructor.
using TControlStyle = std::uint32_t;
inline constexpr TControlStyle csAcceptsControls = 0x0001;  // may be a parent
inline constexpr TControlStyle csCaptureMouse = 0x0002;     // holds the mouse from press to release
inline constexpr TControlStyle csClickEvents = 0x0004;      // a left press and release give Click
inline constexpr TControlStyle csSetCaption = 0x0008;       // the caption follows the name
inline constexpr TControlStyle csOpaque = 0x0010;           // paints its whole area
inline constexpr TControlStyle csDoubleClicks = 0x0020;     // double clicks are told apart
inline constexpr TControlStyle csNoStdEvents = 0x0040;      // a marker that hit tests may read
inline constexpr TControlStyle csDesignInteractive = 0x0080;

// A set of flags for what a control is doing.
using TControlState = std::uint32_t;
inline constexpr TControlState csClicked = 0x0001;  // a left press is waiting for its release

// Cursor numbers: the system's shapes below 0, crDefault (the parent's or the window's own) at 0, and
// the program's own above, installed in the screen's table (`TScreen::SetCursorHandle`).
using TCursor = int;
inline constexpr TCursor crDefault = 0;
inline constexpr TCursor crNone = -1;
inline constexpr TCursor crArrow = -2;
inline constexpr TCursor crCross = -3;
inline constexpr TCursor crIBeam = -4;
inline constexpr TCursor crSizeNESW = -6;
inline constexpr TCursor crSizeNS = -7;
inline constexpr TCursor crSizeNWSE = -8;
inline constexpr TCursor crSizeWE = -9;
inline constexpr TCursor crUpArrow = -10;
inline constexpr TCursor crHourGlass = -11;
inline constexpr TCursor crNo = -18;
inline constexpr TCursor crAppStart = -19;
inline constexpr TCursor crHelp = -20;
inline constexpr TCursor crHandPoint = -21;
inline constexpr TCursor crSizeAll = -22;

using TMouseEvent =
    std::function<void(TObject& Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject& Sender, TShiftState Shift, int X, int Y)>;
// MousePos is in client coordinates, (-1, -1) when the keyboard asked for the menu.
using TContextPopupEvent = std::function<void(TObject& Sender, TPoint MousePos, bool& Handled)>;
// WheelDelta is 120 a notch, positive away from the user; MousePos is on the screen.
using TMouseWheelEvent =
    std::function<void(TObject& Sender, TShiftState Shift, int WheelDelta, TPoint MousePos, bool& Handled)>;

class TControl : public TComponent {
 public:
  TControl();
  ~TControl() override;

  TWinControl* Parent() const { return Parent_; }
  // Appends the control to the parent's list (topmost of the parent's non-windowed children).
  virtual void SetParent(TWinControl* Value);

  // Bounds in the parent's client area. Sizes below 0 become 0.
  int Left() const { return Left_; }
  int Top() const { return Top_; }
  int Width() const { return Width_; }
  int Height() const { return Height_; }
  TRect BoundsRect() const { return TRect{Left_, Top_, Left_ + Width_, Top_ + Height_}; }
  void SetLeft(int Value) { SetBounds(Value, Top_, Width_, Height_); }
  void SetTop(int Value) { SetBounds(Left_, Value, Width_, Height_); }
  void SetWidth(int Value) { SetBounds(Left_, Top_, Value, Height_); }
  void SetHeight(int Value) { SetBounds(Left_, Top_, Width_, Value); }
  virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top); }

  // The client rectangle, in the control's own coordinates: (0, 0, Width, Height) unless a class says
  // otherwise. It is also where a non-windowed control takes the mouse.
  virtual TRect GetClientRect() const;
  int ClientWidth() const;
  int ClientHeight() const;
  // Sets the size that gives this client size.
  virtual void SetClientSize(int AWidth, int AHeight);
  // The screen position of the client area's origin.
  virtual TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint Point) const;
  TPoint ScreenToClient(TPoint Point) const;

  TAlign Align() const { return Align_; }
  void SetAlign(TAlign Value);
  TAnchors Anchors() const { return Anchors_; }
  void SetAnchors(TAnchors Value);

  bool Visible() const { return Visible_; }
  void SetVisible(bool Value);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all parents up to a window that the system shows.
  virtual bool Showing() const;
  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool Value);

  TColor Color() const { return Color_; }
  void SetColor(TColor Value);
  // With ParentColor the control takes its parent's colour, now and whenever it changes.
  bool ParentColor() const { return ParentColor_; }
  void SetParentColor(bool Value);
  // Changing the font's properties changes the control's font (`FontChanged`).
  TFont& Font() { return Font_; }
  const TFont& Font() const { return Font_; }
  bool ParentFont() const { return ParentFont_; }
  void SetParentFont(bool Value);

  TCursor Cursor() const { return Cursor_; }
  void SetCursor(TCursor Value);

  // A hint is "short|long": the short part for a tooltip, the long part for a status line.
  const std::string& Hint() const { return Hint_; }
  void SetHint(std::string Value) { Hint_ = std::move(Value); }
  bool ShowHint() const { return ShowHint_; }
  void SetShowHint(bool Value);
  bool ParentShowHint() const { return ParentShowHint_; }
  void SetParentShowHint(bool Value);

  // The caption of a button or label, the text of an edit, the title of a form.
  std::string Caption() const { return GetText(); }
  void SetCaption(std::string_view Value);

  TPopupMenu* PopupMenu() const { return PopupMenu_; }
  void SetPopupMenu(TPopupMenu* Value);
  // The menu that a context-menu request shows: `PopupMenu` unless a class says otherwise.
  virtual TPopupMenu* GetPopupMenu() const { return PopupMenu_; }

  TControlStyle ControlStyle() const { return ControlStyle_; }
  void SetControlStyle(TControlStyle Value) { ControlStyle_ = Value; }
  TControlState ControlState() const { return ControlState_; }
  void SetControlState(TControlState Value) { ControlState_ = Value; }

  // True while this control holds the mouse (`CaptureControl`).
  bool MouseCapture() const;
  void SetMouseCapture(bool Value);

  // Marks the control's area for repainting by the next paint message.
  virtual void Invalidate();
  // Paints what is marked, now.
  void Update();
  void Repaint();

  // Handles a message synchronously through `WndProc`, as the window procedure would.
  LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
  // Runs once after a constructor has placed a whole form: for settings that need the others.
  virtual void Loaded() {}
  // Fires `OnClick`.
  virtual void Click();

  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TContextPopupEvent OnContextPopup;
  TMouseWheelEvent OnMouseWheel;

 protected:
  // The message handler of the control: descendants handle what they need and pass the rest on.
  virtual void WndProc(TMessage& Message);
  // What happens to a message nobody handled: the system's handling for a window, nothing otherwise.
  virtual void DefaultHandler(TMessage& Message);

  virtual void DblClick();
  // The base versions fire the events; X and Y are relative to the control's top-left corner.
  virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseMove(TShiftState Shift, int X, int Y);
  virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  // True when handled; the base fires `OnMouseWheel`.
  virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
  // The base fires `OnContextPopup`.
  virtual void DoContextPopup(TPoint MousePos, bool& Handled);
  // Whether a point of the client rectangle takes the mouse (true in the base).
  virtual bool HitTest(int X, int Y);
  // A typed character that may be a control's accelerator; true when the control took it.
  virtual bool DialogChar(char32_t Key);

  virtual void EnabledChanged();
  virtual void VisibleChanged();
  virtual void ColorChanged();
  virtual void FontChanged();
  virtual void TextChanged();
  virtual void ParentColorChanged();
  virtual void ParentFontChanged();
  // After the bounds changed, moved or sized.
  virtual void BoundsChanged() {}
  // After the size changed; fires `OnResize`.
  virtual void Resize();

  virtual std::string GetText() const { return Text_; }
  virtual void SetText(std::string_view Value);

  // Whether the control is being destroyed: notifications to user code are held back.
  bool Destroying() const { return Destroying_; }
  bool Destroying_ = false;

 private:
  friend class TWinControl;
  friend class TApplication;
  void StoreBounds(int ALeft, int ATop, int AWidth, int AHeight);
  void UpdateAnchorRules();
  void HandleMouseMessage(TMessage& Message);
  void FontPropertiesChanged();

  TWinControl* Parent_ = nullptr;
  int Left_ = 0;
  int Top_ = 0;
  int Width_ = 0;
  int Height_ = 0;
  TAlign Align_ = alNone;
  TAnchors Anchors_ = akLeft | akTop;
  // The distances that anchors keep: the bounds and the parent's client size when they were set.
  TRect AnchorBounds_;
  TPoint AnchorParentSize_;
  bool Visible_ = true;
  bool Enabled_ = true;
  TColor Color_;
  bool ParentColor_ = false;
  TFont Font_;
  bool ParentFont_ = true;
  bool FontFromParent_ = false;
  TCursor Cursor_ = crDefault;
  std::string Hint_;
  bool ShowHint_ = false;
  bool ParentShowHint_ = true;
  std::string Text_;
  TPopupMenu* PopupMenu_ = nullptr;
  TControlStyle ControlStyle_;
  TControlState ControlState_ = 0;
};

// The control that holds the mouse, or nullptr; a non-windowed one holds it through its parent's window.
TControl* CaptureControl();
void SetCaptureControl(TControl* Control);

}  // namespace orv
