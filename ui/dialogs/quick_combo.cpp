#include "ui/dialogs/quick_combo.h"

#include <algorithm>

#include "audio/base/text.h"
#include "platform/forms/application.h"
#include "ui/dialogs/name_edit.h"
#include "ui/menus/quick_menu.h"

namespace orv {
namespace {

constexpr char ColumnBreak = '|';
constexpr char SeparatorMark = '-';

bool IsSeparator(const std::string& Entry) { return !Entry.empty() && Entry.front() == SeparatorMark; }

// The entry without its first column break.
std::string WithoutBreak(std::string Text) {
  if (const std::size_t at = Text.find(ColumnBreak); at != std::string::npos) Text.erase(at, 1);
  return Text;
}

std::unique_ptr<TQuickPopupMenu>& SharedMenu();

std::unique_ptr<TQuickPopupMenu> MakeMenu() {
  auto menu = std::make_unique<TQuickPopupMenu>();
  menu->SetAutoHotkeys(maManual);
  menu->SetAutoLineReduction(maManual);
  menu->SetOptions(menu->Options() | poHideGutter | poHideSubArrows);
  Application().AtShutdown([] { SharedMenu().reset(); });
  return menu;
}

std::unique_ptr<TQuickPopupMenu>& SharedMenu() {
  // Made in the initializer, so that what menus rely on exists first and outlives it at exit.
  static std::unique_ptr<TQuickPopupMenu> menu = MakeMenu();
  return menu;
}

// Lends a selector's button the shared menu for one press, dropped under it and at least as wide,
// and puts back what the button had unless the selector went meanwhile.
class TMenuLoan {
 public:
  TMenuLoan(TQuickCombo& Combo, TPopupMenu& Menu, std::shared_ptr<TQuickCombo*> Alive)
      : Combo_(Combo),
        Alive_(std::move(Alive)),
        Menu_(Combo.PopupMenu()),
        Align_(Combo.PopupAlign),
        Trigger_(Combo.PopupButton) {
    DefaultMenuProp().MinWidth = Combo.Width();
    Combo.SetPopupMenu(&Menu);
    Combo.PopupAlign = Popup_Bottom;
    Combo.PopupButton = mbLeft;
  }
  TMenuLoan(const TMenuLoan&) = delete;
  TMenuLoan& operator=(const TMenuLoan&) = delete;
  ~TMenuLoan() {
    DefaultMenuProp().MinWidth = 0;
    if (!*Alive_) return;
    Combo_.SetPopupMenu(Menu_);
    Combo_.PopupAlign = Align_;
    Combo_.PopupButton = Trigger_;
  }

 private:
  TQuickCombo& Combo_;
  std::shared_ptr<TQuickCombo*> Alive_;
  TPopupMenu* Menu_;
  TPopupAlign Align_;
  TMouseButton Trigger_;
};

}  // namespace

TQuickPopupMenu& ComboPopupMenu() {
  std::unique_ptr<TQuickPopupMenu>& menu = SharedMenu();
  if (!menu) menu = MakeMenu();
  return *menu;
}

TQuickCombo::TQuickCombo() {
  SetOptions(Options() | tbShowPressed | tbOnOver | tbBorder | tbDownArrow);
  StayDown = false;
  SetStyle(FS_Glass);
  SetTextAlign(ttaLeft);
  Max = -1;
  Items_.OnChange = [this](TObject&) { ItemsChanged(); };
}

TQuickCombo::~TQuickCombo() { *Self_ = nullptr; }

void TQuickCombo::ItemsChanged() {
  Max = SelectableCount() - 1;
  ChangeValue(Value(), false);
}

void TQuickCombo::ChangeValue(int V, bool Notify) {
  const int v = std::max(V, 0);
  SetCaption(v < Items_.Count() ? WithoutBreak(EscapeAmpersands(Items_[v])) : std::string());
  if (v == Value_) return;
  Value_ = v;
  if (Notify && OnChange) OnChange(*this);
}

int TQuickCombo::CountSeparators(int UpTo) const {
  const int last = std::min(UpTo, Items_.Count() - 1);
  int count = 0;
  for (int i = 0; i <= last; ++i)
    if (IsSeparator(Items_[i])) ++count;
  return count;
}

int TQuickCombo::ItemOfIndex(int I) const {
  const int n = std::min(I, Items_.Count() - 1);
  if (n < 0) return -1;
  int seen = -1;
  for (int i = 0; i < Items_.Count(); ++i)
    if (!IsSeparator(Items_[i]) && ++seen == n) return i;
  return Items_.Count();
}

void TQuickCombo::FillPopup(TMenuItem& Parent, const TNotifyEvent& ItemClick) {
  // Entries are names, not paths: nothing may turn into a submenu.
  std::string& separator = SubmenuPathSeparator();
  const std::string saved = separator;
  separator.clear();
  try {
    AddMenuItemsFromList(
        Parent, Items_, 0, [this](TQuickMenuItem& Item) { SetupItem(Item); }, ItemClick, 0);
  } catch (...) {
    separator = saved;
    throw;
  }
  separator = saved;
}

void TQuickCombo::SetupItem(TQuickMenuItem& Item) {
  const int index = static_cast<int>(Item.Tag());
  if (Item.Caption().find(ColumnBreak) != std::string::npos) {
    Item.SetBreak(mbBreak);
    Item.SetCaption(WithoutBreak(Item.Caption()));
  }
  if (index < Hints_.Count()) Item.SetHint(Hints_[index]);
  Item.SetDefault(index == Value());
  TCIFlags flags = 0;
  if (OnGetItemFlags) OnGetItemFlags(*this, index, flags);
  if (flags & CIDisabled) Item.SetEnabled(false);
  if (flags & CIHidden) Item.SetVisible(false);
  if (flags & CIBreak) Item.SetBreak(mbBreak);
}

void TQuickCombo::EditItem() {
  const auto entry = [this] { return Value() < Items_.Count(); };
  std::string text = entry() ? Items_[Value()] : std::string();
  const TPoint at = ClientToScreen(ComboEditPoint);
  const std::shared_ptr<TQuickCombo*> alive = Self_;
  // A value past the entries has no entry to take the new name: it goes nowhere.
  if (!EditName(at.X, at.Y, ComboEditTitle, text) || !*alive || !entry()) return;
  if (OnAcceptEdit) OnAcceptEdit(*this, text);
  if (!*alive || !entry()) return;
  Items_.Set(Value(), std::move(text));
}

void TQuickCombo::DropList(TShiftState Shift, int X, int Y) {
  TQuickPopupMenu& menu = ComboPopupMenu();
  // The menu may still hold another selector's entries; their clicks have been delivered by now.
  menu.Items().Clear();
  std::weak_ptr<TQuickCombo*> self = Self_;
  FillPopup(menu.Items(), [self](TObject& Sender) {
    const std::shared_ptr<TQuickCombo*> combo = self.lock();
    if (combo && *combo) (*combo)->ChangeValue(static_cast<int>(static_cast<TMenuItem&>(Sender).Tag()), true);
  });
  const TMenuLoan loan(*this, menu, Self_);
  TCustomQuickBtn::MouseDown(mbLeft, Shift, X, Y);
}

void TQuickCombo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) {
    DropList(Shift, X, Y);
  } else if (Button == mbRight && (Options() & tbCanEdit)) {
    // The dialog's loop takes the mouse.
    if (MouseCapture()) SetMouseCapture(false);
    EditItem();
  } else {
    TCustomQuickBtn::MouseDown(Button, Shift, X, Y);
  }
}

}  // namespace orv
