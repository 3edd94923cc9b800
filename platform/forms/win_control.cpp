#include "platform/forms/win_control.h"

#include <algorithm>
#include <stdexcept>

#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/control_canvas.h"
#include "platform/forms/form.h"
#include "platform/forms/menus.h"
#include "platform/forms/saved_dc.h"
#include "platform/forms/screen.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr const wchar_t* ControlProperty = L"OrvFormsControl";
constexpr char32_t EscapeChar = 27;

// The control whose window is being made: messages that arrive before CreateWindowEx returns (some
// even before WM_NCCREATE) find it here.
thread_local TWinControl* Creating = nullptr;
// Nesting of window messages in progress; device contexts taken on demand go when it returns to 0.
thread_local int MessageDepth = 0;

bool IsMouseMessage(UINT Msg) { return Msg >= WM_MOUSEFIRST && Msg <= WM_MBUTTONDBLCLK; }

bool IsModifierKey(WORD Key) {
  return Key == VK_SHIFT || Key == VK_CONTROL || Key == VK_MENU || Key == VK_LWIN || Key == VK_RWIN;
}

// Removes the characters that TranslateMessage made of a key that a handler consumed.
void DropCharacters(HWND Window) {
  MSG msg;
  while (PeekMessageW(&msg, Window, WM_CHAR, WM_DEADCHAR, PM_REMOVE | PM_NOYIELD)) {
  }
  while (PeekMessageW(&msg, Window, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE | PM_NOYIELD)) {
  }
}

TWinControl* TopControl(TWinControl& Control) {
  TWinControl* top = &Control;
  while (top->Parent()) top = top->Parent();
  return top;
}

// The form whose keys preview, or the top of the chain, which runs focus moves and accelerators.
TWinControl& KeyRoot(TWinControl& Control) {
  if (TForm* form = GetParentForm(Control)) return *form;
  return *TopControl(Control);
}

// BeginPaint and its EndPaint, so that a failed paint still validates the window and is not repeated
// for ever.
class TPaintScope {
 public:
  explicit TPaintScope(HWND Window) : Window_(Window), DC_(BeginPaint(Window, &Paint_)) {}
  TPaintScope(const TPaintScope&) = delete;
  TPaintScope& operator=(const TPaintScope&) = delete;
  ~TPaintScope() { EndPaint(Window_, &Paint_); }
  HDC DC() const { return DC_; }

 private:
  HWND Window_;
  PAINTSTRUCT Paint_{};
  HDC DC_;
};

int NextControlId() {
  static int next = 0x1000;
  if (++next > 0xBFFF) next = 0x1001;
  return next;
}

}  // namespace

LRESULT CALLBACK FormsWindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam) {
  auto* control = static_cast<TWinControl*>(GetPropW(Window, ControlProperty));
  if (!control) {
    control = Creating;
    if (!control) return DefWindowProcW(Window, Msg, WParam, LParam);
    control->Handle_ = Window;
    SetPropW(Window, ControlProperty, control);
  }
  ++MessageDepth;
  TMessage message{Msg, WParam, LParam, 0};
  try {
    control->WndProc(message);
  } catch (...) {
    Application().HandleException(control);
  }
  if (Msg == WM_NCDESTROY) control->HandleDestroyed();
  if (--MessageDepth == 0) TControlCanvas::FreeAllHandles();
  return message.Result;
}

TWinControl* TWinControl::FromHandle(HWND Window) {
  if (!Window || GetWindowThreadProcessId(Window, nullptr) != GetCurrentThreadId()) return nullptr;
  return static_cast<TWinControl*>(GetPropW(Window, ControlProperty));
}

TForm* GetParentForm(const TControl& Control) {
  for (const TControl* c = &Control; c; c = c->Parent())
    if (auto* form = dynamic_cast<const TForm*>(c)) return const_cast<TForm*>(form);
  return nullptr;
}

TWinControl::TWinControl() : ControlId_(NextControlId()) {
  SetControlStyle(ControlStyle() | csAcceptsControls);
  Brush_.SetColor(Color());
}

TWinControl::~TWinControl() {
  Destroying_ = true;
  if (TForm* form = GetParentForm(*this); form && form != this && form->ActiveControl_ == this)
    form->ActiveControl_ = nullptr;
  TWinControl::DestroyHandle();
  for (TControl* child : Controls_) child->Parent_ = nullptr;
  Controls_.clear();
  TabList_.clear();
}

// --- children ----------------------------------------------------------------------------------

void TWinControl::InsertControl(TControl& Control) {
  Controls_.push_back(&Control);
  if (auto* windowed = dynamic_cast<TWinControl*>(&Control)) {
    TabList_.push_back(windowed);
    if (HandleAllocated()) {
      if (windowed->HandleAllocated()) {
        SetWindowLongPtrW(windowed->Handle_, GWL_STYLE,
                          (GetWindowLongPtrW(windowed->Handle_, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
        ::SetParent(windowed->Handle_, Handle_);
        SetWindowPos(windowed->Handle_, nullptr, windowed->Left(), windowed->Top(), 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      } else {
        windowed->Parent_ = this;  // CreateHandle asks its parent's window
        windowed->CreateHandle();
      }
    } else if (windowed->HandleAllocated()) {
      windowed->Parent_ = this;
      windowed->DestroyHandle();
    }
  }
}

void TWinControl::RemoveControl(TControl& Control) {
  const auto found = std::find(Controls_.begin(), Controls_.end(), &Control);
  if (found == Controls_.end()) return;
  if (!dynamic_cast<TWinControl*>(&Control)) Control.Invalidate();
  Controls_.erase(found);
  TabList_.erase(std::remove(TabList_.begin(), TabList_.end(), &Control), TabList_.end());
  if (Application().MouseControl_ == &Control) Application().MouseControl_ = nullptr;
}

TControl* TWinControl::ControlAtPos(TPoint P, bool AllowDisabled, bool AllowWinControls) const {
  for (auto it = Controls_.rbegin(); it != Controls_.rend(); ++it) {
    TControl& child = **it;
    const bool windowed = dynamic_cast<TWinControl*>(&child) != nullptr;
    if (windowed && !AllowWinControls) continue;
    if (!child.Visible() || (!child.Enabled() && !AllowDisabled)) continue;
    const TPoint local{P.X - child.Left(), P.Y - child.Top()};
    if (PointInRect(child.GetClientRect(), local) && child.HitTest(local.X, local.Y)) return &child;
  }
  return nullptr;
}

// --- window ------------------------------------------------------------------------------------

HWND TWinControl::Handle() {
  if (!Handle_) {
    if (Parent_ && !Parent_->HandleAllocated()) {
      Parent_->HandleNeeded();  // which makes this one too
      if (Handle_) return Handle_;
    }
    CreateHandle();
  }
  return Handle_;
}

void TWinControl::CreateParams(TCreateParams& Params) {
  Params.Caption = GetText();
  Params.Style = WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (Parent_) {
    Params.Style |= WS_CHILD;
    Params.WndParent = Parent_->Handle();
  } else if (ParentWindow_) {
    Params.Style |= WS_CHILD;
    Params.WndParent = ParentWindow_;
  }
  if (Visible() && (Params.Style & WS_CHILD)) Params.Style |= WS_VISIBLE;
  if (!Enabled()) Params.Style |= WS_DISABLED;
  if (TabStop_) Params.Style |= WS_TABSTOP;
  if (DoubleBuffered_) Params.ExStyle |= WS_EX_COMPOSITED;
  Params.X = Left();
  Params.Y = Top();
  Params.Width = Width();
  Params.Height = Height();
}

void TWinControl::CreateWnd() {
  TCreateParams params;
  CreateParams(params);
  const bool system = !params.SystemClass.empty();
  const wchar_t* className =
      system ? params.SystemClass.c_str() : Application().WindowClass(params.ClassStyle);
  const HMENU id =
      (params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(ControlId_)) : nullptr;
  TWinControl* previous = Creating;
  Creating = system ? nullptr : this;
  HWND window = CreateWindowExW(params.ExStyle, className, Wide(params.Caption).c_str(), params.Style,
                                params.X, params.Y, params.Width, params.Height, params.WndParent, id,
                                Application().Instance(), nullptr);
  Creating = previous;
  if (!window) throw std::runtime_error("A window cannot be made");
  if (system) {
    Handle_ = window;
    SetPropW(window, ControlProperty, this);
    SystemWndProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormsWindowProc)));
  }
  SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), FALSE);
  // The system may have given the window another size than asked.
  RECT r;
  GetWindowRect(window, &r);
  if (params.Style & WS_CHILD) MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
  StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

void TWinControl::CreateHandle() {
  if (Handle_) return;
  CreateWnd();
  for (TWinControl* child : TabList_)
    if (!child->HandleAllocated()) child->CreateHandle();
  Realign();
}

void TWinControl::DestroyHandle() {
  if (!Handle_) return;
  for (TWinControl* child : TabList_) child->DestroyHandle();
  DestroyWnd();
}

void TWinControl::DestroyWnd() {
  if (!Handle_) return;
  // The text of an edit lives in its window: it is kept for the next one.
  if (SystemWndProc_ && !Destroying()) Text_ = WindowText(Handle_);
  if (CaptureControl() && (CaptureControl() == this || CaptureControl()->Parent() == this))
    SetCaptureControl(nullptr);
  HWND window = Handle_;
  DestroyWindow(window);
  if (Handle_ == window) HandleDestroyed();  // a window of another thread, or one already gone
}

void TWinControl::HandleDestroyed() {
  if (!Handle_) return;
  RemovePropW(Handle_, ControlProperty);
  if (SystemWndProc_) SetWindowLongPtrW(Handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SystemWndProc_));
  SystemWndProc_ = nullptr;
  Handle_ = nullptr;
  TrackingLeave_ = false;
}

void TWinControl::RecreateWnd() {
  if (!Handle_) return;
  DestroyHandle();
  CreateHandle();
}

void TWinControl::SetParent(TWinControl* Value) {
  if (Value == Parent_) return;
  TControl::SetParent(Value);
  if (Value || !Handle_) return;
  if (!ParentWindow_) {
    DestroyHandle();
    return;
  }
  ::SetParent(Handle_, ParentWindow_);
  SetWindowPos(Handle_, nullptr, Left(), Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinControl::SetParentWindow(HWND Value) {
  if (Value == ParentWindow_) return;
  ParentWindow_ = Value;
  if (Parent_) return;
  if (!Value) {
    DestroyHandle();
    return;
  }
  if (!Handle_) {
    CreateHandle();
    return;
  }
  SetWindowLongPtrW(Handle_, GWL_STYLE, (GetWindowLongPtrW(Handle_, GWL_STYLE) & ~WS_POPUP) | WS_CHILD);
  ::SetParent(Handle_, Value);
  SetWindowPos(Handle_, nullptr, Left(), Top(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ShowWindowState();
}

void TWinControl::ShowWindowState() {
  if (!Handle_) return;
  if (Visible()) {
    SetWindowPos(Handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  } else {
    SetWindowPos(Handle_, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
  }
}

// --- properties --------------------------------------------------------------------------------

void TWinControl::SetTabStop(bool Value) {
  if (Value == TabStop_) return;
  TabStop_ = Value;
  if (Handle_) {
    const LONG_PTR style = GetWindowLongPtrW(Handle_, GWL_STYLE);
    SetWindowLongPtrW(Handle_, GWL_STYLE, Value ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
  }
}

int TWinControl::TabOrder() const {
  if (!Parent_) return -1;
  const auto& list = Parent_->TabList_;
  const auto found = std::find(list.begin(), list.end(), this);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
  if (!Parent_) return;
  auto& list = Parent_->TabList_;
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  Value = std::clamp(Value, 0, static_cast<int>(list.size()));
  list.insert(list.begin() + Value, this);
}

bool TWinControl::Focused() const { return Handle_ && GetFocus() == Handle_; }

bool TWinControl::CanFocus() const {
  for (const TWinControl* c = this; c; c = c->Parent())
    if (!c->Visible() || !c->Enabled()) return false;
  return true;
}

void TWinControl::SetFocus() {
  if (TForm* form = GetParentForm(*this); form && form != this) form->StoreFocus(this);
  if (CanFocus()) ::SetFocus(Handle());
}

void TWinControl::CollectTabOrder(std::vector<TWinControl*>& List) const {
  for (TWinControl* child : TabList_) {
    List.push_back(child);
    child->CollectTabOrder(List);
  }
}

TWinControl* TWinControl::FindNextControl(TWinControl* Current, bool Forward, bool CheckTabStop) const {
  std::vector<TWinControl*> list;
  CollectTabOrder(list);
  if (list.empty()) return nullptr;
  const int count = static_cast<int>(list.size());
  const auto found = std::find(list.begin(), list.end(), Current);
  int start = found == list.end() ? (Forward ? -1 : count) : static_cast<int>(found - list.begin());
  for (int step = 1; step <= count; ++step) {
    const int index = ((Forward ? start + step : start - step) % count + count) % count;
    TWinControl* candidate = list[static_cast<std::size_t>(index)];
    if (candidate == Current) continue;
    if (CheckTabStop && !candidate->TabStop_) continue;
    if (candidate->CanFocus()) return candidate;
  }
  return nullptr;
}

void TWinControl::SelectNext(TWinControl* Current, bool Forward, bool CheckTabStop) {
  if (TWinControl* next = FindNextControl(Current, Forward, CheckTabStop)) next->SetFocus();
}

void TWinControl::SetDoubleBuffered(bool Value) {
  if (Value == DoubleBuffered_) return;
  DoubleBuffered_ = Value;
  if (Handle_) {
    const LONG_PTR style = GetWindowLongPtrW(Handle_, GWL_EXSTYLE);
    SetWindowLongPtrW(Handle_, GWL_EXSTYLE, Value ? (style | WS_EX_COMPOSITED) : (style & ~WS_EX_COMPOSITED));
  }
}

void TWinControl::Invalidate() {
  if (Handle_) InvalidateRect(Handle_, nullptr, (ControlStyle() & csOpaque) ? FALSE : TRUE);
}

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
  if (Handle_) {
    // WM_WINDOWPOSCHANGED stores the bounds and tells the children.
    SetWindowPos(Handle_, nullptr, ALeft, ATop, AWidth, AHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    UpdateAnchorRules();
    if (Align() != alNone && Parent_) Parent_->Realign();
    return;
  }
  const bool sized = AWidth != Width() || AHeight != Height();
  StoreBounds(ALeft, ATop, AWidth, AHeight);
  UpdateAnchorRules();
  BoundsChanged();
  if (sized) {
    Realign();
    Resize();
  }
  if (Align() != alNone && Parent_) Parent_->Realign();
}

TRect TWinControl::GetClientRect() const {
  if (Handle_) {
    RECT r;
    ::GetClientRect(Handle_, &r);
    return FromRECT(r);
  }
  return TControl::GetClientRect();
}

TPoint TWinControl::ClientOrigin() const {
  if (Handle_) {
    POINT p{0, 0};
    ::ClientToScreen(Handle_, &p);
    return FromPOINT(p);
  }
  return TControl::ClientOrigin();
}

void TWinControl::SetClientSize(int AWidth, int AHeight) {
  if (Handle_) {
    RECT window, client;
    GetWindowRect(Handle_, &window);
    ::GetClientRect(Handle_, &client);
    SetBounds(Left(), Top(), (window.right - window.left) - client.right + AWidth,
              (window.bottom - window.top) - client.bottom + AHeight);
    return;
  }
  TControl::SetClientSize(AWidth, AHeight);
}

bool TWinControl::Showing() const { return Handle_ && IsWindowVisible(Handle_); }

void TWinControl::SetText(std::string_view Value) {
  TControl::SetText(Value);
  if (Handle_ && WindowText(Handle_) != Value) SetWindowTextW(Handle_, Wide(Value).c_str());
}

std::string TWinControl::GetText() const { return TControl::GetText(); }

void TWinControl::EnabledChanged() {
  if (Handle_) EnableWindow(Handle_, Enabled() ? TRUE : FALSE);
  Invalidate();
}

void TWinControl::VisibleChanged() {
  ShowWindowState();
  if (Parent_ && Align() != alNone) Parent_->Realign();
}

void TWinControl::ColorChanged() {
  Brush_.SetColor(Color());
  Invalidate();
  for (TControl* child : Controls_) child->ParentColorChanged();
}

void TWinControl::FontChanged() {
  if (Handle_) SendMessageW(Handle_, WM_SETFONT, reinterpret_cast<WPARAM>(Font().Handle()), TRUE);
  Invalidate();
  for (TControl* child : Controls_) child->ParentFontChanged();
}

void TWinControl::Loaded() {
  for (TControl* child : Controls_) child->Loaded();
}

// --- layout ------------------------------------------------------------------------------------

void TWinControl::Realign() {
  if (Realigning_) return;
  struct TRealignScope {
    bool& Flag;
    explicit TRealignScope(bool& F) : Flag(F) { Flag = true; }
    ~TRealignScope() { Flag = false; }
  } scope(Realigning_);
  AlignChildren();
}

void TWinControl::AlignChildren() {
  const int width = ClientWidth();
  const int height = ClientHeight();
  TRect area{0, 0, width, height};
  auto place = [&](TAlign Align, auto Order) {
    std::vector<TControl*> list;
    for (TControl* child : Controls_)
      if (child->Align() == Align && child->Visible()) list.push_back(child);
    std::stable_sort(list.begin(), list.end(), Order);
    for (TControl* child : list) {
      const int w = child->Width();
      const int h = child->Height();
      switch (Align) {
        case alTop:
          child->SetBounds(area.Left, area.Top, area.Right - area.Left, h);
          area.Top += child->Height();
          break;
        case alBottom:
          child->SetBounds(area.Left, area.Bottom - h, area.Right - area.Left, h);
          area.Bottom -= child->Height();
          break;
        case alLeft:
          child->SetBounds(area.Left, area.Top, w, area.Bottom - area.Top);
          area.Left += child->Width();
          break;
        case alRight:
          child->SetBounds(area.Right - w, area.Top, w, area.Bottom - area.Top);
          area.Right -= child->Width();
          break;
        default:
          child->SetBounds(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
          break;
      }
    }
  };
  place(alTop, [](TControl* a, TControl* b) { return a->Top() < b->Top(); });
  place(alBottom, [](TControl* a, TControl* b) { return a->Top() + a->Height() > b->Top() + b->Height(); });
  place(alLeft, [](TControl* a, TControl* b) { return a->Left() < b->Left(); });
  place(alRight, [](TControl* a, TControl* b) { return a->Left() + a->Width() > b->Left() + b->Width(); });
  place(alClient, [](TControl*, TControl*) { return false; });
  // Anchored children keep the distances they had to the edges they are anchored to.
  for (TControl* child : Controls_) {
    if (child->Align() != alNone || child->Anchors() == (akLeft | akTop)) continue;
    const int dw = width - child->AnchorParentSize_.X;
    const int dh = height - child->AnchorParentSize_.Y;
    TRect r = child->AnchorBounds_;
    const TAnchors a = child->Anchors();
    if (a & akRight) {
      r.Right += dw;
      if (!(a & akLeft)) r.Left += dw;
    }
    if (a & akBottom) {
      r.Bottom += dh;
      if (!(a & akTop)) r.Top += dh;
    }
    child->SetBoundsRect(r);
  }
}

// --- painting ----------------------------------------------------------------------------------

void TWinControl::PaintWindow(HDC) {}

void TWinControl::PaintHandler(HDC DC) {
  bool anyChild = false;
  for (TControl* child : Controls_)
    if (child->Visible() && !dynamic_cast<TWinControl*>(child)) anyChild = true;
  if (!anyChild) {
    PaintWindow(DC);
    return;
  }
  RECT clip;
  GetClipBox(DC, &clip);
  {
    const TSavedDC saved(DC);
    for (TControl* child : Controls_) {
      if (!child->Visible() || dynamic_cast<TWinControl*>(child) || !(child->ControlStyle() & csOpaque))
        continue;
      const RECT r = ToRECT(child->BoundsRect());
      RECT meet;
      if (IntersectRect(&meet, &r, &clip)) ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
    }
    RECT left;
    if (GetClipBox(DC, &left) != NULLREGION) PaintWindow(DC);
  }
  PaintControls(DC, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
  RECT clip;
  if (GetClipBox(DC, &clip) == NULLREGION) return;
  auto it = Controls_.begin();
  if (First) it = std::find(Controls_.begin(), Controls_.end(), First);
  for (; it != Controls_.end(); ++it) {
    TControl& child = **it;
    if (!child.Visible() || dynamic_cast<TWinControl*>(&child)) continue;
    const RECT r = ToRECT(child.BoundsRect());
    RECT meet;
    if (!IntersectRect(&meet, &r, &clip)) continue;
    const TSavedDC saved(DC);
    POINT origin;
    GetWindowOrgEx(DC, &origin);
    SetWindowOrgEx(DC, origin.x - child.Left(), origin.y - child.Top(), nullptr);
    IntersectClipRect(DC, 0, 0, child.Width(), child.Height());
    child.Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

// --- the keyboard ------------------------------------------------------------------------------

void TWinControl::KeyDown(WORD& Key, TShiftState Shift) {
  if (OnKeyDown && !Destroying()) OnKeyDown(*this, Key, Shift);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift) {
  if (OnKeyUp && !Destroying()) OnKeyUp(*this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
  if (OnKeyPress && !Destroying()) OnKeyPress(*this, Key);
}

bool TWinControl::WantsChars() { return false; }

bool TWinControl::WantsTab() {
  return SystemWndProc_ && Handle_ && (SendMessageW(Handle_, WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB);
}

bool TWinControl::IsMenuKey(WORD Key, TShiftState Shift) {
  if (IsModifierKey(Key)) return false;
  const TShortCut shortCut = ShortCut(Key, Shift);
  if (shortCut == scNone) return false;
  for (TWinControl* c = this; c; c = c->Parent()) {
    if (TPopupMenu* menu = c->PopupMenu(); menu && menu->IsShortCut(shortCut)) return true;
    if (c->OnShortCut && c->OnShortCut(*c, Key, Shift)) return true;
  }
  return false;
}

bool TWinControl::DoKeyDown(TMessage& Message) {
  Application().HideHint();
  WORD key = static_cast<WORD>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  if (IsMenuKey(key, shift)) return true;
  TForm* form = GetParentForm(*this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyDown(key, shift);
    if (key == 0) return true;
  }
  KeyDown(key, shift);
  if (key == 0) return true;
  if (key == VK_TAB && !(shift & (ssCtrl | ssAlt))) {
    if (!WantsTab()) {
      TWinControl& root = KeyRoot(*this);
      if (TWinControl* next = root.FindNextControl(this, !(shift & ssShift), true); next && next != this) {
        next->SetFocus();
        return true;
      }
    }
  }
  Message.WParam = key;
  return false;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
  WORD key = static_cast<WORD>(Message.WParam);
  const TShiftState shift = KeyDataToShiftState(Message.LParam);
  TForm* form = GetParentForm(*this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyUp(key, shift);
    if (key == 0) return true;
  }
  KeyUp(key, shift);
  if (key == 0) return true;
  Message.WParam = key;
  return false;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
  char32_t key = static_cast<char32_t>(Message.WParam);
  TForm* form = GetParentForm(*this);
  if (form && form != this && form->KeyPreview()) {
    form->KeyPress(key);
    if (key == 0) return true;
  }
  KeyPress(key);
  if (key == 0) return true;
  // Escape is no character a text field types: it reaches the form's cancel button from there too.
  if (Message.Msg == WM_SYSCHAR || !WantsChars() || key == EscapeChar) {
    if (KeyRoot(*this).DialogChar(key)) return true;
  }
  Message.WParam = key;
  return false;
}

bool TWinControl::DialogChar(char32_t Key) {
  for (TControl* child : Controls_)
    if (child->Visible() && child->DialogChar(Key)) return true;
  return false;
}

void TWinControl::DoEnter() {
  if (OnEnter && !Destroying()) OnEnter(*this);
}

void TWinControl::DoExit() {
  if (OnExit && !Destroying()) OnExit(*this);
}

// --- the mouse ---------------------------------------------------------------------------------

void TWinControl::TrackMouse(TPoint ClientPoint) {
  if (GetCapture()) return;  // a drag keeps hover where it was
  TControl* hover = ControlAtPos(ClientPoint, true);
  Application().SetMouseControl(hover ? hover : this);
  if (!TrackingLeave_ && Handle_) {
    TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, Handle_, 0};
    TrackingLeave_ = TrackMouseEvent(&track) != FALSE;
  }
}

void TWinControl::RouteMouse(TMessage& Message) {
  const TPoint p = PointFromLParam(Message.LParam);
  if (Message.Msg == WM_MOUSEMOVE) {
    TrackMouse(p);
  } else {
    Application().HideHint();
  }
  TControl* target = nullptr;
  TControl* captured = CaptureControl();
  if (captured && captured != this && captured->Parent() == this && !dynamic_cast<TWinControl*>(captured)) {
    target = captured;
  } else if (!captured || captured != this) {
    target = ControlAtPos(p, false);
  }
  if (!target) {
    TControl::WndProc(Message);
    return;
  }
  target->Perform(Message.Msg, Message.WParam,
                  PointToLParam(TPoint{p.X - target->Left(), p.Y - target->Top()}));
  // The window's own default handling follows (a right button release asks for the context menu).
  if (Handle_) DefaultHandler(Message);
}

bool TWinControl::RouteSetCursor(TMessage& Message) {
  if (Screen().Cursor() != crDefault) {
    ::SetCursor(Screen().CursorHandle(Screen().Cursor()));
    Message.Result = 1;
    return true;
  }
  if (reinterpret_cast<HWND>(Message.WParam) != Handle_ || LOWORD(Message.LParam) != HTCLIENT) return false;
  POINT screen;
  GetCursorPos(&screen);
  const TPoint p = ScreenToClient(FromPOINT(screen));
  TControl* captured = CaptureControl();
  TControl* target = captured && captured->Parent() == this ? captured : ControlAtPos(p, false);
  TCursor cursor = target ? target->Cursor() : crDefault;
  if (cursor == crDefault) cursor = Cursor();
  if (cursor == crDefault) return false;
  ::SetCursor(Screen().CursorHandle(cursor));
  Message.Result = 1;
  return true;
}

bool TWinControl::RouteContextMenu(TMessage& Message) {
  // One that bubbled up from a child window is this control's own to answer.
  if (reinterpret_cast<HWND>(Message.WParam) == Handle_) {
    const TPoint screen = PointFromLParam(Message.LParam);
    if (!(screen.X == -1 && screen.Y == -1)) {
      if (TControl* target = ControlAtPos(ScreenToClient(screen), false)) {
        Message.Result = target->Perform(WM_CONTEXTMENU, Message.WParam, Message.LParam);
        if (Message.Result != 0) return true;
      }
    }
  }
  TControl::WndProc(Message);
  return true;
}

void TWinControl::RouteWheel(TMessage& Message) {
  const TShiftState shift = MouseShiftState(LOWORD(Message.WParam));
  const int delta = static_cast<short>(HIWORD(Message.WParam));
  const TPoint pos = PointFromLParam(Message.LParam);
  TWinControl* top = this;
  for (TWinControl* c = this; c; c = c->Parent()) {
    if (c->DoMouseWheel(shift, delta, pos)) {
      Message.Result = 1;
      return;
    }
    top = c;
  }
  // Nobody here wanted it: the parent window of the whole chain (a host's) may.
  top->DefaultHandler(Message);
}

void TWinControl::WindowPosChanged(const WINDOWPOS& Pos) {
  RECT r;
  GetWindowRect(Handle_, &r);
  if (GetWindowLongPtrW(Handle_, GWL_STYLE) & WS_CHILD)
    MapWindowPoints(nullptr, GetParent(Handle_), reinterpret_cast<POINT*>(&r), 2);
  const bool moved = r.left != Left() || r.top != Top();
  const bool sized = (r.right - r.left) != Width() || (r.bottom - r.top) != Height();
  (void)Pos;
  if (!moved && !sized) return;
  StoreBounds(r.left, r.top, r.right - r.left, r.bottom - r.top);
  BoundsChanged();
}

// --- messages ----------------------------------------------------------------------------------

bool TWinControl::ReflectedMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX: {
      HDC dc = reinterpret_cast<HDC>(Message.WParam);
      SetTextColor(dc, ColorToRGB(Font().Color()));
      SetBkColor(dc, ColorToRGB(Color()));
      Message.Result = reinterpret_cast<LRESULT>(Brush_.Handle());
      return true;
    }
    default:
      return false;
  }
}

void TWinControl::DefaultHandler(TMessage& Message) {
  if (!Handle_) return;
  if (SystemWndProc_) {
    Message.Result = CallWindowProcW(SystemWndProc_, Handle_, Message.Msg, Message.WParam, Message.LParam);
  } else {
    Message.Result = DefWindowProcW(Handle_, Message.Msg, Message.WParam, Message.LParam);
  }
}

void TWinControl::WndProc(TMessage& Message) {
  if (IsMouseMessage(Message.Msg)) {
    RouteMouse(Message);
    return;
  }
  if (PaintMessage(Message) || PointerMessage(Message) || KeyMessage(Message) || LayoutMessage(Message) ||
      ChildMessage(Message))
    return;
  DefaultHandler(Message);
}

// Each of the message groups below returns whether it answered the message; what it does not answer
// goes on to the system.

// A subclassed system control paints itself.
bool TWinControl::PaintMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (SystemWndProc_) return false;
      if (HDC dc = reinterpret_cast<HDC>(Message.WParam)) {
        PaintHandler(dc);
      } else {
        const TPaintScope paint(Handle_);
        PaintHandler(paint.DC());
      }
      Message.Result = 0;
      return true;
    case WM_ERASEBKGND: {
      if (SystemWndProc_) return false;
      RECT r;
      ::GetClientRect(Handle_, &r);
      FillRect(reinterpret_cast<HDC>(Message.WParam), &r, Brush_.Handle());
      Message.Result = 1;
      return true;
    }
    default:
      return false;
  }
}

// The cursor, the context menu, the wheel, and the mouse leaving or losing its capture.
bool TWinControl::PointerMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SETCURSOR:
      return RouteSetCursor(Message);
    case WM_CONTEXTMENU:
      RouteContextMenu(Message);
      return true;
    case WM_MOUSEWHEEL:
      RouteWheel(Message);
      return true;
    case WM_MOUSELEAVE:
      TrackingLeave_ = false;
      if (!GetCapture()) {
        POINT p;
        GetCursorPos(&p);
        TControl* under = Application().FindControlAt(FromPOINT(p), true);
        // The windows below keep the hover up to date themselves.
        if (!under) Application().SetMouseControl(nullptr);
      }
      return true;
    case WM_CAPTURECHANGED: {
      TControl* captured = CaptureControl();
      if (captured && reinterpret_cast<HWND>(Message.LParam) != Handle_ &&
          (captured == this || captured->Parent() == this)) {
        SetCaptureControl(nullptr);
        if (captured != this) captured->Perform(WM_CAPTURECHANGED, Message.WParam, Message.LParam);
      }
      return false;
    }
    default:
      return false;
  }
}

// Keys, characters and the focus.
bool TWinControl::KeyMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!DoKeyDown(Message)) return false;
      DropCharacters(Handle_);
      Message.Result = 0;
      return true;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!DoKeyUp(Message)) return false;
      Message.Result = 0;
      return true;
    case WM_CHAR:
    case WM_SYSCHAR:
      if (!DoKeyPress(Message)) return false;
      Message.Result = 0;
      return true;
    case WM_GETDLGCODE:
      if (SystemWndProc_) return false;
      Message.Result = DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
      return true;
    case WM_SETFOCUS:
      if (TForm* form = GetParentForm(*this); form && form != this) form->StoreFocus(this);
      DefaultHandler(Message);
      DoEnter();
      return true;
    case WM_KILLFOCUS:
      DefaultHandler(Message);
      DoExit();
      return true;
    default:
      return false;
  }
}

// The window moved or took a new size.
bool TWinControl::LayoutMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_WINDOWPOSCHANGED: {
      const int oldWidth = Width();
      const int oldHeight = Height();
      WindowPosChanged(*reinterpret_cast<const WINDOWPOS*>(Message.LParam));
      DefaultHandler(Message);  // sends WM_SIZE, which realigns the children
      if (Width() != oldWidth || Height() != oldHeight) Resize();
      return true;
    }
    case WM_SIZE:
      DefaultHandler(Message);
      Realign();
      return true;
    default:
      return false;
  }
}

// Menu commands, and what a child window tells its parent: it goes back to the child to answer.
bool TWinControl::ChildMessage(TMessage& Message) {
  const auto reflect = [&](HWND Child) {
    TWinControl* child = FromHandle(Child);
    return child && child != this && child->ReflectedMessage(Message);
  };
  switch (Message.Msg) {
    case WM_COMMAND:
      if (Message.LParam == 0) {
        if (HIWORD(Message.WParam) == 0)
          if (TMenuItem* item = TMenuItem::FromCommand(LOWORD(Message.WParam))) item->Click();
        Message.Result = 0;
        return true;
      }
      return reflect(reinterpret_cast<HWND>(Message.LParam));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
      return reflect(reinterpret_cast<HWND>(Message.LParam));
    case WM_DRAWITEM:
    case WM_MEASUREITEM: {
      const UINT id = Message.Msg == WM_DRAWITEM
                          ? reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam)->CtlID
                          : reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)->CtlID;
      for (TControl* c : Controls_)
        if (auto* child = dynamic_cast<TWinControl*>(c); child && static_cast<UINT>(child->ControlId_) == id)
          if (child->ReflectedMessage(Message)) return true;
      return false;
    }
    case WM_NOTIFY:
      return reflect(reinterpret_cast<NMHDR*>(Message.LParam)->hwndFrom);
    default:
      return false;
  }
}

}  // namespace orv
