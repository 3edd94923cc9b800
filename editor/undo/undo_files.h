// The file-system side of the undo store: making the undo folder and holding a lock file that marks an
// undo number as taken by this process. The system releases such a lock when its process ends, so a
// number held by a process that crashed becomes free again. Only the undo store includes this header.
// User-interface thread.
#pragma once

#include <cstdint>
#include <string>

namespace orv::undo_files {

// True when Folder exists as a folder, or could be made (with its missing parents).
bool MakeFolders(const std::string& Folder);

// A lock file held open so that no other process can take it: the holder keeps it until destroyed.
class TLockFile {
 public:
  TLockFile() = default;
  TLockFile(TLockFile&& Other) noexcept : Handle_(Other.Handle_) { Other.Handle_ = Invalid; }
  TLockFile& operator=(TLockFile&& Other) noexcept;
  TLockFile(const TLockFile&) = delete;
  TLockFile& operator=(const TLockFile&) = delete;
  ~TLockFile() { Release(); }

  enum class TResult { Locked, Busy, Failed };
  // Creates or opens the file at the UTF-8 path and locks it: Busy when another holder (this process
  // or another) has it, Failed when the file cannot be made or opened at all.
  TResult TryLock(const std::string& FileName);
  void Release() noexcept;
  bool Held() const { return Handle_ != Invalid; }

 private:
  static constexpr std::intptr_t Invalid = -1;
  std::intptr_t Handle_ = Invalid;
};

}  // namespace orv::undo_files
