// `TStringList`: an ordered list of UTF-8 strings that tells its owner when it changes (combo entries,
// hints, favourite folders, custom colours). Every change fires `OnChange` once, or once at the end of
// the outermost `TStringListUpdate`. User-interface thread only.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/object.h"

namespace orv {

class TStringList : public TObject {
 public:
  TStringList() = default;
  explicit TStringList(std::vector<std::string> Strings) : Strings_(std::move(Strings)) {}

  int Count() const { return static_cast<int>(Strings_.size()); }
  const std::string& operator[](int Index) const { return Strings_.at(static_cast<std::size_t>(Index)); }
  const std::vector<std::string>& Strings() const { return Strings_; }
  void Set(int Index, std::string Value);

  int Add(std::string Value);
  void Insert(int Index, std::string Value);
  void Delete(int Index);
  void Clear();
  void Assign(const TStringList& Source);
  void Assign(std::vector<std::string> Source);
  // The first index holding exactly Value, or -1.
  int IndexOf(std::string_view Value) const;

  // Entries "name=value": the value of the first entry with that name (empty when none), and a setter
  // that replaces that entry or appends one.
  std::string Value(std::string_view Name) const;
  void SetValue(std::string_view Name, std::string_view Value);

  // The entries joined by CR LF, each followed by one; `SetText` splits at CR LF, LF or CR.
  std::string Text() const;
  void SetText(std::string_view Text);

  TNotifyEvent OnChange;

 private:
  friend class TStringListUpdate;
  void Changed();
  std::vector<std::string> Strings_;
  int UpdateCount_ = 0;
  bool Pending_ = false;
};

// Groups changes to a list into one `OnChange`.
class TStringListUpdate {
 public:
  explicit TStringListUpdate(TStringList& List) : List_(List) { ++List_.UpdateCount_; }
  TStringListUpdate(const TStringListUpdate&) = delete;
  TStringListUpdate& operator=(const TStringListUpdate&) = delete;
  ~TStringListUpdate();

 private:
  TStringList& List_;
};

}  // namespace orv
