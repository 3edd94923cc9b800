/*
 * Reads and writes files through Windows handles kept as integers, splitting large transfers into
 * pieces. A replacing stream fills a temporary file beside its target, and a short write sets
 * Failed_, which blocks the commit. Commit flushes and closes before it moves the file over the
 * target; without a successful commit the destructor deletes the temporary file.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/os/file_stream.h"
#include "platform/os/wide_path.h"

namespace orv {
namespace {

// How many names beside the target a new file may try before giving up.
constexpr int TemporaryAttempts = 100;
// The largest piece one ReadFile or WriteFile call is given.
constexpr std::size_t MaxPiece = 1u << 30;

HANDLE Native(std::intptr_t handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace

TFileStreamBase::~TFileStreamBase() { CloseHandle(); }

void TFileStreamBase::CloseHandle() noexcept {
  // The leading colons pick the system's function; without them the member would call itself.
  if (Handle_ != InvalidHandle) ::CloseHandle(Native(Handle_));
  Handle_ = InvalidHandle;
}

bool TFileStreamBase::FlushAndClose() {
  if (Handle_ == InvalidHandle) return false;
  const bool flushed = FlushFileBuffers(Native(Handle_)) != FALSE;
  const bool closed = ::CloseHandle(Native(Handle_)) != FALSE;
  Handle_ = InvalidHandle;
  return flushed && closed;
}

std::size_t TFileStreamBase::Read(std::span<std::byte> Buffer) {
  std::size_t done = 0;
  while (Handle_ != InvalidHandle && done < Buffer.size()) {
    // The system takes a 32-bit count, so a larger buffer goes in pieces: 3 GiB takes three full
    // calls of 1 GiB.
    const DWORD piece = static_cast<DWORD>(std::min(Buffer.size() - done, MaxPiece));
    DWORD got = 0;
    // Success with no bytes read is the end of the file, and it ends the loop just as an error
    // does.
    if (!ReadFile(Native(Handle_), Buffer.data() + done, piece, &got, nullptr) || got == 0) break;
    done += got;
  }
  return done;
}

std::size_t TFileStreamBase::Write(std::span<const std::byte> Buffer) {
  std::size_t done = 0;
  while (Handle_ != InvalidHandle && done < Buffer.size()) {
    const DWORD piece = static_cast<DWORD>(std::min(Buffer.size() - done, MaxPiece));
    DWORD put = 0;
    if (!WriteFile(Native(Handle_), Buffer.data() + done, piece, &put, nullptr) || put == 0) break;
    done += put;
  }
  // Failed_ is never cleared, so one short write makes a later Commit return false.
  if (done < Buffer.size()) Failed_ = true;
  return done;
}

std::int64_t TFileStreamBase::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  if (Handle_ == InvalidHandle) return -1;
  const DWORD method = Origin == TSeekOrigin::soBeginning ? FILE_BEGIN
                       : Origin == TSeekOrigin::soCurrent ? FILE_CURRENT
                                                          : FILE_END;
  LARGE_INTEGER distance{};
  distance.QuadPart = Offset;
  LARGE_INTEGER at{};
  if (!SetFilePointerEx(Native(Handle_), distance, &at, method)) return -1;
  return at.QuadPart;
}

TFileReadStream::TFileReadStream(std::string_view fileName) {
  const std::wstring wide = WidePath(fileName);
  if (wide.empty()) return;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file != INVALID_HANDLE_VALUE) Handle_ = reinterpret_cast<std::intptr_t>(file);
}

TReplacingFileStream::TReplacingFileStream(std::string_view fileName) : Target_(fileName) {
  // A target that gives no wide path leaves the stream closed before any name is tried.
  if (WidePath(Target_).empty()) return;
  for (int attempt = 0; attempt < TemporaryAttempts; ++attempt) {
    std::string name = Target_ + ".new" + std::to_string(attempt);
    // CREATE_NEW fails when the name exists, so each attempt either makes a fresh file or leaves
    // the existing one alone. The share mode of 0 keeps others from opening the file while it is
    // being written.
    const HANDLE file = CreateFileW(WidePath(name).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      Handle_ = reinterpret_cast<std::intptr_t>(file);
      Temporary_ = std::move(name);
      return;
    }
    // Only a taken name moves on to the next number, from .new0 up to .new99.
    if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return;
  }
}

TReplacingFileStream::~TReplacingFileStream() {
  // The file was opened without delete sharing, so it must be closed before DeleteFileW can remove
  // it.
  CloseHandle();
  if (!Committed_ && !Temporary_.empty()) DeleteFileW(WidePath(Temporary_).c_str());
}

bool TReplacingFileStream::Commit() {
  if (Committed_ || Temporary_.empty()) return Committed_;
  // FlushAndClose also releases the unshared handle, without which the move below would fail. It
  // is skipped after a short write, and the destructor then closes and deletes the file.
  const bool written = !Failed_ && FlushAndClose();
  if (!written) return false;
  // Both names are in the same folder, so this is a rename that replaces an existing target.
  // Write-through makes the call wait until the move is on the disk.
  if (!MoveFileExW(WidePath(Temporary_).c_str(), WidePath(Target_).c_str(),
                   MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return false;
  }
  Committed_ = true;
  return true;
}

}  // namespace orv
