// A byte stream with a position: what states, samples and envelopes are written to and read from
// (memory blocks of the undo history and of the state clipboard, files, the host's project stream
// through an adapter). A stream belongs to one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv {

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
 public:
  virtual ~TStream() = default;
  // The bytes read into Buffer, from the position on; fewer at the end or when the stream fails.
  virtual std::size_t Read(std::span<std::byte> Buffer) = 0;
  // The bytes written at the position; fewer when the stream fails.
  virtual std::size_t Write(std::span<const std::byte> Buffer) = 0;
  // The new position, or -1 when the stream cannot go there.
  virtual std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) = 0;

  std::int64_t Position() { return Seek(0, TSeekOrigin::soCurrent); }
  void SetPosition(std::int64_t Position) { Seek(Position, TSeekOrigin::soBeginning); }
  // Through seeking to the end and back; -1 when the stream cannot tell.
  std::int64_t Size();
};

// A stream over a growing block of memory. Writing past the end grows the block (a gap left by
// seeking beyond the end reads as zeros); writing inside it overwrites and keeps the size.
class TMemoryStream final : public TStream {
 public:
  TMemoryStream() = default;
  explicit TMemoryStream(std::span<const std::byte> Bytes) : Bytes_(Bytes.begin(), Bytes.end()) {}

  std::size_t Read(std::span<std::byte> Buffer) override;
  std::size_t Write(std::span<const std::byte> Buffer) override;
  std::int64_t Seek(std::int64_t Offset, TSeekOrigin Origin) override;

  std::span<const std::byte> Bytes() const { return Bytes_; }
  // Empties the block and goes to its start.
  void Clear();

 private:
  std::vector<std::byte> Bytes_;
  std::size_t Position_ = 0;
};

}  // namespace orv
