#include "platform/forms/combo_box.h"

#include <algorithm>

#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {

TComboBox::TComboBox() {
  SetControlStyle(ControlStyle() & ~csSetCaption);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
  Items_.OnChange = [this](TObject&) { FillList(); };
}

void TComboBox::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SystemClass = L"COMBOBOX";
  Params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
  switch (Style_) {
    case csDropDown:
      Params.Style |= CBS_DROPDOWN;
      break;
    case csDropDownList:
      Params.Style |= CBS_DROPDOWNLIST;
      break;
    case csOwnerDrawFixed:
      Params.Style |= CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
      break;
  }
  // The window's height includes the list that drops down.
  Params.Height = Height() + ItemHeight_ * DropDownCount_ + 2;
}

void TComboBox::CreateHandle() {
  TWinControl::CreateHandle();
  FillList();
  if (PendingIndex_ >= 0) SetItemIndex(PendingIndex_);
  PendingIndex_ = -1;
}

void TComboBox::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  if (!Handle_) {
    TWinControl::SetBounds(ALeft, ATop, AWidth, AHeight);
    return;
  }
  SetWindowPos(Handle_, nullptr, ALeft, ATop, AWidth, AHeight + ItemHeight_ * DropDownCount_ + 2,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void TComboBox::FillList() {
  if (!Handle_) return;
  const int index = ItemIndex();
  SendMessageW(Handle_, CB_RESETCONTENT, 0, 0);
  for (const std::string& item : Items_.Strings())
    SendMessageW(Handle_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  if (index >= 0 && index < Items_.Count())
    SendMessageW(Handle_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int TComboBox::ItemIndex() const {
  if (!Handle_) return PendingIndex_;
  return static_cast<int>(SendMessageW(Handle_, CB_GETCURSEL, 0, 0));
}

void TComboBox::SetItemIndex(int Value) {
  if (!Handle_) {
    PendingIndex_ = Value;
    return;
  }
  SendMessageW(Handle_, CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TComboBox::SetStyle(TComboBoxStyle Value) {
  if (Value == Style_) return;
  Style_ = Value;
  RecreateWnd();
}

void TComboBox::SetItemHeight(int Value) {
  Value = std::max(Value, 1);
  if (Value == ItemHeight_) return;
  ItemHeight_ = Value;
  if (Handle_ && Style_ == csOwnerDrawFixed) {
    SendMessageW(Handle_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), Value);
    SendMessageW(Handle_, CB_SETITEMHEIGHT, 0, Value);
  }
}

bool TComboBox::DroppedDown() const { return Handle_ && SendMessageW(Handle_, CB_GETDROPPEDSTATE, 0, 0); }

void TComboBox::SetDroppedDown(bool Value) {
  SendMessageW(Handle(), CB_SHOWDROPDOWN, Value ? TRUE : FALSE, 0);
}

std::string TComboBox::GetText() const {
  if (Handle_) return WindowText(Handle_);
  const int index = PendingIndex_;
  return index >= 0 && index < Items_.Count() ? Items_[index] : TWinControl::GetText();
}

void TComboBox::SetText(std::string_view Value) {
  const int index = Items_.IndexOf(Value);
  if (Style_ != csDropDown || index >= 0) {
    SetItemIndex(index);
    return;
  }
  TWinControl::SetText(Value);
}

bool TComboBox::ReflectedMessage(TMessage& Message) {
  switch (Message.Msg) {
    case WM_COMMAND:
      if (HIWORD(Message.WParam) == CBN_SELCHANGE) {
        Click();
        if (OnChange && !Destroying()) OnChange(*this);
      } else if (HIWORD(Message.WParam) == CBN_EDITCHANGE) {
        if (OnChange && !Destroying()) OnChange(*this);
      }
      Message.Result = 0;
      return true;
    case WM_MEASUREITEM:
      reinterpret_cast<MEASUREITEMSTRUCT*>(Message.LParam)->itemHeight = static_cast<UINT>(ItemHeight_);
      Message.Result = TRUE;
      return true;
    case WM_DRAWITEM: {
      const auto& draw = *reinterpret_cast<DRAWITEMSTRUCT*>(Message.LParam);
      TOwnerDrawState state = 0;
      if (draw.itemState & ODS_SELECTED) state |= odSelected;
      if (draw.itemState & ODS_FOCUS) state |= odFocused;
      if (draw.itemState & ODS_DISABLED) state |= odDisabled;
      const TCanvasScope scope(Canvas_, draw.hDC);
      Canvas_.Font().Assign(Font());
      Canvas_.Brush().SetStyle(TBrushStyle::bsSolid);
      Canvas_.Brush().SetColor((state & odSelected) ? clHighlight : Color());
      if (state & odSelected) Canvas_.Font().SetColor(clHighlightText);
      const TRect rect = FromRECT(draw.rcItem);
      const int index = static_cast<int>(draw.itemID);
      if (OnDrawItem) {
        OnDrawItem(*this, index, rect, state);
      } else {
        Canvas_.FillRect(rect);
        if (index >= 0 && index < Items_.Count()) Canvas_.TextOut(rect.Left + 2, rect.Top, Items_[index]);
      }
      Message.Result = TRUE;
      return true;
    }
    default:
      return TWinControl::ReflectedMessage(Message);
  }
}

}  // namespace orv
