#include "platform/forms/menus.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "platform/forms/application.h"

namespace orv {
namespace {

constexpr UINT FirstCommand = 1;
constexpr UINT LastCommand = 0xFFFF;

std::map<UINT, TMenuItem*>& Commands() {
  static std::map<UINT, TMenuItem*> commands;
  return commands;
}

UINT AllocateCommand(TMenuItem* Item) {
  static UINT next = FirstCommand;
  auto& commands = Commands();
  while (commands.count(next)) next = next >= LastCommand ? FirstCommand : next + 1;
  const UINT id = next;
  commands[id] = Item;
  next = next >= LastCommand ? FirstCommand : next + 1;
  return id;
}

char UpperAscii(char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); }

bool IsHotkeyChar(char C) { return std::isalnum(static_cast<unsigned char>(C)) != 0; }

}  // namespace

TMenuItem::TMenuItem() : Command_(AllocateCommand(this)) {}

TMenuItem::TMenuItem(std::string Caption, TNotifyEvent Click) : TMenuItem() {
  Caption_ = std::move(Caption);
  OnClick = std::move(Click);
}

TMenuItem::~TMenuItem() {
  Commands().erase(Command_);
  // Owned children go with their owners below; linked ones are only let go.
  for (TChild& child : Items_) child.Item->Parent_ = nullptr;
  Items_.clear();
  Unlink();
}

void TMenuItem::Unlink() {
  if (!Parent_) return;
  auto& siblings = Parent_->Items_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->Item != this) continue;
    static_cast<void>(it->Owned.release());  // this item is being destroyed already or moves on
    siblings.erase(it);
    break;
  }
  Parent_ = nullptr;
}

void TMenuItem::SetCaption(std::string Value) {
  if (Value == Caption_) return;
  Caption_ = std::move(Value);
  DisplayCaption_.clear();
}

void TMenuItem::UncheckGroup() {
  if (!Parent_) return;
  for (TChild& sibling : Parent_->Items_) {
    TMenuItem& other = *sibling.Item;
    if (&other != this && other.RadioItem_ && other.GroupIndex_ == GroupIndex_) other.Checked_ = false;
  }
}

void TMenuItem::SetChecked(bool Value) {
  if (Value == Checked_) return;
  Checked_ = Value;
  if (Value && RadioItem_) UncheckGroup();
}

void TMenuItem::SetRadioItem(bool Value) {
  if (Value == RadioItem_) return;
  RadioItem_ = Value;
  if (Value && Checked_) UncheckGroup();
}

void TMenuItem::SetGroupIndex(int Value) {
  if (Value == GroupIndex_) return;
  GroupIndex_ = Value;
  if (RadioItem_ && Checked_) UncheckGroup();
}

bool TMenuItem::IsLine() const { return Caption_ == "-"; }

void TMenuItem::Click() {
  if (AutoCheck_) SetChecked(!Checked_);
  if (OnClick) OnClick(*this);
}

TMenu* TMenuItem::GetParentMenu() const {
  const TMenuItem* item = this;
  while (item->Parent_) item = item->Parent_;
  return item->Menu_;
}

int TMenuItem::MenuIndex() const { return Parent_ ? Parent_->IndexOf(*this) : -1; }

int TMenuItem::IndexOf(const TMenuItem& Item) const {
  for (int i = 0; i < Count(); ++i)
    if (Items_[static_cast<std::size_t>(i)].Item == &Item) return i;
  return -1;
}

void TMenuItem::Insert(int Index, TMenuItem& Item) {
  if (&Item == this) return;
  std::unique_ptr<TMenuItem> owned;
  // An item that moves from another parent keeps its ownership with it.
  if (Item.Parent_) {
    auto& siblings = Item.Parent_->Items_;
    for (auto it = siblings.begin(); it != siblings.end(); ++it) {
      if (it->Item != &Item) continue;
      owned = std::move(it->Owned);
      siblings.erase(it);
      break;
    }
    Item.Parent_ = nullptr;
  }
  Index = std::clamp(Index, 0, Count());
  Items_.insert(Items_.begin() + Index, TChild{&Item, std::move(owned)});
  Item.Parent_ = this;
}

TMenuItem& TMenuItem::Insert(int Index, std::unique_ptr<TMenuItem> Item) {
  TMenuItem& item = *Item;
  Insert(Index, item);
  Items_[static_cast<std::size_t>(IndexOf(item))].Owned = std::move(Item);
  return item;
}

void TMenuItem::Delete(int Index) {
  if (Index < 0 || Index >= Count()) return;
  TChild child = std::move(Items_[static_cast<std::size_t>(Index)]);
  Items_.erase(Items_.begin() + Index);
  child.Item->Parent_ = nullptr;
  // child.Owned, when set, frees the item here.
}

void TMenuItem::Remove(TMenuItem& Item) { Delete(IndexOf(Item)); }

void TMenuItem::Clear() {
  while (Count() > 0) Delete(Count() - 1);
}

TMenuItem* TMenuItem::FindShortCut(TShortCut Value) {
  for (TChild& child : Items_) {
    TMenuItem& item = *child.Item;
    if (!item.Enabled_) continue;
    if (item.ShortCut_ == Value && item.ShortCutVisible()) return &item;
    if (TMenuItem* found = item.FindShortCut(Value)) return found;
  }
  return nullptr;
}

bool TMenuItem::AutoHotkeysOn() const {
  for (const TMenuItem* item = this; item; item = item->Parent_) {
    if (item->AutoHotkeys_ != maParent) return item->AutoHotkeys_ == maAutomatic;
    if (item->Menu_) return item->Menu_->AutoHotkeys() == maAutomatic;
  }
  return false;
}

bool TMenuItem::AutoLinesOn() const {
  for (const TMenuItem* item = this; item; item = item->Parent_) {
    if (item->AutoLineReduction_ != maParent) return item->AutoLineReduction_ == maAutomatic;
    if (item->Menu_) return item->Menu_->AutoLineReduction() == maAutomatic;
  }
  return false;
}

void TMenuItem::RethinkHotkeys() {
  const bool automatic = AutoHotkeysOn();
  std::set<char32_t> used;
  for (TChild& child : Items_) {
    child.Item->DisplayCaption_.clear();
    if (const char32_t accel = CaptionAccelerator(child.Item->Caption_)) used.insert(accel);
  }
  if (!automatic) return;
  for (TChild& child : Items_) {
    TMenuItem& item = *child.Item;
    if (!item.Visible_ || !item.CanAutoHotkey() || CaptionAccelerator(item.Caption_) != 0) continue;
    const std::string& caption = item.Caption_;
    for (std::size_t i = 0; i < caption.size(); ++i) {
      if (caption[i] == '&') {
        ++i;  // a literal "&&"
        continue;
      }
      if (!IsHotkeyChar(caption[i]) || used.count(static_cast<char32_t>(UpperAscii(caption[i])))) continue;
      used.insert(static_cast<char32_t>(UpperAscii(caption[i])));
      item.DisplayCaption_ = caption.substr(0, i) + "&" + caption.substr(i);
      break;
    }
  }
}

void TMenuItem::RethinkLines() {
  for (TChild& child : Items_) child.Item->Redundant_ = false;
  if (!AutoLinesOn()) return;
  TMenuItem* previous = nullptr;  // the last visible item, when it is a line
  bool any = false;
  for (TChild& child : Items_) {
    TMenuItem& item = *child.Item;
    if (!item.Visible_) continue;
    if (item.IsLine()) {
      if (!any || previous) {
        item.Redundant_ = true;
        continue;
      }
      previous = &item;
    } else {
      previous = nullptr;
      any = true;
    }
  }
  if (previous) previous->Redundant_ = true;
}

TMenuItem* TMenuItem::FromCommand(UINT Command) {
  const auto& commands = Commands();
  const auto found = commands.find(Command);
  return found == commands.end() ? nullptr : found->second;
}

void TMenuItem::PostClick() { PostMessageW(Application().UtilityWindow(), WM_COMMAND, Command_, 0); }

TMenu::TMenu() { Items_.Menu_ = this; }

bool TMenu::IsShortCut(TShortCut Value) {
  if (Value == scNone) return false;
  TMenuItem* item = Items_.FindShortCut(Value);
  if (!item) return false;
  item->Click();
  return true;
}

}  // namespace orv
