// A list of keys kept in ascending byte order, each with an integer, searched by halving: the
// script host's table of registered names and their engine handles. One owner thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv {

class TAbcStringlist {
 public:
  // When true, keys are upper-cased (ASCII letters only) before they are stored or searched.
  bool UpperCaseKeys = true;

  int Count() const { return static_cast<int>(Strings_.size()); }
  const std::string& Strings(int Index) const { return Strings_[Index]; }
  int Objects(int Index) const { return Objects_[Index]; }
  void SetObject(int Index, int Object) { Objects_[Index] = Object; }
  void Clear();

  // Inserts the key at its place (before an equal key) and returns its index; -1 for an empty S.
  int AddSorted(std::string_view S);
  // `AddSorted`, then that entry's integer := Obj.
  int AddObjectSorted(std::string_view S, int Obj);
  // The index of an entry equal to the key, or -1.
  int FindSorted(std::string_view S) const;

 private:
  std::string Key(std::string_view S) const;

  std::vector<std::string> Strings_;
  std::vector<int> Objects_;
};

}  // namespace orv
