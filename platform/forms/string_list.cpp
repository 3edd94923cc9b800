#include "platform/forms/string_list.h"

#include <stdexcept>

namespace orv {

void TStringList::Changed() {
  if (UpdateCount_ > 0) {
    Pending_ = true;
    return;
  }
  if (OnChange) OnChange(*this);
}

void TStringList::Set(int Index, std::string Value) {
  std::string& entry = Strings_.at(static_cast<std::size_t>(Index));
  if (entry == Value) return;
  entry = std::move(Value);
  Changed();
}

int TStringList::Add(std::string Value) {
  Strings_.push_back(std::move(Value));
  Changed();
  return Count() - 1;
}

void TStringList::Insert(int Index, std::string Value) {
  if (Index < 0 || Index > Count()) throw std::out_of_range("list index out of bounds");
  Strings_.insert(Strings_.begin() + Index, std::move(Value));
  Changed();
}

void TStringList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw std::out_of_range("list index out of bounds");
  Strings_.erase(Strings_.begin() + Index);
  Changed();
}

void TStringList::Clear() {
  if (Strings_.empty()) return;
  Strings_.clear();
  Changed();
}

void TStringList::Assign(const TStringList& Source) {
  if (&Source != this) Assign(Source.Strings_);
}

void TStringList::Assign(std::vector<std::string> Source) {
  if (Source == Strings_) return;
  Strings_ = std::move(Source);
  Changed();
}

int TStringList::IndexOf(std::string_view Value) const {
  for (int i = 0; i < Count(); ++i)
    if (Strings_[static_cast<std::size_t>(i)] == Value) return i;
  return -1;
}

namespace {
bool HasName(std::string_view Entry, std::string_view Name) {
  return Entry.size() > Name.size() && Entry.substr(0, Name.size()) == Name && Entry[Name.size()] == '=';
}
}  // namespace

std::string TStringList::Value(std::string_view Name) const {
  for (const std::string& entry : Strings_)
    if (HasName(entry, Name)) return entry.substr(Name.size() + 1);
  return {};
}

void TStringList::SetValue(std::string_view Name, std::string_view Value) {
  std::string entry = std::string(Name) + "=" + std::string(Value);
  for (int i = 0; i < Count(); ++i)
    if (HasName(Strings_[static_cast<std::size_t>(i)], Name)) return Set(i, std::move(entry));
  Add(std::move(entry));
}

std::string TStringList::Text() const {
  std::string text;
  for (const std::string& entry : Strings_) text += entry + "\r\n";
  return text;
}

void TStringList::SetText(std::string_view Text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    if (Text[i] != '\r' && Text[i] != '\n') continue;
    lines.emplace_back(Text.substr(start, i - start));
    if (Text[i] == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < Text.size()) lines.emplace_back(Text.substr(start));
  Assign(std::move(lines));
}

TStringListUpdate::~TStringListUpdate() {
  if (--List_.UpdateCount_ == 0 && List_.Pending_) {
    List_.Pending_ = false;
    List_.Changed();
  }
}

}  // namespace orv
