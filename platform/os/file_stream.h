// Files as streams. `TFileReadStream` reads an existing file; `TReplacingFileStream` writes a new
// file beside the one it is meant to replace and puts it in place only when the caller commits it,
// so a save that fails half-way leaves the old file as it was. A stream belongs to one thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/os/stream.h"

namespace orv {

// A stream over a file that has been opened by its owner: reads, writes and seeks go straight to the
// system. Remembers whether any call fell short.
class TFileStreamBase : public TStream {
 public:
  TFileStreamBase(const TFileStreamBase&) = delete;
  TFileStreamBase& operator=(const TFileStreamBase&) = delete;
  ~TFileStreamBase() override;

  std::size_t Read(std::span<std::byte> Buffer) override;
  std::size_t Write(std::span<const std::byte> Buffer) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

  bool IsOpen() const { return Handle_ != InvalidHandle; }
  // True once a write or a seek failed or wrote fewer bytes than it was given.
  bool Failed() const { return Failed_; }

 protected:
  TFileStreamBase() = default;
  // Flushes the file to the disk and closes it; false when either fails.
  bool FlushAndClose();
  void CloseHandle() noexcept;

  static constexpr std::intptr_t InvalidHandle = -1;
  std::intptr_t Handle_ = InvalidHandle;  // a descriptor or a handle, as the system has it
  bool Failed_ = false;
};

class TFileReadStream final : public TFileStreamBase {
 public:
  // Opens an existing file at a UTF-8 path for reading; IsOpen tells whether that worked.
  explicit TFileReadStream(std::string_view fileName);
};

class TReplacingFileStream final : public TFileStreamBase {
 public:
  // Creates a new empty file beside the UTF-8 path; IsOpen tells whether that worked. The file at the
  // path itself is not touched until Commit.
  explicit TReplacingFileStream(std::string_view fileName);
  // Without a successful Commit the new file is removed.
  ~TReplacingFileStream() override;

  // Flushes and closes the new file and puts it in the place of the path. False, and the old file as
  // it was, when any write fell short, the flush failed or the file could not be put in place.
  bool Commit();

 private:
  std::string Target_;
  std::string Temporary_;
  bool Committed_ = false;
};

}  // namespace orv
