#include "platform/forms/edit.h"

#include <algorithm>

#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr int BorderedExtraHeight = 8;
constexpr int PlainExtraHeight = 2;

std::vector<std::string> SplitLines(std::string_view Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= Text.size()) {
    const std::size_t end = Text.find("\r\n", start);
    if (end == std::string_view::npos) {
      if (start < Text.size()) lines.emplace_back(Text.substr(start));
      break;
    }
    lines.emplace_back(Text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

}  // namespace

TCustomEdit::TCustomEdit() {
  SetControlStyle(ControlStyle() & ~csSetCaption);
  SetColor(clWindow);
  SetTabStop(true);
  SetBounds(0, 0, 121, 21);
}

void TCustomEdit::CreateParams(TCreateParams& Params) {
  TWinControl::CreateParams(Params);
  Params.SystemClass = L"EDIT";
  Params.Style |= ES_AUTOHSCROLL | ES_LEFT;
  if (ReadOnly_) Params.Style |= ES_READONLY;
  if (BorderStyle_ == TBorderStyle::bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateHandle() {
  TWinControl::CreateHandle();
  SendMessageW(Handle_, EM_LIMITTEXT, static_cast<WPARAM>(MaxLength_), 0);
}

std::string TCustomEdit::GetText() const {
  if (Handle_) return WindowText(Handle_);
  return TWinControl::GetText();
}

void TCustomEdit::SetText(std::string_view Value) {
  if (Handle_) {
    if (WindowText(Handle_) == Value) return;
    TWinControl::SetText(Value);
    // A one-line edit reports the change itself (EN_CHANGE); a memo does not for set texts.
    if (GetWindowLongPtrW(Handle_, GWL_STYLE) & ES_MULTILINE) Change();
    return;
  }
  const bool changed = Value != TWinControl::GetText();
  TWinControl::SetText(Value);
  if (changed) Change();
}

void TCustomEdit::SetBorderStyle(TBorderStyle Value) {
  if (Value == BorderStyle_) return;
  BorderStyle_ = Value;
  RecreateWnd();
}

void TCustomEdit::SetReadOnly(bool Value) {
  if (Value == ReadOnly_) return;
  ReadOnly_ = Value;
  if (Handle_) SendMessageW(Handle_, EM_SETREADONLY, Value ? TRUE : FALSE, 0);
}

void TCustomEdit::SetMaxLength(int Value) {
  Value = std::max(Value, 0);
  if (Value == MaxLength_) return;
  MaxLength_ = Value;
  if (Handle_) SendMessageW(Handle_, EM_LIMITTEXT, static_cast<WPARAM>(Value), 0);
}

int TCustomEdit::SelStart() const {
  DWORD start = 0;
  if (Handle_) SendMessageW(Handle_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  return static_cast<int>(start);
}

int TCustomEdit::SelLength() const {
  DWORD start = 0, end = 0;
  if (Handle_)
    SendMessageW(Handle_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return static_cast<int>(end - start);
}

void TCustomEdit::SetSelection(int Start, int Length) {
  SendMessageW(Handle(), EM_SETSEL, static_cast<WPARAM>(Start), static_cast<LPARAM>(Start) + Length);
}

void TCustomEdit::SelectAll() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }

void TCustomEdit::Change() {
  if (OnChange && !Destroying()) OnChange(*this);
}

bool TCustomEdit::ReflectedMessage(TMessage& Message) {
  if (Message.Msg == WM_COMMAND) {
    if (HIWORD(Message.WParam) == EN_CHANGE) Change();
    Message.Result = 0;
    return true;
  }
  return TWinControl::ReflectedMessage(Message);
}

TEdit::TEdit() = default;

void TEdit::SetAutoSize(bool Value) {
  if (Value == AutoSize_) return;
  AutoSize_ = Value;
  AdjustHeight();
}

void TEdit::FontChanged() {
  TCustomEdit::FontChanged();
  AdjustHeight();
}

void TEdit::AdjustHeight() {
  if (!AutoSize_ || !Handle_) return;
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, Font().Handle());
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  const int extra = BorderStyle() == TBorderStyle::bsSingle ? BorderedExtraHeight : PlainExtraHeight;
  SetHeight(metrics.tmHeight + extra);
}

TMemo::TMemo() { SetBounds(0, 0, 185, 89); }

void TMemo::CreateParams(TCreateParams& Params) {
  TCustomEdit::CreateParams(Params);
  Params.Style |= ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
  if (WordWrap_ && ScrollBars_ != TScrollStyle::ssHorizontal && ScrollBars_ != TScrollStyle::ssBoth)
    Params.Style &= ~ES_AUTOHSCROLL;
  if (ScrollBars_ == TScrollStyle::ssHorizontal || ScrollBars_ == TScrollStyle::ssBoth)
    Params.Style |= WS_HSCROLL;
  if (ScrollBars_ == TScrollStyle::ssVertical || ScrollBars_ == TScrollStyle::ssBoth)
    Params.Style |= WS_VSCROLL;
}

std::vector<std::string> TMemo::Lines() const { return SplitLines(GetText()); }

void TMemo::SetLines(const std::vector<std::string>& Value) {
  std::string text;
  for (std::size_t i = 0; i < Value.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += Value[i];
  }
  SetText(text);
}

void TMemo::AddLine(std::string_view Line) {
  std::string text = GetText();
  if (!text.empty() && (text.size() < 2 || text.compare(text.size() - 2, 2, "\r\n") != 0)) text += "\r\n";
  text += Line;
  SetText(text);
  if (Handle_) {
    const LPARAM end = GetWindowTextLengthW(Handle_);
    SendMessageW(Handle_, EM_SETSEL, static_cast<WPARAM>(end), end);
    SendMessageW(Handle_, EM_SCROLLCARET, 0, 0);
  }
}

void TMemo::SetScrollBars(TScrollStyle Value) {
  if (Value == ScrollBars_) return;
  ScrollBars_ = Value;
  RecreateWnd();
}

void TMemo::SetWordWrap(bool Value) {
  if (Value == WordWrap_) return;
  WordWrap_ = Value;
  RecreateWnd();
}

}  // namespace orv
