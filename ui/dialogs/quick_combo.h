// The drop-down selector: a skinned button whose `Value` indexes a list of texts. A left press drops a
// menu of the texts under the button (one menu shared by every selector) and the chosen entry becomes
// the value. Entries beginning with "-" are separators, a "|" in an entry starts a new menu column,
// entries may have hints, and the owner may disable, hide or break entries each time the menu drops.
// With `tbCanEdit` a right press renames the current entry through the rename dialog. User-interface
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/forms/string_list.h"
#include "ui/controls/quick_btn.h"

namespace orv {

class TQuickPopupMenu;
class TQuickMenuItem;

// A set of flags, in their stored order.
using TCIFlags = std::uint8_t;
inline constexpr TCIFlags CIDisabled = 1 << 0;
inline constexpr TCIFlags CIHidden = 1 << 1;
inline constexpr TCIFlags CIBreak = 1 << 2;  // the entry starts a new column

// May change the text that the user typed for an entry before it is stored.
using TOnAcceptEdit = std::function<void(TObject& Sender, std::string& Text)>;
// Flags arrive empty; ItemIndex indexes `Items` (separators included).
using TOnGetItemFlags = std::function<void(TObject& Sender, int ItemIndex, TCIFlags& Flags)>;

// The title of the rename dialog and where it opens, in the selector's client coordinates.
inline constexpr char ComboEditTitle[] = "Name";
inline constexpr TPoint ComboEditPoint{9, -9};

class TQuickCombo : public TCustomQuickBtn {
 public:
  TQuickCombo();
  ~TQuickCombo() override;

  // Changing the entries sets `Max` to the number of selectable entries - 1 and shows the current
  // value's text again (no `OnChange`). The setters copy.
  TStringList& Items() { return Items_; }
  const TStringList& Items() const { return Items_; }
  void SetItems(const TStringList& Value) { Items_.Assign(Value); }
  // The hint of the entry with the same index.
  TStringList& Hints() { return Hints_; }
  void SetHints(const TStringList& Value) { Hints_.Assign(Value); }
  TOnAcceptEdit OnAcceptEdit;
  TOnGetItemFlags OnGetItemFlags;

  // Not limited to `Max`: V below 0 becomes 0, and a value past the entries shows an empty caption.
  void ChangeValue(int V, bool Notify) override;

  // The separators among Items[0..UpTo].
  int CountSeparators(int UpTo) const;
  int SelectableCount() const { return Items_.Count() - CountSeparators(Items_.Count() - 1); }
  // The index of the current entry among the selectable ones.
  int GetItemIndex() const { return Value() - CountSeparators(Value()); }
  // The `Items` index of selectable entry I (limited to the last entry): -1 for I < 0, `Items`.Count
  // when there are not that many selectable entries.
  int ItemOfIndex(int I) const;
  void SetItemIndex(int I) { SetValue(ItemOfIndex(I)); }

  // Adds an item per entry to Parent, each with `Tag` = its `Items` index and ItemClick.
  virtual void FillPopup(TMenuItem& Parent, const TNotifyEvent& ItemClick);
  // Renames the current entry through the rename dialog.
  void EditItem();

 protected:
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;

 private:
  void ItemsChanged();
  void SetupItem(TQuickMenuItem& Item);
  void DropList(TShiftState Shift, int X, int Y);

  TStringList Items_;
  TStringList Hints_;
  // Cleared by the destructor: a chosen entry's click arrives after the menu has closed.
  std::shared_ptr<TQuickCombo*> Self_ = std::make_shared<TQuickCombo*>(this);
};

// The menu that every selector drops; made on first use and freed when the program shuts down.
TQuickPopupMenu& ComboPopupMenu();

}  // namespace orv
