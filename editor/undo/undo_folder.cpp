/*
 * Hands out the lowest free undo number and builds the file names that carry it. A number is
 * claimed in two places: the sorted list of this process, checked first, and a lock file that
 * other processes see. The folder name is joined to file names as it stands, so it must end in a
 * separator.
 */
#include "editor/undo/undo_folder.h"

#include <algorithm>
#include <string>
#include <utility>

namespace orv {
namespace {

// Numbers held by another process are skipped; past this many in a row the folder is taken to be
// unusable rather than searched on.
constexpr int MaxNumbersTried = 4096;

std::string& FolderName() {
  static std::string folder;
  return folder;
}

// Kept in ascending order without duplicates, which the binary searches rely on.
std::vector<int>& InUse() {
  static std::vector<int> numbers;
  return numbers;
}

bool IsInUse(int number) { return std::ranges::binary_search(InUse(), number); }

std::string LockFileName(int number) { return FolderName() + "Undo_" + std::to_string(number) + ".lock"; }

}  // namespace

void SetUndoFolder(std::string folder) { FolderName() = std::move(folder); }

const std::string& UndoFolder() { return FolderName(); }

bool MakeUndoFolder() { return !FolderName().empty() && undo_files::MakeFolders(FolderName()); }

std::string UndoFileName(std::string_view Prefix, int Number) {
  std::string name = FolderName();
  name += Prefix;
  name += std::to_string(Number);
  name += ".wav";
  return name;
}

TUndoNumber::TUndoNumber(TUndoNumber&& Other) noexcept
    : Number_(Other.Number_), Lock_(std::move(Other.Lock_)) {
  // The source must lose the number, or its destructor would erase it from InUse while the new
  // holder still has it.
  Other.Number_ = -1;
}

TUndoNumber& TUndoNumber::operator=(TUndoNumber&& Other) noexcept {
  if (this != &Other) {
    Release();
    Number_ = Other.Number_;
    Lock_ = std::move(Other.Lock_);
    Other.Number_ = -1;
  }
  return *this;
}

TUndoNumber TUndoNumber::Take() {
  TUndoNumber taken;
  if (!MakeUndoFolder()) return taken;
  int tried = 0;
  // Numbers in InUse do not count as tried. With 0 and 1 held here and 2 locked elsewhere, 2 is
  // Busy and 3 is taken, with tried at 2.
  for (int number = 0; tried < MaxNumbersTried; ++number) {
    if (IsInUse(number)) continue;
    ++tried;
    const auto result = taken.Lock_.TryLock(LockFileName(number));
    if (result == undo_files::TLockFile::TResult::Failed) break;
    if (result == undo_files::TLockFile::TResult::Busy) continue;
    auto& numbers = InUse();
    numbers.insert(std::ranges::upper_bound(numbers, number), number);
    taken.Number_ = number;
    return taken;
  }
  return taken;
}

void TUndoNumber::Release() noexcept {
  if (Number_ < 0) return;
  auto& numbers = InUse();
  const auto at = std::ranges::lower_bound(numbers, Number_);
  if (at != numbers.end() && *at == Number_) numbers.erase(at);
  Lock_.Release();
  Number_ = -1;
}

std::vector<int> UndoNumbersInUse() { return InUse(); }

}  // namespace orv
