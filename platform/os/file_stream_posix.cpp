/*
 * Reads and writes files through descriptors, repeating short or interrupted calls until the
 * buffer is done or the system stops. A replacing stream writes to a temporary file beside its
 * target, and Failed_ records any short write. Commit then flushes, closes and renames, in that
 * order; without it the destructor removes the temporary file.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/os/file_stream.h"

namespace orv {
namespace {

// How many names beside the target a new file may try before giving up.
constexpr int TemporaryAttempts = 100;
// The process's umask takes its bits away from this, as for any newly created file.
constexpr mode_t NewFileMode = 0666;

int Descriptor(std::intptr_t handle) { return static_cast<int>(handle); }

}  // namespace

TFileStreamBase::~TFileStreamBase() { CloseHandle(); }

void TFileStreamBase::CloseHandle() noexcept {
  if (Handle_ != InvalidHandle) ::close(Descriptor(Handle_));
  Handle_ = InvalidHandle;
}

bool TFileStreamBase::FlushAndClose() {
  if (Handle_ == InvalidHandle) return false;
  const bool synced = ::fsync(Descriptor(Handle_)) == 0;
  const bool closed = ::close(Descriptor(Handle_)) == 0;
  // Cleared even when close fails, so the destructor does not close the same descriptor number
  // again.
  Handle_ = InvalidHandle;
  return synced && closed;
}

// Returns fewer bytes than asked for at the end of the file or on an error; the result does not
// tell which.
std::size_t TFileStreamBase::Read(std::span<std::byte> Buffer) {
  std::size_t done = 0;
  while (Handle_ != InvalidHandle && done < Buffer.size()) {
    const ssize_t got = ::read(Descriptor(Handle_), Buffer.data() + done, Buffer.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::size_t TFileStreamBase::Write(std::span<const std::byte> Buffer) {
  std::size_t done = 0;
  while (Handle_ != InvalidHandle && done < Buffer.size()) {
    const ssize_t put = ::write(Descriptor(Handle_), Buffer.data() + done, Buffer.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  if (done < Buffer.size()) Failed_ = true;
  return done;
}

std::int64_t TFileStreamBase::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Handle_ == InvalidHandle) return -1;
  const int whence = Origin == TSeekOrigin::soBeginning ? SEEK_SET
                     : Origin == TSeekOrigin::soCurrent ? SEEK_CUR
                                                        : SEEK_END;
  const off_t at = ::lseek(Descriptor(Handle_), static_cast<off_t>(Offset), whence);
  return at < 0 ? -1 : static_cast<std::int64_t>(at);
}

TFileReadStream::TFileReadStream(std::string_view fileName) {
  const std::string path(fileName);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) Handle_ = fd;
}

TReplacingFileStream::TReplacingFileStream(std::string_view fileName) : Target_(fileName) {
  if (Target_.empty()) return;
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    std::string name = Target_ + ".new" + std::to_string(attempt);
    // O_EXCL makes creation fail if the name exists, so a file left by another save is never
    // overwritten.
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, NewFileMode);
    if (fd >= 0) {
      Handle_ = fd;
      Temporary_ = std::move(name);
      return;
    }
    // Only a taken name is worth another try; other errors would most likely repeat.
    if (errno != EEXIST) return;
  }
}

TReplacingFileStream::~TReplacingFileStream() {
  CloseHandle();
  if (!Committed_ && !Temporary_.empty()) ::unlink(Temporary_.c_str());
}

bool TReplacingFileStream::Commit() {
  // A second call after success returns true without touching the files.
  if (Committed_ || Temporary_.empty()) return Committed_;
  const bool written = !Failed_ && FlushAndClose();
  // The data is flushed before the rename, so the target's name is not given to unwritten
  // contents. On failure Temporary_ stays set and the destructor removes the file.
  if (!written || ::rename(Temporary_.c_str(), Target_.c_str()) != 0) return false;
  Committed_ = true;
  return true;
}

}  // namespace orv
