/*
 * Keeps names and their integers in two parallel vectors, so each insertion must touch both at the
 * same index. Adding and finding share one key conversion and one halving search, which relies on
 * the ascending order.
 */
#include "editor/script/abc_stringlist.h"

namespace orv {

void TAbcStringlist::Clear() {
  Strings_.clear();
  Objects_.clear();
}

std::string TAbcStringlist::Key(std::string_view S) const {
  std::string key(S);
  if (UpperCaseKeys)
    for (char& c : key) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  return key;
}

int TAbcStringlist::AddSorted(std::string_view S) {
  if (S.empty()) return -1;
  std::string key = Key(S);
  int lo = 0, hi = Count() - 1;
  for (;;) {
    // Rounds up while entries remain; once lo is hi + 1, mid equals lo, the insertion place.
    // Adding B to A, C tries index 1, then 0, and inserts at 1. Mid may equal Count, so that is
    // tested before Strings_ is read.
    const int mid = lo + (hi - lo + 1) / 2;
    if (mid == Count()) {
      Strings_.push_back(std::move(key));
      Objects_.push_back(0);
      return Count() - 1;
    }
    if (lo <= hi) {
      const int order = Strings_[mid].compare(key);
      if (order < 0) {
        lo = mid + 1;
        continue;
      }
      if (order > 0) {
        hi = mid - 1;
        continue;
      }
    }
    // Equal, or the place between two entries.
    Strings_.insert(Strings_.begin() + mid, std::move(key));
    Objects_.insert(Objects_.begin() + mid, 0);
    return mid;
  }
}

int TAbcStringlist::AddObjectSorted(std::string_view S, int Obj) {
  const int index = AddSorted(S);
  if (index >= 0) Objects_[index] = Obj;
  return index;
}

int TAbcStringlist::FindSorted(std::string_view S) const {
  if (S.empty()) return -1;
  const std::string key = Key(S);
  int lo = 0, hi = Count() - 1;
  for (;;) {
    const int mid = lo + (hi - lo + 1) / 2;
    if (mid == Count() || lo > hi) return -1;
    const int order = Strings_[mid].compare(key);
    if (order == 0) return mid;
    if (order < 0)
      lo = mid + 1;
    else
      hi = mid - 1;
  }
}

}  // namespace orv
