#include <algorithm>
#include <cctype>

#include "audio/base/colors.h"
#include "platform/forms/application.h"
#include "platform/forms/screen.h"
#include "platform/forms/system_colors.h"
#include "ui/base/window_utils.h"
#include "ui/menus/menu_window.h"
#include "ui/menus/quick_menu.h"

namespace orv {
namespace {

constexpr int NoButton = 0;
constexpr int LeftButton = 1;
constexpr int RightButton = 2;
// The menu windows' scroll bars are shaded flatter than a bar's own.
constexpr int MenuScrollBarShadeFactor = 52;

struct TMenuGlobals {
  TQuickPopupMenu* Active = nullptr;
  HWND ActiveWindow = nullptr;  // active when the menu opened
  HHOOK CallWndHook = nullptr;
  HHOOK MouseHook = nullptr;
};

TMenuGlobals& Globals() {
  static TMenuGlobals globals;
  return globals;
}

bool Clickable(const TMenuItem& Item) { return Item.Visible() && Item.Enabled() && !Item.IsLine(); }

bool KeyDown(int VirtualKey) { return (GetAsyncKeyState(VirtualKey) & 0x8000) != 0; }

// The character that a key selects items by: digits and letters as they are, keypad digits as
// digits, 0 for the rest.
char KeyChar(WPARAM Key) {
  if ((Key >= '0' && Key <= '9') || (Key >= 'A' && Key <= 'Z')) return static_cast<char>(Key);
  if (Key >= VK_NUMPAD0 && Key <= VK_NUMPAD9) return static_cast<char>('0' + (Key - VK_NUMPAD0));
  return 0;
}

char UpperAscii(char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); }

// The screen point of a mouse message: the wheel carries one, the others their window's client point.
TPoint MessageScreenPoint(const MSG& Msg) {
  const TPoint p = PointFromLParam(Msg.lParam);
  if (Msg.message == WM_MOUSEWHEEL) return p;
  POINT q{p.X, p.Y};
  if (Msg.hwnd) ClientToScreen(Msg.hwnd, &q);
  return TPoint{q.x, q.y};
}

void ActivateRemembered() {
  HWND window = Globals().ActiveWindow;
  if (window && IsWindow(window) && GetActiveWindow() != window) SetActiveWindow(window);
}

}  // namespace

TQuickPopupMenu* GetActivePopupMenu() { return Globals().Active; }

bool CloseActivePopupMenu() {
  TQuickPopupMenu* menu = Globals().Active;
  if (!menu) return false;
  menu->CloseWindow(nullptr);
  return true;
}

TQuickPopupMenu::TQuickPopupMenu() {
  if (!BtnPopupHook()) InstallQuickMenuButtonHook();
}

TQuickPopupMenu::~TQuickPopupMenu() {
  *Alive_ = false;
  SubmenuTimer_.reset();
  const bool wasOpen = Globals().Active == this;
  // The windows go on the next message cycle: this may run inside a handler of one of them.
  for (auto it = Windows_.rbegin(); it != Windows_.rend(); ++it) {
    std::shared_ptr<TQuickPopupMenuWindow> closing(std::move(*it));
    closing->Release();
    Application().Post([closing] {});
  }
  Windows_.clear();
  Hover_ = nullptr;
  RemoveHooks();
  if (wasOpen) {
    Globals().Active = nullptr;
    if (Running_) ShowCaret(nullptr);
    Screen().SetCursor(crDefault);
  }
}

void TQuickPopupMenu::SetOptions(TQuickPopupOptions Value) {
  if (Value == Options_) return;
  Options_ = Value;
  UpdateAlpha();
}

// --- opening -----------------------------------------------------------------------------------------

void TQuickPopupMenu::PopupEx(int X, int Y, TComponent* APopupComponent, TMenuItem* Item) {
  const std::shared_ptr<bool> alive = Alive_;
  CloseActivePopupMenu();
  if (!*alive || !Windows_.empty()) return;
  if (APopupComponent) SetPopupComponent(APopupComponent);
  SubmenuTimer_ = std::make_unique<TTimer>();
  SubmenuTimer_->SetEnabled(false);
  SubmenuTimer_->SetOnTimer([this](TObject&) { SubmenuTick(); });

  TMenuItem* root = Item;
  if (Item) {
    const UINT command = Item->Command();
    if (auto* owner = dynamic_cast<TQuickPopupMenu*>(Item->GetParentMenu())) {
      const std::shared_ptr<bool> ownerAlive = owner->Alive_;
      owner->SetPopupComponent(PopupComponent());
      owner->DoPopup();
      if (*ownerAlive) owner->NarrowedCommand_ = 0;
    }
    if (!*alive || TMenuItem::FromCommand(command) != Item || !Item->Enabled()) return;
  } else {
    NarrowedCommand_ = 0;
    DoPopup();
    if (!*alive) return;
    root = &Items();
    // Only an item of this menu that still exists may stand for it.
    TMenuItem* narrowed = NarrowedCommand_ ? TMenuItem::FromCommand(NarrowedCommand_) : nullptr;
    if (narrowed && narrowed->GetParentMenu() == this) root = narrowed;
    NarrowedCommand_ = 0;
  }

  Globals().ActiveWindow = GetActiveWindow();
  Screen().SetCursor(crArrow);
  Globals().Active = this;
  PopupPoint_ = TPoint{X, Y};
  RootItem_ = root;
  RootCommand_ = root->Command();

  OpenWindow(*root, X, Y, 0);
  if (*alive && !Windows_.empty()) {
    TQuickPopupMenuWindow& first = *Windows_.front();
    HWND capture = GetCapture();
    if (capture && capture != first.Handle()) SetCapture(first.Handle());
    PressedButton_ = NoButton;
    RECT r{};
    GetWindowRect(first.Handle(), &r);
    const int inset = 2 * first.MenuProp.BorderWidth;
    POINT cursor{};
    GetCursorPos(&cursor);
    const bool inside = cursor.x >= r.left + inset && cursor.x < r.right - inset &&
                        cursor.y >= r.top + inset && cursor.y < r.bottom - inset;
    // A menu opened by a press does not take that press's release as a click.
    IgnoreNextUp_ = KeyDown(VK_RBUTTON) || (KeyDown(VK_LBUTTON) && inside);
    InstallHooks();
    RunLoop();
  }
  if (!*alive) return;
  CloseWindow(nullptr);
  SubmenuTimer_.reset();
  RootItem_ = nullptr;
  RootCommand_ = 0;
  if (Globals().Active == this) Globals().Active = nullptr;
  Screen().SetCursor(crDefault);
}

void TQuickPopupMenu::OpenWindow(TMenuItem& Item, int X, int Y, int Level) {
  const std::shared_ptr<bool> alive = Alive_;
  const UINT command = Item.Command();
  if (&Item != &Items()) {
    // Submenu items may fill themselves in when they are clicked.
    Item.Click();
    if (!*alive || TMenuItem::FromCommand(command) != &Item || Globals().Active != this) return;
  }
  Item.RethinkHotkeys();
  auto made = std::make_unique<TQuickPopupMenuWindow>(*this, Item, Level);
  TQuickPopupMenuWindow& window = *made;
  window.MenuProp.Assign(Level > 0 && !Windows_.empty() ? Windows_.back()->MenuProp : DefaultMenuProp());
  Windows_.push_back(std::move(made));
  if (OnOpenWindow) {
    OnOpenWindow(*this, window);
    if (!*alive || TMenuItem::FromCommand(command) != &Item || WindowOf(Item) != &window) return;
  }
  window.SetColor(window.MenuProp.Color);
  TColorShades barShades;
  InitColorShades(barShades, ColorToRGB(window.ScrollBar.Color()), MenuScrollBarShadeFactor);
  window.ScrollBar.SetFaceShades(barShades);
  window.HandleNeeded();
  window.SetBlend(window.MenuProp.AlphaValue);
  window.Layout(X, Y);
  UpdateAlpha();
  window.Show();
  if (TMenuItem* parent = Item.Parent())
    if (TQuickPopupMenuWindow* shower = WindowOf(*parent); shower && shower != &window)
      shower->SetOpenedItem(&Item);
}

// --- closing -----------------------------------------------------------------------------------------

void TQuickPopupMenu::CloseWindow(TQuickPopupMenuWindow* Window) {
  if (Windows_.empty()) return;
  std::size_t index = 0;
  if (Window) {
    const auto found =
        std::find_if(Windows_.begin(), Windows_.end(), [&](const auto& W) { return W.get() == Window; });
    if (found == Windows_.end()) return;
    index = static_cast<std::size_t>(found - Windows_.begin());
  }
  while (Windows_.size() > index) {
    std::shared_ptr<TQuickPopupMenuWindow> closing(std::move(Windows_.back()));
    Windows_.pop_back();
    closing->Release();
    if (!Windows_.empty()) {
      TQuickPopupMenuWindow& parent = *Windows_.back();
      if (parent.OpenedItem() == &closing->MenuItem()) parent.SetOpenedItem(nullptr);
    }
    if (Hover_ == closing.get()) {
      Hover_ = Windows_.empty() ? nullptr : Windows_.back().get();
      UpdateAlpha();
    }
    // Freed on the next message cycle: the close may come from inside its own handler.
    Application().Post([closing] {});
  }
  if (Windows_.empty() && Running_) {
    StopSubmenuTimer();
    RemoveHooks();
    Running_ = false;
  }
}

void TQuickPopupMenu::CloseWindowsAfter(TQuickPopupMenuWindow& Window) {
  const auto found =
      std::find_if(Windows_.begin(), Windows_.end(), [&](const auto& W) { return W.get() == &Window; });
  if (found == Windows_.end() || found + 1 == Windows_.end()) return;
  CloseWindow((found + 1)->get());
}

// --- windows and items -------------------------------------------------------------------------------

TQuickPopupMenuWindow* TQuickPopupMenu::WindowOf(const TMenuItem& Item) const {
  for (const auto& window : Windows_)
    if (&window->MenuItem() == &Item) return window.get();
  return nullptr;
}

TQuickPopupMenuWindow* TQuickPopupMenu::WindowOfChild(const TMenuItem& Item) const {
  return Item.Parent() ? WindowOf(*Item.Parent()) : nullptr;
}

TQuickPopupMenuWindow* TQuickPopupMenu::WindowAtScreen(TPoint P) const {
  for (auto it = Windows_.rbegin(); it != Windows_.rend(); ++it) {
    TQuickPopupMenuWindow& window = **it;
    if (!window.HandleAllocated() || !IsWindowVisible(window.Handle())) continue;
    RECT r{};
    GetWindowRect(window.Handle(), &r);
    if (P.X >= r.left && P.X < r.right && P.Y >= r.top && P.Y < r.bottom) return &window;
  }
  return nullptr;
}

bool TQuickPopupMenu::ItemsIntact() {
  if (RootItem_ && TMenuItem::FromCommand(RootCommand_) != RootItem_) return false;
  return std::all_of(Windows_.begin(), Windows_.end(), [](const auto& W) { return W->ItemsIntact(); });
}

void TQuickPopupMenu::SetHoverWindow(TQuickPopupMenuWindow* Window) {
  if (Window == Hover_) return;
  Hover_ = Window;
  if (TMenuItem* waiting = WaitingItem(); waiting && (!Window || waiting->Parent() != &Window->MenuItem()))
    StopSubmenuTimer();
  for (const auto& window : Windows_) {
    if (window.get() == Window) break;
    window->HighlightOpenedItem();
  }
  UpdateAlpha();
}

void TQuickPopupMenu::UpdateAlpha() {
  bool passed = false;
  int value = OpaqueAlpha;
  int step = 0;
  for (auto it = Windows_.rbegin(); it != Windows_.rend(); ++it) {
    TQuickPopupMenuWindow& window = **it;
    int alpha = window.MenuProp.AlphaValue;
    if (passed) {
      value = std::max(value - step, step);
      alpha = value;
    } else if (&window == Hover_ && (Options_ & poMultiAlphaBlend)) {
      passed = true;
      value = alpha;
      step = window.MenuProp.AlphaStep;
    }
    window.SetBlend(alpha);
  }
}

// --- the submenu timer -------------------------------------------------------------------------------

TMenuItem* TQuickPopupMenu::WaitingItem() const {
  if (!SubmenuTimer_ || !SubmenuTimer_->Enabled() || SubmenuTimer_->Tag() == 0) return nullptr;
  return TMenuItem::FromCommand(static_cast<UINT>(SubmenuTimer_->Tag()));
}

void TQuickPopupMenu::StartSubmenuTimer(TMenuItem& Item, unsigned Interval) {
  if (!SubmenuTimer_) return;
  SubmenuTimer_->SetTag(static_cast<NativeInt>(Item.Command()));
  SubmenuTimer_->SetInterval(Interval);
  SubmenuTimer_->SetEnabled(true);
}

void TQuickPopupMenu::StopSubmenuTimer() {
  if (!SubmenuTimer_) return;
  SubmenuTimer_->SetEnabled(false);
  SubmenuTimer_->SetTag(0);
}

void TQuickPopupMenu::SubmenuTick() {
  TMenuItem* item = WaitingItem();
  StopSubmenuTimer();
  if (!item || !Running_ || !ItemsIntact()) return;
  if (item->Count() == 0) {
    if (TQuickPopupMenuWindow* window = WindowOfChild(*item)) CloseWindowsAfter(*window);
  } else {
    ActivateItem(*item, false, false);
  }
}

// --- activation --------------------------------------------------------------------------------------

void TQuickPopupMenu::DeliverClick(TMenuItem& Item) {
  // After the loop has ended, and only while both the menu and the item still exist.
  Application().Post([alive = Alive_, command = Item.Command()] {
    if (!*alive) return;
    if (TMenuItem* item = TMenuItem::FromCommand(command)) item->Click();
  });
}

void TQuickPopupMenu::ActivateItem(TMenuItem& Item, bool ByKey, bool DblClick) {
  if (!Clickable(Item)) {
    if (ByKey)
      CloseWindow(nullptr);
    else
      ActivateRemembered();
    return;
  }
  if (Item.Count() == 0) {
    DeliverClick(Item);
    CloseWindow(nullptr);
    return;
  }
  if (DblClick) {
    for (int i = 0; i < Item.Count(); ++i) {
      TMenuItem& child = Item.Items(i);
      if (!child.Default()) continue;
      if (Clickable(child)) {
        DeliverClick(child);
        CloseWindow(nullptr);
        return;
      }
      break;
    }
  }
  if (!WindowOf(Item)) {
    TQuickPopupMenuWindow* shower = WindowOfChild(Item);
    if (!shower) return;
    CloseWindowsAfter(*shower);
    const TRect r = shower->ItemRect(Item);
    const TPoint corner = shower->ClientToScreen(TPoint{r.Right, r.Top});
    const int y = corner.Y - (shower->MenuProp.BorderWidth + shower->MenuProp.Margins.Top);
    OpenWindow(Item, corner.X, y, shower->Level() + 1);
    RemoveMouseMove(nullptr);
  }
  ActivateRemembered();
}

// --- the loop ----------------------------------------------------------------------------------------

void TQuickPopupMenu::RunLoop() {
  const std::shared_ptr<bool> alive = Alive_;
  Running_ = true;
  HideCaret(nullptr);
  while (*alive && Running_) {
    MSG msg;
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      const bool done = Application().Idle(*this);
      if (!*alive || !Running_) break;
      if (!ItemsIntact()) {
        CloseWindow(nullptr);
        break;
      }
      if (done) WaitMessage();
      continue;
    }
    const UINT m = msg.message;
    if (m == WM_CONTEXTMENU) {
      // dropped
    } else if (m >= WM_KEYFIRST && m <= WM_KEYLAST) {
      HandleKey(msg);
    } else if (m >= WM_MOUSEFIRST && m <= WM_MOUSEWHEEL) {
      HandleMouse(msg);
    } else if (m == WM_NCLBUTTONDOWN || m == WM_NCRBUTTONDOWN || m == WM_NCMBUTTONDOWN || m == WM_CLOSE) {
      CloseWindow(nullptr);
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    } else if (m == WM_QUIT) {
      CloseWindow(nullptr);
      // The loop that runs the program gets it.
      PostQuitMessage(static_cast<int>(msg.wParam));
    } else if (m == WM_HELP) {
      HandleHelp();
    } else {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (*alive && Running_ && !ItemsIntact()) CloseWindow(nullptr);
  }
  if (!*alive) return;
  CloseWindow(nullptr);
  ShowCaret(nullptr);
}

void TQuickPopupMenu::HandleHelp() {
  if (Windows_.empty()) return;
  TQuickPopupMenuWindow& window = *Windows_.back();
  int context = 0;
  for (TMenuItem* item = window.HotItem() ? window.HotItem() : &window.MenuItem(); item && !context;
       item = item->Parent())
    context = item->HelpContext();
  if (!context) context = HelpContext();
  if (context) Application().HelpContext(context);
}

void TQuickPopupMenu::HandleKey(const MSG& Msg) {
  if (Windows_.empty()) return;
  if (Msg.message == WM_SYSKEYUP && Msg.wParam == VK_MENU) {
    CloseWindow(nullptr);
    return;
  }
  if (Msg.message != WM_KEYDOWN && Msg.message != WM_SYSKEYDOWN) return;
  StopSubmenuTimer();
  TQuickPopupMenuWindow& w = *Windows_.back();
  TMenuItem& parent = w.MenuItem();
  TMenuItem* hot = w.HotItem();
  switch (Msg.wParam) {
    case VK_RETURN:
      if (hot) ActivateItem(*hot, true, false);
      return;
    case VK_ESCAPE:
      CloseWindow(&w);
      return;
    case VK_F1:
      // The system would send its help message to the focused window, which the menu never has.
      HandleHelp();
      return;
    case VK_UP:
    case VK_DOWN: {
      const int n = parent.Count();
      if (n == 0) return;
      const int direction = Msg.wParam == VK_DOWN ? 1 : -1;
      int index = hot ? parent.IndexOf(*hot) : (direction > 0 ? -1 : n);
      for (int step = 0; step < n; ++step) {
        index = ((index + direction) % n + n) % n;
        if (Clickable(parent.Items(index))) {
          w.SelectItem(&parent.Items(index), true, true);
          return;
        }
      }
      return;
    }
    case VK_RIGHT:
      if (hot && hot->Count() > 0 && Clickable(*hot)) {
        ActivateItem(*hot, true, false);
      } else if (hot) {
        if (TMenuItem* next = w.ItemInNextColumn(*hot, 1)) w.SelectItem(next, true, true);
      }
      return;
    case VK_LEFT:
      if ((w.ColumnCount() == 1 && hot && hot->Parent() != RootItem_) ||
          (!hot && &w != Windows_.front().get())) {
        CloseWindow(&w);
      } else if (hot) {
        if (TMenuItem* previous = w.ItemInNextColumn(*hot, -1)) w.SelectItem(previous, true, true);
      }
      return;
    default:
      SelectByKey(w, KeyChar(Msg.wParam));
      return;
  }
}

void TQuickPopupMenu::SelectByKey(TQuickPopupMenuWindow& W, char C) {
  if (C == 0) return;
  TMenuItem& parent = W.MenuItem();
  const int n = parent.Count();
  const int start = W.HotItem() ? parent.IndexOf(*W.HotItem()) + 1 : 0;
  const auto accelerator = [](const TMenuItem& Item) -> char32_t {
    return (MenuItemFlags(Item) & qmfNormalCaption) ? 0 : CaptionAccelerator(MenuItemCaption(Item));
  };
  std::vector<TMenuItem*> matches;
  for (int k = 0; k < n; ++k) {
    TMenuItem& item = parent.Items((start + k) % n);
    if (item.Enabled() && item.Visible() && accelerator(item) == static_cast<char32_t>(C))
      matches.push_back(&item);
  }
  if (matches.empty()) {
    for (int k = 0; k < n; ++k) {
      TMenuItem& item = parent.Items((start + k) % n);
      const std::string_view caption = item.Caption();
      if (item.Enabled() && item.Visible() && accelerator(item) == 0 && !caption.empty() &&
          UpperAscii(caption.front()) == C)
        matches.push_back(&item);
    }
  }
  if (matches.empty()) return;
  TMenuItem& first = *matches.front();
  const bool wasHot = &first == W.HotItem();
  W.SelectItem(&first, true, true);
  if (matches.size() == 1 || wasHot) ActivateItem(first, true, false);
}

void TQuickPopupMenu::HandleMouse(const MSG& Msg) {
  const std::shared_ptr<bool> alive = Alive_;
  for (const auto& window : Windows_) {
    if (window->HandleAllocated() && Msg.hwnd != window->Handle() && IsChild(window->Handle(), Msg.hwnd)) {
      TranslateMessage(&Msg);
      DispatchMessageW(&Msg);
      return;
    }
  }
  const UINT m = Msg.message;
  const TPoint screen = MessageScreenPoint(Msg);
  TQuickPopupMenuWindow* w = WindowAtScreen(screen);
  const auto itemUnder = [&]() -> TMenuItem* {
    if (!w) return nullptr;
    const TPoint p = w->ScreenToClient(screen);
    return w->ItemAt(p.X, p.Y);
  };
  if (m == WM_LBUTTONUP || m == WM_RBUTTONUP) {
    ReleaseCapture();
    if (IgnoreNextUp_) {
      IgnoreNextUp_ = false;
      return;
    }
  }
  switch (m) {
    case WM_MOUSEMOVE: {
      if (!w) break;
      SetHoverWindow(w);
      TMenuItem* item = itemUnder();
      if (!item || item == w->HotItem()) break;
      w->SelectItem(item, false, false);
      int k = 0;
      if (item->Count() > 0) {
        k = 1;
      } else {
        k = (w->OpenedItem() && w->OpenedItem() != item) ? 1 : 0;
        if (TMenuItem* waiting = WaitingItem()) {
          if (waiting != item) k = 1;
          if (waiting->Count() == 0) k = -1;
        }
      }
      if (k > 0) StopSubmenuTimer();
      if (k != 0) StartSubmenuTimer(*item, item->Count() > 0 ? SubmenuDelay : SubmenuCloseDelay);
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      if (!w)
        CloseWindow(nullptr);
      else
        PressedButton_ = m == WM_LBUTTONDOWN ? LeftButton : RightButton;
      break;
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK: {
      const bool dbl = m == WM_LBUTTONDBLCLK || m == WM_RBUTTONDBLCLK;
      if (w) {
        if (TMenuItem* item = itemUnder()) ActivateItem(*item, false, dbl);
      } else if (PressedButton_ != NoButton || dbl) {
        StopSubmenuTimer();
        CloseWindow(nullptr);
      }
      break;
    }
    case WM_MBUTTONUP:
      StopSubmenuTimer();
      CloseWindow(w);
      break;
    case WM_MOUSEWHEEL:
      if ((Options_ & poScrollOnMouseWheel) && !Windows_.empty()) {
        TQuickPopupMenuWindow& deepest = *Windows_.back();
        if (deepest.ScrollBar.Visible()) {
          const int delta = static_cast<short>(HIWORD(Msg.wParam));
          deepest.ScrollBar.MoveTo(deepest.ScrollBar.Position() - delta, true, false);
        }
      }
      break;
    default:
      break;
  }
  if (!*alive || Running_) return;
  // The menu went with this message: the window under the pointer gets it now.
  POINT at{screen.X, screen.Y};
  HWND target = WindowFromPoint(at);
  if (!target) return;
  LPARAM lParam = Msg.lParam;
  if (m != WM_MOUSEWHEEL) {
    ScreenToClient(target, &at);
    lParam = PointToLParam(TPoint{at.x, at.y});
  }
  PostMessageW(target, m, Msg.wParam, lParam);
}

// --- hooks -------------------------------------------------------------------------------------------

void TQuickPopupMenu::InstallHooks() {
  TMenuGlobals& g = Globals();
  const DWORD thread = GetCurrentThreadId();
  if (!g.CallWndHook) g.CallWndHook = SetWindowsHookExW(WH_CALLWNDPROC, &CallWndHook, nullptr, thread);
  if (!g.MouseHook) g.MouseHook = SetWindowsHookExW(WH_MOUSE, &MouseHook, nullptr, thread);
}

void TQuickPopupMenu::RemoveHooks() {
  TMenuGlobals& g = Globals();
  if (g.Active && g.Active != this) return;
  if (g.CallWndHook) UnhookWindowsHookEx(g.CallWndHook);
  if (g.MouseHook) UnhookWindowsHookEx(g.MouseHook);
  g.CallWndHook = g.MouseHook = nullptr;
}

LRESULT CALLBACK TQuickPopupMenu::CallWndHook(int Code, WPARAM WParam, LPARAM LParam) {
  TMenuGlobals& g = Globals();
  if (Code == HC_ACTION && g.Active) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(LParam);
    if (message->message == WM_ACTIVATEAPP) g.Active->CloseWindow(nullptr);
  }
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

LRESULT CALLBACK TQuickPopupMenu::MouseHook(int Code, WPARAM WParam, LPARAM LParam) {
  TMenuGlobals& g = Globals();
  if (Code == HC_ACTION && g.Active &&
      (WParam == WM_NCLBUTTONDOWN || WParam == WM_NCRBUTTONDOWN || WParam == WM_NCMBUTTONDOWN))
    g.Active->CloseWindow(nullptr);
  return CallNextHookEx(nullptr, Code, WParam, LParam);
}

// --- the skinned buttons -----------------------------------------------------------------------------

void InstallQuickMenuButtonHook() {
  BtnPopupHook() = [](TPopupMenu& Menu, TCustomQuickBtn& Button, TPoint Screen) {
    auto* menu = dynamic_cast<TQuickPopupMenu*>(&Menu);
    if (!menu) {
      Menu.Popup(Screen.X, Screen.Y);
      return;
    }
    const TPopupAlign align = menu->PopupAlign;
    const TOnOpenWindow open = menu->OnOpenWindow;
    menu->PopupAlign = Button.PopupAlign;
    if (Button.Options() & tbOwnPopupProp) {
      const TColor tint = Button.Color();
      menu->OnOpenWindow = [open, tint](TObject& Sender, TObject& Window) {
        if (open) open(Sender, Window);
        if (auto* window = dynamic_cast<TQuickPopupMenuWindow*>(&Window)) window->MenuProp.Colorize(tint);
      };
    }
    // The button lives on while its menu runs: it returns only after the menu has closed.
    const std::shared_ptr<bool> alive = menu->Alive();
    menu->PopupEx(Screen.X, Screen.Y, &Button, nullptr);
    if (!*alive) return;
    menu->PopupAlign = align;
    menu->OnOpenWindow = open;
  };
}

}  // namespace orv
