/*
 * Runs the services that the window layer shares: hints, the control under the pointer, posted
 * calls, exception reports, window classes and the final clean-up. `Post` stores a call under a
 * number and sends that number to the hidden window, whose procedure also hands timer ticks and
 * menu commands to their objects. `SetMouseControl` drives the hints: it starts a timer whose
 * first tick shows the pop-up and whose second hides it. System resources are made on demand and
 * recorded in `TModuleState`, from which `Shutdown` takes them down again.
 */
#include "platform/forms/application.h"

#include <ole2.h>

#include <map>
#include <stdexcept>

#include "platform/forms/control.h"
#include "platform/forms/hint_window.h"
#include "platform/forms/menus.h"
#include "platform/forms/timer.h"
#include "platform/forms/win_control.h"
#include "platform/forms/win_text.h"
#include "platform/os/message_box.h"

namespace orv {
namespace {

constexpr UINT WM_POSTEDCALL = WM_APP + 0x100;
constexpr const wchar_t* UtilityClassName = L"OrvFormsUtility";
constexpr const wchar_t* WindowClassPrefix = L"OrvForms";

// The state behind the application object that must not be touched before the first use on the
// user-interface thread.
struct TModuleState {
  HWND Utility = nullptr;
  bool UtilityClass = false;
  std::map<UINT, std::wstring> Classes;  // class style -> registered name
  std::map<UINT_PTR, std::function<void()>> Calls;
  // Goes on counting through `Shutdown`, so a number from before it does not match a later call.
  UINT_PTR NextCall = 1;
  bool OleStarted = false;
};

TModuleState& State() {
  static TModuleState state;
  return state;
}

LRESULT CALLBACK UtilityWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  // An exception must not pass through the system code that called this procedure, so it is
  // reported here and the message counts as handled.
  try {
    switch (Msg) {
      case WM_TIMER:
        if (TTimer* timer = TTimer::FromId(WParam)) timer->Tick();
        return 0;
      case WM_COMMAND:
        if (TMenuItem* item = TMenuItem::FromCommand(LOWORD(WParam))) item->Click();
        return 0;
      case WM_POSTEDCALL: {
        auto& calls = State().Calls;
        const auto found = calls.find(WParam);
        if (found == calls.end()) return 0;
        // Taken out of the map before it runs, so the call may itself post, or clear the map
        // through `Shutdown`, without destroying the function being executed.
        const std::function<void()> call = std::move(found->second);
        calls.erase(found);
        if (call) call();
        return 0;
      }
      default:
        break;
    }
  } catch (...) {
    Application().HandleException(nullptr);
    return 0;
  }
  return DefWindowProcW(Window, Msg, WParam, LParam);
}

}  // namespace

TApplication& Application() {
  static TApplication application;
  return application;
}

TApplication::TApplication() = default;

// The library may be unloaded without `Shutdown`: nothing of the system is touched from here, which may
// run while the library is being unloaded.
TApplication::~TApplication() {
  (void)HintWindow_.release();
  (void)HintTimer_.release();
}

HINSTANCE TApplication::Instance() const {
  HMODULE module = nullptr;
  // The address of a function in this module identifies the library rather than the host's
  // program. The reference count stays as it is, so asking does not keep the library loaded.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&FormsWindowProc), &module);
  return module;
}

void TApplication::SetHint(std::string Value) {
  if (Value == Hint_) return;
  Hint_ = std::move(Value);
  if (OnHint) OnHint(*this);
}

void TApplication::SetMouseControl(TControl* Control) {
  if (Control == MouseControl_) return;
  TControl* old = MouseControl_;
  // Set before the handlers run, so that a handler which asks, or sets the control again, meets
  // the new state.
  MouseControl_ = Control;
  if (old) old->MouseLeave();
  // A leave handler may have moved the pointer on.
  if (Control && MouseControl_ == Control) Control->MouseEnter();
  // If a handler set another control, the nested call has already dealt with hint and timer, and
  // going on would overwrite them.
  if (MouseControl_ != Control) return;
  SetHint(Control ? HintOf(*Control) : std::string());
  StartHint(Control);
}

// Climbs while a control follows its parent; the first one that does not, or the topmost, decides.
bool TApplication::ShowsHint(const TControl& Control) {
  const TControl* c = &Control;
  while (c->ParentShowHint() && c->Parent()) c = c->Parent();
  return c->ShowHint();
}

void TApplication::StartHint(TControl* Control) {
  // Also stops the timer, so the pause starts anew with each control.
  HideHint();
  if (!Control || !ShowsHint(*Control)) return;
  std::string text = GetShortHint(HintOf(*Control));
  if (text.empty()) return;
  if (!HintTimer_) {
    HintTimer_ = std::make_unique<TTimer>();
    HintTimer_->SetEnabled(false);
    HintTimer_->SetOnTimer([this](TObject&) { HintTick(); });
  }
  HintControl_ = Control;
  HintText_ = std::move(text);
  HintTimer_->SetInterval(HintPause_);
  HintTimer_->SetEnabled(true);
}

void TApplication::HintTick() {
  // The timer serves twice. With the default pauses the first tick comes after 500 ms and shows
  // the pop-up, and the next comes 2500 ms later, finds `HintShowing_` set and hides it. A pointer
  // that has moved to another control ends the hint as well.
  if (HintShowing_ || !HintControl_ || HintControl_ != MouseControl_) {
    HideHint();
    return;
  }
  if (!HintWindow_) HintWindow_ = std::make_unique<THintWindow>();
  POINT p;
  GetCursorPos(&p);
  constexpr int BelowPointer = 20;
  HintWindow_->ActivateHint(TPoint{p.x, p.y + BelowPointer}, HintText_);
  HintShowing_ = true;
  HintTimer_->SetInterval(HintHidePause_);
}

void TApplication::HideHint() {
  // Window and timer are only put to rest here and used again for the next hint.
  if (HintTimer_) HintTimer_->SetEnabled(false);
  if (HintWindow_) HintWindow_->ReleaseHint();
  HintShowing_ = false;
  HintControl_ = nullptr;
}

THintWindow* TApplication::ShownHint() const { return HintShowing_ ? HintWindow_.get() : nullptr; }

TControl* TApplication::FindControlAt(TPoint ScreenPoint, bool AllowDisabled) const {
  HWND window = WindowFromPoint(ToPOINT(ScreenPoint));
  TWinControl* control = nullptr;
  // The window hit may not belong to this layer, so its parents are tried until one maps to a
  // control.
  for (; window && !control; window = GetParent(window)) control = TWinControl::FromHandle(window);
  if (!control) return nullptr;
  for (;;) {
    // Goes down one windowed control per round: from a form to a panel to a label on it, say. A
    // child without a window ends the search, and where no child is hit the windowed control
    // itself is the answer.
    TControl* child = control->ControlAtPos(control->ScreenToClient(ScreenPoint), AllowDisabled, true);
    auto* windowed = dynamic_cast<TWinControl*>(child);
    if (!windowed) return child ? child : control;
    control = windowed;
  }
}

std::string TApplication::HintOf(const TControl& Control) {
  for (const TControl* c = &Control; c; c = c->Parent())
    if (!c->Hint().empty()) return c->Hint();
  return {};
}

void TApplication::Post(std::function<void()> Call) {
  TModuleState& state = State();
  const UINT_PTR id = state.NextCall++;
  // Stored before the message goes out, so the number can be found when it arrives; if posting
  // fails, the entry is removed again and the call never runs.
  state.Calls.emplace(id, std::move(Call));
  if (!PostMessageW(UtilityWindow(), WM_POSTEDCALL, id, 0)) state.Calls.erase(id);
}

void TApplication::ProcessMessages() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // Taking the quit message removed it from the queue; it is posted again for the outer loop,
      // which would otherwise never end.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

bool TApplication::Idle(TObject& Sender) {
  bool done = true;
  if (OnIdle) OnIdle(Sender, done);
  return done;
}

void TApplication::HandleException(TObject* Sender) noexcept {
  auto report = [&](const std::exception& error) {
    try {
      if (OnException) {
        OnException(Sender, error);
      } else {
        MessageBox(error.what(), "Error", MB_OK | MB_ICONERROR);
      }
    } catch (...) {
      // A handler that fails while reporting has nothing left to report to.
    }
  };
  try {
    // Outside a catch block there is no current exception, and nothing is reported.
    if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
  } catch (const std::exception& error) {
    report(error);
  } catch (...) {
    report(std::runtime_error("Unknown error"));
  }
}

void TApplication::SetHandle(HWND Value) {
  Handle_ = Value;
  SetMessageBoxOwner(Value);
}

int TApplication::MessageBox(std::string_view Text, std::string_view Caption, UINT Flags) {
  // The active window of this thread comes first, so a box opened from a dialog lies over that
  // dialog.
  HWND owner = GetActiveWindow();
  if (!owner) owner = Handle_;
  return ::MessageBoxW(owner, Wide(Text).c_str(), Wide(Caption).c_str(), Flags);
}

void TApplication::HelpContext(int Context) {
  if (OnHelp) OnHelp(Context);
}

void TApplication::Minimize() {
  if (Handle_) ShowWindow(Handle_, SW_MINIMIZE);
}

HWND TApplication::UtilityWindow() {
  TModuleState& state = State();
  if (state.Utility) return state.Utility;
  const HINSTANCE instance = Instance();
  // The class has its own flag: if making the window fails, the next attempt does not register the
  // class twice.
  if (!state.UtilityClass) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = UtilityWindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = UtilityClassName;
    if (!RegisterClassExW(&wc))
      throw std::runtime_error("The window class of the layer cannot be registered");
    state.UtilityClass = true;
  }
  // A message-only window: it is never visible and gets no broadcast messages.
  state.Utility =
      CreateWindowExW(0, UtilityClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
  if (!state.Utility) throw std::runtime_error("The hidden window of the layer cannot be made");
  return state.Utility;
}

const wchar_t* TApplication::WindowClass(UINT ClassStyle) {
  TModuleState& state = State();
  const auto found = state.Classes.find(ClassStyle);
  if (found != state.Classes.end()) return found->second.c_str();
  // One class for each style: style 8 becomes `OrvForms8`.
  std::wstring name = WindowClassPrefix + std::to_wstring(ClassStyle);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.style = ClassStyle;
  wc.lpfnWndProc = FormsWindowProc;
  wc.hInstance = Instance();
  wc.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
  wc.lpszClassName = name.c_str();
  if (!RegisterClassExW(&wc)) throw std::runtime_error("A window class cannot be registered");
  // The pointer stays good until `Shutdown` clears the map, since map nodes do not move when
  // others are added.
  return state.Classes.emplace(ClassStyle, std::move(name)).first->second.c_str();
}

bool TApplication::EnsureOle() {
  TModuleState& state = State();
  if (state.OleStarted) return true;
  const HRESULT result = OleInitialize(nullptr);
  // S_FALSE: already started on this thread, which still wants its own matching end.
  state.OleStarted = SUCCEEDED(result);
  return state.OleStarted;
}

void TApplication::AtShutdown(std::function<void()> Handler) {
  ShutdownHandlers_.push_back(std::move(Handler));
}

void TApplication::Shutdown() {
  TModuleState& state = State();
  while (!ShutdownHandlers_.empty()) {
    // Removed from the list before it runs, so a handler may add another, which the loop then runs
    // too. One that throws is reported and does not stop the rest.
    const std::function<void()> handler = std::move(ShutdownHandlers_.back());
    ShutdownHandlers_.pop_back();
    try {
      if (handler) handler();
    } catch (...) {
      HandleException(nullptr);
    }
  }
  HideHint();
  HintWindow_.reset();
  HintTimer_.reset();
  state.Calls.clear();
  // Windows go before their classes, because `UnregisterClassW` fails while a window of the class
  // exists.
  if (state.Utility) DestroyWindow(state.Utility);
  state.Utility = nullptr;
  const HINSTANCE instance = Instance();
  if (state.UtilityClass) UnregisterClassW(UtilityClassName, instance);
  state.UtilityClass = false;
  for (const auto& [style, name] : state.Classes) UnregisterClassW(name.c_str(), instance);
  state.Classes.clear();
  // Ends only the start that `EnsureOle` made, as OLE counts starts and ends on each thread.
  if (state.OleStarted) OleUninitialize();
  state.OleStarted = false;
  MouseControl_ = nullptr;
  Hint_.clear();
}

std::string GetShortHint(std::string_view Hint) {
  // The first bar divides: `Save|Save the file` gives `Save` here and `Save the file` in
  // `GetLongHint`; later bars stay in the long part.
  const std::size_t bar = Hint.find('|');
  return std::string(bar == std::string_view::npos ? Hint : Hint.substr(0, bar));
}

std::string GetLongHint(std::string_view Hint) {
  const std::size_t bar = Hint.find('|');
  return std::string(bar == std::string_view::npos ? Hint : Hint.substr(bar + 1));
}

}  // namespace orv
