// `TApplication`: the process-wide services of the window layer inside someone else's process.
//
// There is no message loop here but the modal ones: the host's loop dispatches to the windows of this
// module, and everything the layer needs between messages (posted calls, menu commands, timer ticks)
// arrives as messages to one hidden window of its own. That window and the window classes are made
// when first needed on the user-interface thread, never while the library is being loaded, and
// `Shutdown` destroys and unregisters them (and balances the OLE start of drag and drop) so that the
// library can be unloaded and loaded again. Nothing here runs in a static constructor or destructor.
//
// `Application()` is the one instance. User-interface thread only.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/object.h"
#include "platform/os/geometry.h"

namespace orv {

class TControl;
class TForm;
class THintWindow;
class TTimer;

class TApplication : public TObject {
 public:
  // The window that owns the program's forms and message boxes (the host's main window), or 0.
  HWND Handle() const { return Handle_; }
  // The boxes of `MsgBox` and `DebugMsg` fall back to it as these do.
  void SetHandle(HWND Value);
  // The module whose window classes and resources the layer uses: the library itself.
  HINSTANCE Instance() const;

  // The hint of the control under the pointer; setting it fires `OnHint` when it changed.
  const std::string& Hint() const { return Hint_; }
  void SetHint(std::string Value);
  TNotifyEvent OnHint;

  // The control under the pointer as far as enter and leave go: setting it sends the old one
  // `MouseLeave` and the new one `MouseEnter`, and takes the new one's hint. The windows of this module
  // keep it up to date from the mouse messages they get, except while the mouse is captured.
  TControl* MouseControl() const { return MouseControl_; }
  void SetMouseControl(TControl* Control);
  // The control of this module at a screen point (non-windowed ones included), or nullptr.
  TControl* FindControlAt(TPoint ScreenPoint, bool AllowDisabled) const;
  // The hint of a control, or of the nearest parent that has one.
  static std::string HintOf(const TControl& Control);
  // Whether a control shows its short hint in a pop-up: its `ShowHint`, or its parent's while it
  // follows the parent (`ParentShowHint`).
  static bool ShowsHint(const TControl& Control);
  // The pop-up of the short hint appears after the pointer rested this long on a control that shows
  // hints (milliseconds), and goes after the second time or at once with `HideHint`, a press or a key.
  unsigned HintPause() const { return HintPause_; }
  void SetHintPause(unsigned Value) { HintPause_ = Value; }
  unsigned HintHidePause() const { return HintHidePause_; }
  void SetHintHidePause(unsigned Value) { HintHidePause_ = Value; }
  void HideHint();
  // The pop-up while it shows, or nullptr.
  THintWindow* ShownHint() const;

  // Runs Call on the user-interface thread after the messages already queued (for instance, to free a
  // window after its own message handler returned). Calls still waiting at `Shutdown` are dropped.
  void Post(std::function<void()> Call);
  // Dispatches the messages waiting in the queue and returns; a quit message is left posted.
  void ProcessMessages();
  // Runs `OnIdle` once; true when the handler reported that it is done (or there is none).
  bool Idle(TObject& Sender);
  std::function<void(TObject& Sender, bool& Done)> OnIdle;

  // Reports the exception being handled (call it inside a catch block): `OnException` when assigned,
  // else a message box with its text. Never throws.
  void HandleException(TObject* Sender) noexcept;
  std::function<void(TObject* Sender, const std::exception& Error)> OnException;
  // A message box owned by the active window (or `Handle`); returns the button pressed.
  int MessageBox(std::string_view Text, std::string_view Caption, UINT Flags);
  // Help for a context number; fires `OnHelp` (nothing else in this layer shows help).
  void HelpContext(int Context);
  std::function<void(int Context)> OnHelp;
  // Minimizes the application's window.
  void Minimize();

  // The form in whose modal loop the thread is, or nullptr.
  TForm* ModalForm() const { return ModalForm_; }

  // The hidden window of the layer: it takes posted calls, timer ticks and menu commands (WM_COMMAND
  // with an item's `Command`).
  HWND UtilityWindow();
  // Registers (once) this module's window class with that class style and returns its name.
  const wchar_t* WindowClass(UINT ClassStyle);
  // Starts OLE on this thread once, for drag and drop; false when that failed.
  bool EnsureOle();
  // Runs Handler first thing in `Shutdown` (the last added first): for the windows and timers that
  // other parts of the program keep for the whole life of the library.
  void AtShutdown(std::function<void()> Handler);
  // Runs the shutdown handlers, destroys the hidden window, unregisters the window classes and ends
  // OLE; later use starts afresh. The program calls it when its last window is gone (its last plug-in
  // instance), never while the library is being unloaded.
  void Shutdown();

 private:
  friend TApplication& Application();
  friend class TControl;
  friend class TWinControl;
  friend class TForm;
  TApplication();
  ~TApplication() override;
  void StartHint(TControl* Control);
  void HintTick();

  HWND Handle_ = nullptr;
  std::string Hint_;
  TControl* MouseControl_ = nullptr;
  TForm* ModalForm_ = nullptr;
  unsigned HintPause_ = 500;
  unsigned HintHidePause_ = 2500;
  std::unique_ptr<THintWindow> HintWindow_;
  std::unique_ptr<TTimer> HintTimer_;
  TControl* HintControl_ = nullptr;
  std::string HintText_;
  bool HintShowing_ = false;
  std::vector<std::function<void()>> ShutdownHandlers_;
};

TApplication& Application();

// The short part of a "short|long" hint (all of it without a bar) and the long part (all of it
// without a bar).
std::string GetShortHint(std::string_view Hint);
std::string GetLongHint(std::string_view Hint);

}  // namespace orv
