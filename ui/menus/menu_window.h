// `TQuickPopupMenuWindow`: one level of a `TQuickPopupMenu`, the children of one menu item laid out in
// columns that fit the monitor's work area, drawn with its own copy of the menu's look (`MenuProp`),
// with a horizontal number bar that scrolls through the columns when they do not fit. The menu makes,
// lays out, shows and closes these windows; the window answers which item lies under a point, where
// an item is and which item lies at the same height in another column, and keeps its hot item and
// scroll offset. It never takes the activation or the focus. User-interface thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/forms/canvas.h"
#include "platform/forms/menus.h"
#include "ui/controls/number_bar.h"
#include "ui/controls/wp_form.h"
#include "ui/menus/quick_menu.h"

namespace orv {

enum TSeparatorKind : std::uint8_t { skNone, skPlain, skTitled };

// Where one child item lies, in window coordinates before scrolling.
struct TMenuItemLayout {
  TRect Bounds;
  int Column = 0;
  TQuickMenuItemFlags Flags = 0;
  bool Clickable = false;
  TSeparatorKind Separator = skNone;
  UINT Command = 0;  // the item's identity: a destroyed item no longer answers to it
};

inline constexpr int MenuScrollBarHeight = 17;
inline constexpr int MenuScrollLineSize = 50;

class TQuickPopupMenuWindow : public TCustomWPForm {
 public:
  TQuickPopupMenuWindow(TQuickPopupMenu& Menu, TMenuItem& Item, int Level);
  ~TQuickPopupMenuWindow() override;

  TNumBar ScrollBar;
  TQuickMenuProp MenuProp;

  TQuickPopupMenu& Menu() const { return Menu_; }
  TMenuItem& MenuItem() const { return Item_; }
  int Level() const { return Level_; }
  TMenuItem* HotItem() const { return Hot_; }
  TMenuItem* OpenedItem() const { return Opened_; }
  void SetOpenedItem(TMenuItem* Value);
  bool GutterShown() const { return Gutter_; }
  bool ArrowsShown() const { return Arrows_; }
  int ColumnCount() const { return static_cast<int>(ColumnFirst_.size()); }
  int ScrollOffset() const { return ScrollOffset_; }
  const std::vector<TMenuItemLayout>& ItemLayout() const { return Layout_; }
  // Whether the items that the layout was made from are all still there.
  bool ItemsIntact() const;

  // Measures, places and sizes the window at a screen point.
  void Layout(int X, int Y);
  // The item under a client point, or nullptr.
  TMenuItem* ItemAt(int X, int Y) const;
  // The item's rectangle in client coordinates (moved by the scroll offset).
  TRect ItemRect(const TMenuItem& Item) const;
  void InvalidateItem(const TMenuItem& Item);
  // The column under a client x, or -1.
  int ColumnAt(int X) const;
  void SelectItem(TMenuItem* Item, bool ScrollIntoView, bool SetHover);
  // The clickable item at the same height in the next (+1) or previous (-1) column, wrapping round.
  TMenuItem* ItemInNextColumn(const TMenuItem& Item, int Direction) const;
  // Re-highlights the item whose submenu is open (the path to it stays lit).
  void HighlightOpenedItem();
  // The opacity the menu gives this level (255: no blending).
  void SetBlend(int Alpha);
  int Blend() const { return Blend_; }
  // Lets go of the mouse and hides; the window answers nothing more and is freed by the menu later.
  void Release();
  bool Released() const { return Released_; }

  // Paints the clip box of the window into DC, for the paint message and for pictures of it.
  void PaintTo(HDC DC, const TRect& Clip);

  void ScrollBarChange(TObject& Sender);
  void ScrollBarSetKnobWidth(TObject& Sender, int& KnobWidth);
  void ScrollBarPaintKnob(TObject& Sender, TCanvas& Canvas, const TRect& R, int DrawWhat, int State);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void PaintWindow(HDC DC) override;

 private:
  int IndexOf(const TMenuItem& Item) const;
  // The steps of `Layout`: whether the items need the mark gutter and the submenu arrows; the items
  // stacked into columns no taller than UsableHeight, answering the window's height; and the columns
  // widened and placed side by side, answering the window's full width.
  void ChooseGutterAndArrows(TQuickPopupOptions PopupOptions);
  int StackItems(TCanvas& Canvas, int UsableHeight);
  int SpreadColumns();
  void MeasureItem(TCanvas& Canvas, TMenuItem& Item, const TMenuItemLayout& L, int TextHeight, int& W,
                   int& H);
  void PaintItem(TCanvas& Canvas, TMenuItem& Item, const TMenuItemLayout& L, const TRect& R);
  void PaintMark(TCanvas& Canvas, const TMenuItem& Item, const TRect& R, TColor Text, TColor Back);
  void ScrollTo(int Position);
  void ScrollIntoView(const TMenuItem& Item);

  TQuickPopupMenu& Menu_;
  TMenuItem& Item_;
  int Level_;
  UINT ItemCommand_ = 0;
  TMenuItem* Hot_ = nullptr;
  UINT HotCommand_ = 0;
  TMenuItem* Opened_ = nullptr;
  UINT OpenedCommand_ = 0;
  bool Released_ = false;
  bool Gutter_ = true;
  bool Arrows_ = true;
  std::vector<int> ColumnFirst_;
  std::vector<int> ColumnWidth_;
  std::vector<TMenuItemLayout> Layout_;
  int ScrollOffset_ = 0;
  int Blend_ = OpaqueAlpha;
  TCanvas PaintCanvas_;
};

// Whether the font draws symbols rather than letters (a symbol font that the system really has).
bool IsSymbolFont(TFont& Font);

}  // namespace orv
