// `TComboBox`: a list to choose from over the system's combo box, optionally drawn by its owner one
// item at a time. `OnChange` and `OnClick` fire when the user picks an entry. User-interface thread
// only.
#pragma once

#include <functional>

#include "platform/forms/control_canvas.h"
#include "platform/forms/menus.h"
#include "platform/forms/string_list.h"
#include "platform/forms/win_control.h"

namespace orv {

// csDropDown: an edit with a list; csDropDownList: the list alone; csOwnerDrawFixed: the list alone,
// items of `ItemHeight` drawn by `OnDrawItem`.
enum TComboBoxStyle { csDropDown, csDropDownList, csOwnerDrawFixed };

using TDrawItemEvent = std::function<void(TObject& Control, int Index, TRect Rect, TOwnerDrawState State)>;

class TComboBox : public TWinControl {
 public:
  TComboBox();

  // The entries; changing them refills the list (the selection is kept by index when it still exists).
  TStringList& Items() { return Items_; }
  int ItemIndex() const;
  void SetItemIndex(int Value);
  std::string Text() const { return GetText(); }
  TComboBoxStyle Style() const { return Style_; }
  void SetStyle(TComboBoxStyle Value);
  int ItemHeight() const { return ItemHeight_; }
  void SetItemHeight(int Value);
  // Rows shown when the list is dropped down.
  int DropDownCount() const { return DropDownCount_; }
  void SetDropDownCount(int Value) { DropDownCount_ = Value; }
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  // The canvas that `OnDrawItem` draws on.
  TCanvas& Canvas() { return Canvas_; }
  // The height is the closed box's; the list drops below it.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  TNotifyEvent OnChange;
  TDrawItemEvent OnDrawItem;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateHandle() override;
  bool ReflectedMessage(TMessage& Message) override;
  bool WantsChars() override { return true; }
  std::string GetText() const override;
  void SetText(std::string_view Value) override;

 private:
  void FillList();
  TStringList Items_;
  TComboBoxStyle Style_ = csDropDown;
  int ItemHeight_ = 16;
  int DropDownCount_ = 8;
  int PendingIndex_ = -1;  // the selection asked for before the window existed
  TCanvas Canvas_;
};

}  // namespace orv
