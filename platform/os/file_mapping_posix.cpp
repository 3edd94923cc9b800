/*
 * Maps a whole regular file read-only and gives up the descriptor at once. The members are set
 * only after the mapping succeeds, so a failed Open leaves the object empty.
 */
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/os/file_mapping.h"

namespace orv {

TFileMapping::TOpenResult TFileMapping::Open(std::string_view fileName) {
  Close();
  const std::string path(fileName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return TOpenResult::CannotOpen;
  struct stat info {};
  void* view = MAP_FAILED;
  // Directories, devices and empty files are turned away here; view then stays MAP_FAILED and the
  // result is CannotMap.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
      static_cast<std::uint64_t>(info.st_size) <= std::numeric_limits<std::size_t>::max()) {
    view = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_SHARED, fd, 0);
  }
  ::close(fd);  // the view keeps the file
  if (view == MAP_FAILED) return TOpenResult::CannotMap;
  ::madvise(view, static_cast<std::size_t>(info.st_size), MADV_SEQUENTIAL);
  View_ = static_cast<const std::byte*>(view);
  Size_ = static_cast<std::size_t>(info.st_size);
  return TOpenResult::Mapped;
}

void TFileMapping::Close() noexcept {
  // Unmapping needs the mapped length, so it must come before Size_ is cleared.
  if (View_) ::munmap(const_cast<std::byte*>(View_), Size_);
  View_ = nullptr;
  Size_ = 0;
  Handle_ = nullptr;
}

}  // namespace orv
