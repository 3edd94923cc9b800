// The skinned pop-up menus. A `TQuickPopupMenu` is a menu of the window layer that is never shown as a
// system menu: each level is drawn in a window of its own (`TQuickPopupMenuWindow`), the menu runs a
// modal message loop of its own with two thread hooks while it is open, handles keyboard and mouse
// itself, opens submenus after a delay and delivers the chosen item's click as a posted call once the
// loop has ended. `TQuickMenuProp` holds the colours, fonts and metrics of one level; the routines at
// the end build menus from lists of strings, whose paths become submenus.
//
// Only one pop-up menu is open in the process at a time. A menu, its owner or its items may be
// destroyed while the loop runs or while a click is waiting: the menu then closes and the click is
// dropped. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/graphic_objects.h"
#include "platform/forms/menus.h"
#include "platform/forms/string_list.h"
#include "platform/forms/timer.h"
#include "ui/controls/quick_btn.h"

namespace orv {

class TQuickPopupMenuWindow;

// A set of flags, in their stored order.
using TQuickMenuItemFlags = std::uint8_t;
inline constexpr TQuickMenuItemFlags qmfNormalCaption = 1 << 0;     // no accelerators, never a line
inline constexpr TQuickMenuItemFlags qmfStartEllipsis = 1 << 1;     // a titled line shortens in its middle
inline constexpr TQuickMenuItemFlags qmfEndEllipsis = 1 << 2;       // ... at its end
inline constexpr TQuickMenuItemFlags qmfClickIfInvisible = 1 << 3;  // its shortcut works while hidden

class TQuickMenuItem : public TMenuItem {
 public:
  using TMenuItem::TMenuItem;
  TQuickMenuItemFlags Flags = 0;

  // A caption of "-" is a plain line, "-" and a text a titled line; never with `qmfNormalCaption`.
  bool IsLine() const override;
  bool ShortCutVisible() const override;
  bool CanAutoHotkey() const override;
};

// The flags of any item (none for an item of the base class).
TQuickMenuItemFlags MenuItemFlags(const TMenuItem& Item);
// The caption that a menu shows and whose "&" letter selects it.
std::string_view MenuItemCaption(const TMenuItem& Item);

// A set of flags, in their stored order.
using TQuickPopupOptions = std::uint8_t;
inline constexpr TQuickPopupOptions poHideGutter = 1 << 0;       // no mark gutter unless an item needs it
inline constexpr TQuickPopupOptions poHideSubArrows = 1 << 1;    // no arrow column unless a submenu needs it
inline constexpr TQuickPopupOptions poMultiAlphaBlend = 1 << 2;  // the levels above the hovered one fade
inline constexpr TQuickPopupOptions poSingleColumn = 1 << 3;     // one column wide, scrolling through them
inline constexpr TQuickPopupOptions poScrollOnMouseWheel = 1 << 4;

inline constexpr TQuickPopupOptions DefaultPopupOptions = poMultiAlphaBlend | poScrollOnMouseWheel;

// The look of one menu level. Copies are plain: `Assign` copies both fonts and every field.
class TQuickMenuProp {
 public:
  TQuickMenuProp();
  TQuickMenuProp(const TQuickMenuProp&) = delete;
  TQuickMenuProp& operator=(const TQuickMenuProp&) = delete;
  void Assign(const TQuickMenuProp& Source);

  // Base colours and the shades derived from them; Mode 1 takes the lines and disabled texts from
  // the highlight, Mode 0 from the text colour.
  void SetColors(TColor AColor, TColor AHighlightColor, int Mode);
  // Both base colours take the hue and saturation of Tint and keep their lightness.
  void Colorize(TColor Tint);

  TFont Font;
  TFont SymbolFont;  // check and radio marks
  TColor BorderColor = 0;
  TColor Color = 0;
  TColor TextColor = 0;
  TColor HighlightColor = 0;
  TColor HighlightTextColor = 0;
  TColor DisabledTextColor = 0;
  TColor SeparatorColor = 0;
  TColor TitleTextColor = 0;
  int AlphaValue = 251;  // 255: opaque
  int AlphaStep = 22;
  TRect Margins{0, 0, 0, 2};
  int MinWidth = 0;
  int ItemExtraHeight = 5;
  int TextIndent = 0;
  int BorderWidth = 2;
  int ColumnGap = 1;
  int GutterWidth = 16;
  int NoGutterWidth = 3;
  int ArrowWidth = 17;
  int NoArrowWidth = 8;
  int TitleIndent = 3;  // negative: `TextIndent` within the text area
  int TitleExtraHeight = 3;
  int SeparatorSize = 6;
  int ShortCutGap = 20;
};

inline constexpr TColor DefaultMenuColor = 0xC7C2B9;
inline constexpr TColor DefaultMenuHighlight = 0x756C5E;
inline constexpr int MenuHighlightTextDelta = 136;
inline constexpr int OpaqueAlpha = 255;

// The look that every first level starts from; made on first use.
TQuickMenuProp& DefaultMenuProp();

using TOnOpenWindow = std::function<void(TObject& Sender, TObject& Window)>;

// The work area that menu windows keep inside, as margins.
inline constexpr TRect MenuWorkAreaMargins{1, 1, 1, 12};
// Milliseconds before a submenu opens under the pointer, and before one closes again.
inline constexpr unsigned SubmenuDelay = 300;
inline constexpr unsigned SubmenuCloseDelay = 450;

class TQuickPopupMenu : public TPopupMenu {
 public:
  TQuickPopupMenu();
  ~TQuickPopupMenu() override;

  // Shows the menu at a screen point and returns when it has closed. With Item only that item's
  // submenu shows (a submenu of another menu, on its own).
  void PopupEx(int X, int Y, TComponent* APopupComponent, TMenuItem* Item);
  void Popup(int X, int Y) override { PopupEx(X, Y, nullptr, nullptr); }
  // For `OnPopup` of a menu shown whole: it opens with only Item's children instead. A menu shown
  // with an Item of `PopupEx` keeps that one.
  void NarrowTo(const TMenuItem& Item) { NarrowedCommand_ = Item.Command(); }

  TQuickPopupOptions Options() const { return Options_; }
  void SetOptions(TQuickPopupOptions Value);
  TOnOpenWindow OnOpenWindow;
  // Set by buttons before they pop the menu up: `Popup_Left` and `Popup_Top` put the first window to
  // the left of or above the point.
  TPopupAlign PopupAlign = Popup_Right;

  // --- what the menu windows ask and tell
  bool Running() const { return Running_; }
  int WindowCount() const { return static_cast<int>(Windows_.size()); }
  TQuickPopupMenuWindow& Windows(int Index) const { return *Windows_.at(static_cast<std::size_t>(Index)); }
  TQuickPopupMenuWindow* HoverWindow() const { return Hover_; }
  void SetHoverWindow(TQuickPopupMenuWindow* Window);
  TPoint PopupPoint() const { return PopupPoint_; }
  // Closes Window and the levels opened after it; nullptr closes the whole menu.
  void CloseWindow(TQuickPopupMenuWindow* Window);
  // Closes the levels opened after Window.
  void CloseWindowsAfter(TQuickPopupMenuWindow& Window);
  // Opacity of every level from the hover window and the options.
  void UpdateAlpha();
  // Runs the item: delivers a click, opens its submenu, or closes, as the item allows.
  void ActivateItem(TMenuItem& Item, bool ByKey, bool DblClick);
  // Cleared when the menu is destroyed: a caller that the menu may outlive checks it after `PopupEx`.
  std::shared_ptr<bool> Alive() const { return Alive_; }
  // The window that shows an item's children, or nullptr.
  TQuickPopupMenuWindow* WindowOf(const TMenuItem& Item) const;

 private:
  friend class TQuickPopupMenuWindow;
  void OpenWindow(TMenuItem& Item, int X, int Y, int Level);
  void RunLoop();
  // Whether every shown item still exists; false closes the menu.
  bool ItemsIntact();
  void HandleKey(const MSG& Msg);
  void SelectByKey(TQuickPopupMenuWindow& W, char C);
  void HandleMouse(const MSG& Msg);
  void HandleHelp();
  void SubmenuTick();
  void StartSubmenuTimer(TMenuItem& Item, unsigned Interval);
  void StopSubmenuTimer();
  TMenuItem* WaitingItem() const;
  TQuickPopupMenuWindow* WindowAtScreen(TPoint P) const;
  TQuickPopupMenuWindow* WindowOfChild(const TMenuItem& Item) const;
  void DeliverClick(TMenuItem& Item);
  void InstallHooks();
  void RemoveHooks();
  static LRESULT CALLBACK CallWndHook(int Code, WPARAM WParam, LPARAM LParam);
  static LRESULT CALLBACK MouseHook(int Code, WPARAM WParam, LPARAM LParam);

  std::vector<std::unique_ptr<TQuickPopupMenuWindow>> Windows_;
  TQuickPopupMenuWindow* Hover_ = nullptr;
  TMenuItem* RootItem_ = nullptr;
  UINT NarrowedCommand_ = 0;  // the item `NarrowTo` named, by its command
  UINT RootCommand_ = 0;
  int PressedButton_ = 0;                 // 0 none, 1 left, 2 right
  std::unique_ptr<TTimer> SubmenuTimer_;  // its Tag: the command of the item waiting to open
  bool IgnoreNextUp_ = false;
  bool Running_ = false;
  TQuickPopupOptions Options_ = DefaultPopupOptions;
  TPoint PopupPoint_;
  // Cleared when the menu is destroyed, for the loop and the clicks still waiting.
  std::shared_ptr<bool> Alive_ = std::make_shared<bool>(true);
};

// The menu that is open, or nullptr.
TQuickPopupMenu* GetActivePopupMenu();
// Closes the open menu; false when none was open.
bool CloseActivePopupMenu();

// What separates the folders of a path in `AddMenuItemsFromList` ("\" by default).
std::string& SubmenuPathSeparator();

TQuickMenuItem& AddQuickMenuItem(TMenuItem& Parent, int Index, std::string Caption, TNotifyEvent OnClick);
// Takes Item from its parent (if any) and inserts it into NewParent at Index; the item stays owned
// by whoever owned it.
void MoveMenuItem(TMenuItem& Item, TMenuItem& NewParent, int Index);
// Adds an item per string: folder paths become submenus (grouped before the plain entries of the same
// level), an entry "Default" becomes its submenu's default item, Tag is BaseTag + the string's index.
// Callback sees every item made for a string. Mode 0 is the only mode.
void AddMenuItemsFromList(TMenuItem& Parent, const TStringList& List, int Mode,
                          const std::function<void(TQuickMenuItem& Item)>& Callback,
                          const TNotifyEvent& OnClick, int BaseTag);

// Installs the skinned buttons' hook so that they pop these menus up with their alignment and tint.
void InstallQuickMenuButtonHook();

}  // namespace orv
