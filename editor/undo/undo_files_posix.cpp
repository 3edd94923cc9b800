#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "editor/undo/undo_files.h"

namespace orv::undo_files {
namespace {

constexpr mode_t FolderMode = 0755;
constexpr mode_t LockMode = 0644;

bool IsFolder(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

bool MakeFolders(const std::string& Folder) {
  std::string path = Folder;
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Parents first, each made only where it is missing.
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1)) {
    const std::string parent = path.substr(0, at);
    if (!IsFolder(parent) && ::mkdir(parent.c_str(), FolderMode) != 0 && errno != EEXIST) return false;
  }
  return (::mkdir(path.c_str(), FolderMode) == 0 || errno == EEXIST) && IsFolder(path);
}

TLockFile::TResult TLockFile::TryLock(const std::string& FileName) {
  Release();
  const int fd = ::open(FileName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, LockMode);
  if (fd < 0) return TResult::Failed;
  // A lock on the open file itself: a second open of the same file, in this process or another,
  // is refused too, and the system drops the lock when the process ends.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    ::close(fd);
    return busy ? TResult::Busy : TResult::Failed;
  }
  Handle_ = fd;
  return TResult::Locked;
}

void TLockFile::Release() noexcept {
  if (Handle_ == Invalid) return;
  ::close(static_cast<int>(Handle_));
  Handle_ = Invalid;
}

}  // namespace orv::undo_files
