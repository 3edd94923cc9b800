/*
 * Moves a held lock between objects, releasing the target's own lock first.
 */
#include "editor/undo/undo_files.h"

namespace orv::undo_files {

TLockFile& TLockFile::operator=(TLockFile&& Other) noexcept {
  if (this != &Other) {
    Release();
    Handle_ = Other.Handle_;
    Other.Handle_ = Invalid;
  }
  return *this;
}

}  // namespace orv::undo_files
