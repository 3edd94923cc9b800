// Menus as data: `TMenuItem` trees with captions, check marks, radio groups, shortcuts and hints, and
// the pop-up menu `TPopupMenu` that controls show as their context menu. How a menu is shown is the
// business of the class that derives from `TPopupMenu`; this layer holds the items, finds and runs
// shortcuts, and delivers a chosen item's click as a posted command (`Command`), so that it runs after
// whatever loop showed the menu has ended.
//
// Items that a menu is built from are usually members of the form that owns the menu; items made at
// run time are handed over as `std::unique_ptr` and owned by their parent item. An item that is
// destroyed leaves its parent. User-interface thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/keys.h"
#include "platform/forms/object.h"

namespace orv {

class TMenu;

enum TMenuBreak { mbNone, mbBreak, mbBarBreak };
// maParent: as the parent item or menu says.
enum TMenuAutoFlag { maAutomatic, maManual, maParent };

// A set of flags for owner-drawn items.
using TOwnerDrawState = std::uint16_t;
inline constexpr TOwnerDrawState odSelected = 0x0001;
inline constexpr TOwnerDrawState odGrayed = 0x0002;
inline constexpr TOwnerDrawState odDisabled = 0x0004;
inline constexpr TOwnerDrawState odChecked = 0x0008;
inline constexpr TOwnerDrawState odFocused = 0x0010;
inline constexpr TOwnerDrawState odDefault = 0x0020;

using TMenuMeasureItemEvent = std::function<void(TObject& Sender, TCanvas& Canvas, int& Width, int& Height)>;
using TMenuDrawItemEvent = std::function<void(TObject& Sender, TCanvas& Canvas, TRect Rect, bool Selected)>;
using TAdvancedMenuDrawItemEvent =
    std::function<void(TObject& Sender, TCanvas& Canvas, TRect Rect, TOwnerDrawState State)>;

class TMenuItem : public TComponent {
 public:
  TMenuItem();
  explicit TMenuItem(std::string Caption, TNotifyEvent OnClick = {});
  ~TMenuItem() override;

  const std::string& Caption() const { return Caption_; }
  void SetCaption(std::string Value);
  // Checking a radio item unchecks the other radio items of its group among its siblings.
  bool Checked() const { return Checked_; }
  void SetChecked(bool Value);
  bool RadioItem() const { return RadioItem_; }
  void SetRadioItem(bool Value);
  int GroupIndex() const { return GroupIndex_; }
  void SetGroupIndex(int Value);
  // A click toggles the check mark first.
  bool AutoCheck() const { return AutoCheck_; }
  void SetAutoCheck(bool Value) { AutoCheck_ = Value; }
  bool Enabled() const { return Enabled_; }
  void SetEnabled(bool Value) { Enabled_ = Value; }
  bool Visible() const { return Visible_; }
  void SetVisible(bool Value) { Visible_ = Value; }
  bool Default() const { return Default_; }
  void SetDefault(bool Value) { Default_ = Value; }
  TMenuBreak Break() const { return Break_; }
  void SetBreak(TMenuBreak Value) { Break_ = Value; }
  TShortCut ShortCut() const { return ShortCut_; }
  void SetShortCut(TShortCut Value) { ShortCut_ = Value; }
  const std::string& Hint() const { return Hint_; }
  void SetHint(std::string Value) { Hint_ = std::move(Value); }
  int HelpContext() const { return HelpContext_; }
  void SetHelpContext(int Value) { HelpContext_ = Value; }
  TMenuAutoFlag AutoHotkeys() const { return AutoHotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { AutoHotkeys_ = Value; }
  TMenuAutoFlag AutoLineReduction() const { return AutoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag Value) { AutoLineReduction_ = Value; }

  // A separator line: a caption of "-".
  virtual bool IsLine() const;
  // Whether the item counts as visible when its shortcut is looked for.
  virtual bool ShortCutVisible() const { return Visible_; }
  // Toggles an `AutoCheck` item, then fires `OnClick`.
  virtual void Click();

  int Count() const { return static_cast<int>(Items_.size()); }
  TMenuItem& Items(int Index) const { return *Items_.at(static_cast<std::size_t>(Index)).Item; }
  TMenuItem* Parent() const { return Parent_; }
  // The menu at the root of the tree, or nullptr.
  TMenu* GetParentMenu() const;
  // The position among the parent's items, or -1.
  int MenuIndex() const;
  int IndexOf(const TMenuItem& Item) const;
  // Links an item that someone else owns (a form's member); an item in another parent moves.
  void Add(TMenuItem& Item) { Insert(Count(), Item); }
  void Insert(int Index, TMenuItem& Item);
  // Takes ownership of an item made at run time; returns it.
  TMenuItem& Add(std::unique_ptr<TMenuItem> Item) { return Insert(Count(), std::move(Item)); }
  TMenuItem& Insert(int Index, std::unique_ptr<TMenuItem> Item);
  // Takes the item out; an owned item is freed.
  void Delete(int Index);
  void Remove(TMenuItem& Item);
  void Clear();

  // The enabled item of this tree with that shortcut whose parents are enabled and that counts as
  // visible, depth first; nullptr when none.
  TMenuItem* FindShortCut(TShortCut Value);

  // The caption as shown: with the ampersand that automatic hotkeys gave it (`RethinkHotkeys`).
  const std::string& DisplayCaption() const { return DisplayCaption_.empty() ? Caption_ : DisplayCaption_; }
  // Gives each visible child without an accelerator the first letter or digit of its caption that no
  // sibling uses, when automatic hotkeys apply (the caption itself is kept).
  void RethinkHotkeys();
  // Marks separators that would show at the start or end of the visible children or next to another
  // separator, when automatic line reduction applies (`Redundant`).
  void RethinkLines();
  bool Redundant() const { return Redundant_; }
  // Whether automatic hotkeys may give this item an accelerator.
  virtual bool CanAutoHotkey() const { return !IsLine(); }

  // The identifier of the item's click in WM_COMMAND; unique while the item lives.
  UINT Command() const { return Command_; }
  // The item of a command identifier, or nullptr (the item was destroyed meanwhile).
  static TMenuItem* FromCommand(UINT Command);
  // Posts WM_COMMAND with `Command` to the application's hidden window: the click runs after the
  // current message has been handled.
  void PostClick();

  TNotifyEvent OnClick;
  TMenuMeasureItemEvent OnMeasureItem;
  TMenuDrawItemEvent OnDrawItem;
  TAdvancedMenuDrawItemEvent OnAdvancedDrawItem;

 private:
  friend class TMenu;
  struct TChild {
    TMenuItem* Item;
    std::unique_ptr<TMenuItem> Owned;
  };
  // Whether automatic hotkeys or line reduction apply to this item's children.
  bool AutoHotkeysOn() const;
  bool AutoLinesOn() const;
  void Unlink();
  void UncheckGroup();

  std::string Caption_;
  std::string DisplayCaption_;
  bool Checked_ = false;
  bool RadioItem_ = false;
  int GroupIndex_ = 0;
  bool AutoCheck_ = false;
  bool Enabled_ = true;
  bool Visible_ = true;
  bool Default_ = false;
  bool Redundant_ = false;
  TMenuBreak Break_ = mbNone;
  TShortCut ShortCut_ = scNone;
  std::string Hint_;
  int HelpContext_ = 0;
  TMenuAutoFlag AutoHotkeys_ = maParent;
  TMenuAutoFlag AutoLineReduction_ = maParent;
  TMenuItem* Parent_ = nullptr;
  TMenu* Menu_ = nullptr;  // set on the root item of a menu
  std::vector<TChild> Items_;
  UINT Command_;
};

class TMenu : public TComponent {
 public:
  TMenu();
  // The root item, whose children are the menu's entries.
  TMenuItem& Items() { return Items_; }
  const TMenuItem& Items() const { return Items_; }
  TMenuAutoFlag AutoHotkeys() const { return AutoHotkeys_; }
  void SetAutoHotkeys(TMenuAutoFlag Value) { AutoHotkeys_ = Value; }
  TMenuAutoFlag AutoLineReduction() const { return AutoLineReduction_; }
  void SetAutoLineReduction(TMenuAutoFlag Value) { AutoLineReduction_ = Value; }
  int HelpContext() const { return HelpContext_; }
  void SetHelpContext(int Value) { HelpContext_ = Value; }
  // Runs the item with that shortcut (`TMenuItem::Click`); true when there was one.
  virtual bool IsShortCut(TShortCut Value);

 protected:
  TMenuItem Items_;

 private:
  friend class TMenuItem;
  TMenuAutoFlag AutoHotkeys_ = maAutomatic;
  TMenuAutoFlag AutoLineReduction_ = maAutomatic;
  int HelpContext_ = 0;
};

enum TTrackButton { tbRightButton, tbLeftButton };

class TPopupMenu : public TMenu {
 public:
  // Shows the menu at a screen point; returns when it has closed.
  virtual void Popup(int X, int Y) = 0;
  // The control (or other component) that popped the menu up last.
  TComponent* PopupComponent() const { return PopupComponent_; }
  void SetPopupComponent(TComponent* Value) { PopupComponent_ = Value; }
  // Controls show the menu on a context-menu request only with AutoPopup.
  bool AutoPopup() const { return AutoPopup_; }
  void SetAutoPopup(bool Value) { AutoPopup_ = Value; }
  TTrackButton TrackButton() const { return TrackButton_; }
  void SetTrackButton(TTrackButton Value) { TrackButton_ = Value; }
  // Fires `OnPopup`; a derived `Popup` calls it before it shows anything.
  virtual void DoPopup() {
    if (OnPopup) OnPopup(*this);
  }
  TNotifyEvent OnPopup;

 private:
  TComponent* PopupComponent_ = nullptr;
  bool AutoPopup_ = true;
  TTrackButton TrackButton_ = tbRightButton;
};

}  // namespace orv
