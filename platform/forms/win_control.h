// `TWinControl`: a control with a window of its own. It parents other controls, lays out the aligned
// and anchored ones when its client area changes, paints itself and its non-windowed children, routes
// the mouse to those children, and handles the keyboard when it has the focus.
//
// The window is made on demand (`Handle`) from `CreateParams`, in a window class registered on this
// module, and all windows of the children are made with it. A control without a parent may be given a
// foreign window as parent (`SetParentWindow`, a host's window) and taken back. Messages reach
// `WndProc`; whatever it does not handle goes to the system. No exception leaves the window procedure:
// it is reported through `TApplication::HandleException`.
//
// A key message at the focused window runs, in order: the shortcuts of the pop-up menus of the control
// and its parents and their `OnShortCut` events; the form's `OnKeyDown` when it previews keys; the
// control's `KeyDown` (`OnKeyDown`), which consumes a key by setting it to 0; Tab and Shift+Tab move
// the focus in tab order. A consumed key also consumes its character. A character that no `KeyPress`
// took and that the focused control does not type (or any Alt+character) goes to the controls of the
// form as a possible accelerator (`DialogChar`). The wheel goes to the focused control and up through
// its parents until one handles it; when none does, the window that parents the whole chain (a host's)
// gets it. User-interface thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/control.h"

namespace orv {

// What `CreateParams` fills for the window of a control.
struct TCreateParams {
  std::string Caption;
  DWORD Style = 0;
  DWORD ExStyle = 0;
  int X = 0;
  int Y = 0;
  int Width = 0;
  int Height = 0;
  HWND WndParent = nullptr;
  // The class style of this module's window class (CS_DBLCLKS by default).
  UINT ClassStyle = CS_DBLCLKS;
  // A system class ("EDIT", "COMBOBOX") whose window is subclassed instead of one of this module's.
  std::wstring SystemClass;
};

using TKeyEvent = std::function<void(TObject& Sender, WORD& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObject& Sender, char32_t& Key)>;
// True when the key was a shortcut and has been handled.
using TShortCutEvent = std::function<bool(TObject& Sender, WORD Key, TShiftState Shift)>;

class TWinControl : public TControl {
 public:
  TWinControl();
  ~TWinControl() override;

  // The window, made now when it does not exist yet.
  HWND Handle();
  bool HandleAllocated() const { return Handle_ != nullptr; }
  void HandleNeeded() { Handle(); }
  // Destroys the window and makes it again with the current `CreateParams`.
  void RecreateWnd();
  // A foreign window that parents this control while it has no `Parent` (the control's window is made
  // in it at once); 0 takes it away, destroying the window, which is made again when next needed.
  HWND ParentWindow() const { return ParentWindow_; }
  void SetParentWindow(HWND Value);

  int ControlCount() const { return static_cast<int>(Controls_.size()); }
  TControl& Controls(int Index) const { return *Controls_.at(static_cast<std::size_t>(Index)); }
  // The topmost child whose client rectangle holds P (client coordinates) and takes the mouse there.
  // Windowed children are skipped unless asked for.
  TControl* ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls = false) const;

  bool TabStop() const { return TabStop_; }
  void SetTabStop(bool Value);
  // The position among the parent's windowed children in tab order.
  int TabOrder() const;
  void SetTabOrder(int Value);
  bool Focused() const;
  // Visible and enabled up to the top, so that it can take the focus.
  bool CanFocus() const;
  virtual void SetFocus();
  // The next windowed control in tab order among this control's descendants, after Current (before it
  // when not Forward), wrapping round; nullptr when there is none.
  TWinControl* FindNextControl(TWinControl* Current, bool Forward, bool CheckTabStop) const;
  void SelectNext(TWinControl* Current, bool Forward, bool CheckTabStop);

  // The system paints the window and its children through an off-screen bitmap (no flicker).
  bool DoubleBuffered() const { return DoubleBuffered_; }
  void SetDoubleBuffered(bool Value);

  // The brush of `Color`, for erasing and for system controls' backgrounds.
  TBrush& Brush() { return Brush_; }

  // Taken from its parent, a control's window goes into its `ParentWindow` when it has one, and is
  // destroyed otherwise.
  void SetParent(TWinControl* Value) override;
  void Invalidate() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  TRect GetClientRect() const override;
  TPoint ClientOrigin() const override;
  void SetClientSize(int AWidth, int AHeight) override;
  bool Showing() const override;

  // Paints the control's own content on DC (nothing in the base). A child without a window asks its
  // parent for this to paint what lies under it.
  virtual void PaintWindow(HDC DC);
  // Lays out the aligned and anchored children in the client area.
  void Realign();
  // Paints the visible non-windowed children that meet the device context's clip box, each with the
  // origin moved to its corner and clipped to its size, starting at First (all when nullptr).
  void PaintControls(HDC DC, TControl* First = nullptr);
  void Loaded() override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TShortCutEvent OnShortCut;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  // The control whose window this is, when it is one of ours.
  static TWinControl* FromHandle(HWND Window);

 protected:
  virtual void CreateParams(TCreateParams& Params);
  // Makes the window (and the children's); descendants that add to it call this first.
  virtual void CreateHandle();
  // Destroys the children's windows and then its own; descendants that undo what they added do it
  // first. The destructor of a class that overrides it calls it itself.
  virtual void DestroyHandle();
  // The paint message: with non-windowed children, the opaque ones are cut out of DC's clip, the
  // control paints, then the children paint over it.
  virtual void PaintHandler(HDC DC);

  virtual void KeyDown(WORD& Key, TShiftState Shift);
  virtual void KeyUp(WORD& Key, TShiftState Shift);
  virtual void KeyPress(char32_t& Key);
  // The key pipeline of the window procedure; true when the key or character was consumed.
  bool DoKeyDown(TMessage& Message);
  bool DoKeyUp(TMessage& Message);
  bool DoKeyPress(TMessage& Message);
  // The shortcuts of the pop-up menus and `OnShortCut` events from this control up; true when one ran.
  bool IsMenuKey(WORD Key, TShiftState Shift);
  // Whether the focused control types characters itself (a system edit does).
  virtual bool WantsChars();
  // Whether Tab is the control's own key rather than a move of the focus (a system control says so
  // itself).
  virtual bool WantsTab();
  virtual void DoEnter();
  virtual void DoExit();

  void WndProc(TMessage& Message) override;
  void DefaultHandler(TMessage& Message) override;
  bool DialogChar(char32_t Key) override;
  void SetText(std::string_view Value) override;
  std::string GetText() const override;
  void EnabledChanged() override;
  void VisibleChanged() override;
  void ColorChanged() override;
  void FontChanged() override;
  // A message that the parent reflects to the child it concerns (WM_COMMAND, WM_CTLCOLOR..., WM_DRAWITEM,
  // WM_MEASUREITEM, WM_NOTIFY); true when handled.
  virtual bool ReflectedMessage(TMessage& Message);

  HWND Handle_ = nullptr;  // 0 while the window does not exist

 private:
  friend class TControl;
  friend LRESULT CALLBACK FormsWindowProc(HWND, UINT, WPARAM, LPARAM);
  void InsertControl(TControl& Control);
  void RemoveControl(TControl& Control);
  void CreateWnd();
  void DestroyWnd();
  void HandleDestroyed();
  void ShowWindowState();
  void RouteMouse(TMessage& Message);
  void TrackMouse(TPoint ClientPoint);
  bool RouteSetCursor(TMessage& Message);
  bool RouteContextMenu(TMessage& Message);
  void RouteWheel(TMessage& Message);
  bool PaintMessage(TMessage& Message);
  bool PointerMessage(TMessage& Message);
  bool KeyMessage(TMessage& Message);
  bool LayoutMessage(TMessage& Message);
  bool ChildMessage(TMessage& Message);
  void WindowPosChanged(const WINDOWPOS& Pos);
  void AlignChildren();
  void CollectTabOrder(std::vector<TWinControl*>& List) const;

  HWND ParentWindow_ = nullptr;
  int ControlId_;                      // the child window identifier (owner-drawn items name it)
  WNDPROC SystemWndProc_ = nullptr;    // the system class's procedure that a subclassed window calls on
  std::vector<TControl*> Controls_;    // in creation order; non-windowed children paint in this order
  std::vector<TWinControl*> TabList_;  // windowed children in tab order
  TBrush Brush_;
  bool TabStop_ = false;
  bool DoubleBuffered_ = false;
  bool Realigning_ = false;
  bool TrackingLeave_ = false;
};

// The window procedure of every window of this module.
LRESULT CALLBACK FormsWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

class TForm;
// The form that a control sits on, or nullptr.
TForm* GetParentForm(const TControl& Control);

}  // namespace orv
