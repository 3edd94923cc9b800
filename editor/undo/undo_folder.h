// The process-wide undo folder and the undo file numbers in use. Every editor frame of the process
// shares them; a number is taken only when neither this process nor any other live process that uses
// the same folder holds it, so two hosts never write each other's undo files. User-interface thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/undo/undo_files.h"

namespace orv {

// Set at start-up to the data folder + "Undo\"; empty: no folder, undo audio stays in memory.
void SetUndoFolder(std::string Folder);
const std::string& UndoFolder();
// The folder, made when it is missing. False when there is none or it cannot be made.
bool MakeUndoFolder();
// Folder + Prefix + Number + ".wav".
std::string UndoFileName(std::string_view Prefix, int Number);

inline constexpr std::string_view UndoPrefix = "Undo_";
inline constexpr std::string_view RedoPrefix = "Redo_";

// One undo file number held by this process: its lock file in the undo folder stays open while the
// number is held. Moving hands the number on; destroying or `Release` frees it.
class TUndoNumber {
 public:
  TUndoNumber() = default;
  TUndoNumber(TUndoNumber&& Other) noexcept;
  TUndoNumber& operator=(TUndoNumber&& Other) noexcept;
  ~TUndoNumber() { Release(); }

  // The lowest number that this process does not use and no other process holds. None (Number -1)
  // when the folder cannot be made or no lock file can be created in it.
  static TUndoNumber Take();

  int Number() const { return Number_; }
  bool Held() const { return Number_ >= 0; }
  void Release() noexcept;

 private:
  int Number_ = -1;
  undo_files::TLockFile Lock_;
};

// The numbers this process holds, lowest first.
std::vector<int> UndoNumbersInUse();

}  // namespace orv
