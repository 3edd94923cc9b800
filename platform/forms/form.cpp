#include "platform/forms/form.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/forms/application.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

struct TFrameStyle {
  DWORD Style;
  DWORD ExStyle;
};

TFrameStyle FrameStyle(TFormBorderStyle Border, TBorderIcons Icons, TFormStyle Style) {
  TFrameStyle s{WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0};
  switch (Border) {
    case TFormBorderStyle::bsNone:
      s.Style |= WS_POPUP;
      break;
    case TFormBorderStyle::bsSingle:
      s.Style |= WS_CAPTION | WS_BORDER;
      break;
    case TFormBorderStyle::bsSizeable:
      s.Style |= WS_CAPTION | WS_THICKFRAME;
      break;
    case TFormBorderStyle::bsDialog:
      s.Style |= WS_POPUP | WS_CAPTION | DS_MODALFRAME;
      s.ExStyle |= WS_EX_DLGMODALFRAME;
      break;
    case TFormBorderStyle::bsToolWindow:
      s.Style |= WS_CAPTION;
      s.ExStyle |= WS_EX_TOOLWINDOW;
      break;
    case TFormBorderStyle::bsSizeToolWin:
      s.Style |= WS_CAPTION | WS_THICKFRAME;
      s.ExStyle |= WS_EX_TOOLWINDOW;
      break;
  }
  if (Border != TFormBorderStyle::bsNone && (Icons & biSystemMenu)) {
    s.Style |= WS_SYSMENU;
    if (Border != TFormBorderStyle::bsDialog && Border != TFormBorderStyle::bsToolWindow &&
        Border != TFormBorderStyle::bsSizeToolWin) {
      if (Icons & biMinimize) s.Style |= WS_MINIMIZEBOX;
      if (Icons & biMaximize) s.Style |= WS_MAXIMIZEBOX;
    }
    if (Icons & biHelp) s.ExStyle |= WS_EX_CONTEXTHELP;
  }
  if (Style == fsStayOnTop) s.ExStyle |= WS_EX_TOPMOST;
  return s;
}

// The window that a form shown now belongs above: the active window of this thread, else the
// application's.
HWND OwnerWindow(HWND Self) {
  HWND active = GetActiveWindow();
  if (active && active != Self) return active;
  return Application().Handle();
}

TPoint Centre(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

struct TDisabledWindows {
  HWND Self;
  std::vector<HWND> Windows;
};

BOOL CALLBACK DisableWindow(HWND Window, LPARAM Data) {
  auto& list = *reinterpret_cast<TDisabledWindows*>(Data);
  if (Window != list.Self && IsWindowVisible(Window) && IsWindowEnabled(Window)) {
    EnableWindow(Window, FALSE);
    list.Windows.push_back(Window);
  }
  return TRUE;
}

}  // namespace

TForm::TForm() : Canvas_(*this) {
  TControl::SetVisible(false);
  SetBounds(0, 0, 320, 240);
}

TForm::~TForm() {
  Destroying_ = true;
  if (Handle_) ShowWindow(Handle_, SW_HIDE);
  TWinControl::DestroyHandle();
}

void TForm::SetBorderStyle(TFormBorderStyle Value) {
  if (Value == BorderStyle_) return;
  BorderStyle_ = Value;
  RecreateWnd();
}

void TForm::SetBorderIcons(TBorderIcons Value) {
  if (Value == BorderIcons_) return;
  BorderIcons_ = Value;
  RecreateWnd();
}

void TForm::SetFormStyle(TFormStyle Value) {
  if (Value == FormStyle_) return;
  FormStyle_ = Value;
  if (Handle_ && !Parent()) {
    SetWindowPos(Handle_, Value == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

TWindowState TForm::WindowState() const {
  if (Handle_) {
    if (IsZoomed(Handle_)) return wsMaximized;
    if (IsIconic(Handle_)) return wsMinimized;
  }
  return WindowState_;
}

void TForm::SetWindowState(TWindowState Value) {
  WindowState_ = Value;
  if (!Handle_ || !Visible()) return;
  static constexpr int Commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
  ShowWindow(Handle_, Commands[Value]);
}

void TForm::SetActiveControl(TWinControl* Value) {
  ActiveControl_ = Value;
  if (Value && Active() && Value->CanFocus()) Value->SetFocus();
}

void TForm::StoreFocus(TWinControl* Control) {
  if (Control != this) ActiveControl_ = Control;
}

bool TForm::Active() const { return Handle_ && GetActiveWindow() == Handle_; }

void TForm::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  if (Parent() || ParentWindow()) return;
  const TFrameStyle frame = FrameStyle(BorderStyle_, BorderIcons_, FormStyle_);
  Params.Style = frame.Style;
  Params.ExStyle = frame.ExStyle;
  Params.WndParent = OwnerWindow(nullptr);
}

TRect TForm::GetClientRect() const {
  if (Handle_ || Parent() || ParentWindow()) return TWinControl::GetClientRect();
  const TFrameStyle frame = FrameStyle(BorderStyle_, BorderIcons_, FormStyle_);
  RECT r{0, 0, 0, 0};
  AdjustWindowRectEx(&r, frame.Style, FALSE, frame.ExStyle);
  return TRect{0, 0, std::max<int>(0, Width() - (r.right - r.left)),
               std::max<int>(0, Height() - (r.bottom - r.top))};
}

void TForm::SetClientSize(int AWidth, int AHeight) {
  if (Handle_ || Parent() || ParentWindow()) {
    TWinControl::SetClientSize(AWidth, AHeight);
    return;
  }
  const TFrameStyle frame = FrameStyle(BorderStyle_, BorderIcons_, FormStyle_);
  RECT r{0, 0, AWidth, AHeight};
  AdjustWindowRectEx(&r, frame.Style, FALSE, frame.ExStyle);
  SetBounds(Left(), Top(), r.right - r.left, r.bottom - r.top);
}

void TForm::PlaceOnFirstShow() {
  if (Placed_) return;
  Placed_ = true;
  TRect area;
  switch (Position_) {
    case poDesigned:
      return;
    case poScreenCenter: {
      RECT owner{};
      HWND window = GetWindow(Handle_, GW_OWNER);
      const TPoint probe = window && GetWindowRect(window, &owner) ? Centre(FromRECT(owner)) : TPoint{0, 0};
      area = Screen().MonitorWorkArea(probe);
      break;
    }
    case poDesktopCenter:
      area = Screen().DesktopRect();
      break;
    case poOwnerFormCenter: {
      RECT owner{};
      HWND window = GetWindow(Handle_, GW_OWNER);
      area = window && GetWindowRect(window, &owner) ? FromRECT(owner) : Screen().WorkAreaRect();
      break;
    }
  }
  const TPoint centre = Centre(area);
  SetBounds(centre.X - Width() / 2, centre.Y - Height() / 2, Width(), Height());
}

void TForm::FocusFirst() {
  if (!Handle_) return;
  if (ActiveControl_ && ActiveControl_->CanFocus()) {
    ::SetFocus(ActiveControl_->Handle());
  } else if (TWinControl* first = FindNextControl(nullptr, true, true)) {
    first->SetFocus();
  } else {
    ::SetFocus(Handle_);
  }
}

void TForm::VisibleChanged() {
  if (Parent() || ParentWindow()) {
    TWinControl::VisibleChanged();
    return;
  }
  if (Visible()) {
    HandleNeeded();
    PlaceOnFirstShow();
    DoShow();
    if (GetWindowLongPtrW(Handle_, GWL_EXSTYLE) & WS_EX_NOACTIVATE) {
      ShowWindow(Handle_, SW_SHOWNOACTIVATE);
      return;
    }
    static constexpr int Commands[] = {SW_SHOWNORMAL, SW_SHOWMINIMIZED, SW_SHOWMAXIMIZED};
    ShowWindow(Handle_, Commands[WindowState_]);
    FocusFirst();
  } else {
    DoHide();
    if (Handle_) ShowWindow(Handle_, SW_HIDE);
  }
}

void TForm::DoShow() {
  if (OnShow && !Destroying()) OnShow(*this);
}

void TForm::DoHide() {
  if (OnHide && !Destroying()) OnHide(*this);
}

void TForm::Activate() {
  if (OnActivate && !Destroying()) OnActivate(*this);
}

void TForm::Deactivate() {
  if (OnDeactivate && !Destroying()) OnDeactivate(*this);
}

bool TForm::CloseQuery() {
  bool canClose = true;
  if (OnCloseQuery) OnCloseQuery(*this, canClose);
  return canClose;
}

void TForm::Close() {
  if (Modal_) {
    if (ModalResult_ == mrNone) ModalResult_ = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  if (OnClose) OnClose(*this, action);
  if (action == caHide) Hide();
  if (action == caMinimize) SetWindowState(wsMinimized);
}

TModalResult TForm::ShowModal() {
  if (Visible() || Modal_) throw std::logic_error("A visible form cannot be made modal");
  HandleNeeded();
  HWND owner = OwnerWindow(Handle_);
  if (!Parent() && !ParentWindow())
    SetWindowLongPtrW(Handle_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
  HWND activeBefore = GetActiveWindow();

  // Every enabled window of the thread (the host's among them) waits while the form runs.
  TDisabledWindows disabled{Handle_, {}};
  EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&disabled));
  HWND app = Application().Handle();
  if (app && app != Handle_ && IsWindowEnabled(app)) {
    EnableWindow(app, FALSE);
    disabled.Windows.push_back(app);
  }

  struct TModalScope {
    TForm& Form;
    TForm* Previous;
    TDisabledWindows& Disabled;
    HWND ActiveBefore;
    explicit TModalScope(TForm& F, TDisabledWindows& D, HWND A)
        : Form(F), Previous(Application().ModalForm_), Disabled(D), ActiveBefore(A) {
      Form.Modal_ = true;
      Application().ModalForm_ = &Form;
    }
    ~TModalScope() {
      // The owners come back before the form goes, so that the activation returns to them.
      for (auto it = Disabled.Windows.rbegin(); it != Disabled.Windows.rend(); ++it)
        if (IsWindow(*it)) EnableWindow(*it, TRUE);
      Form.SetVisible(false);
      if (ActiveBefore && IsWindow(ActiveBefore)) SetActiveWindow(ActiveBefore);
      Form.Modal_ = false;
      Application().ModalForm_ = Previous;
    }
  } scope(*this, disabled, activeBefore);

  ModalResult_ = mrNone;
  Show();
  while (true) {
    if (ModalResult_ == mrNone && (!Handle_ || !IsWindowVisible(Handle_))) ModalResult_ = mrCancel;
    if (ModalResult_ != mrNone) {
      TCloseAction action = caHide;
      if (CloseQuery() && (OnClose ? (OnClose(*this, action), action != caNone) : true)) break;
      ModalResult_ = mrNone;
    }
    MSG msg;
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // The quit is the host's to see as well.
      PostQuitMessage(static_cast<int>(msg.wParam));
      ModalResult_ = mrCancel;
      break;
    }
    if (got < 0) {
      ModalResult_ = mrCancel;
      break;
    }
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return ModalResult_;
}

void TForm::PaintWindow(HDC DC) {
  if (!OnPaint || Destroying()) return;
  const TCanvasScope scope(Canvas_, DC);
  OnPaint(*this);
}

void TForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CLOSE:
      Close();
      Message.Result = 0;
      return;
    case WM_ACTIVATE:
      DefaultHandler(Message);
      if (LOWORD(Message.WParam) == WA_INACTIVE) {
        Deactivate();
      } else {
        if (!IsIconic(Handle_)) FocusFirst();
        Activate();
      }
      return;
    case WM_SETFOCUS:
      // The form's own window got the focus: hand it on to the control that had it.
      if (ActiveControl_ && ActiveControl_ != this && ActiveControl_->CanFocus() &&
          ActiveControl_->HandleAllocated()) {
        ::SetFocus(ActiveControl_->Handle());
        return;
      }
      break;
    default:
      break;
  }
  TWinControl::WndProc(Message);
}

}  // namespace orv
