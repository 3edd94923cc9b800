/*
 * Measures any stream by seeking, and implements the memory stream over one byte vector. Read,
 * Write and Seek share Position_, which may lie beyond the end of the block until a Write closes
 * the gap.
 */
#include "platform/os/stream.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace orv {

std::int64_t TStream::Size() {
  const std::int64_t here = Position();
  if (here < 0) return -1;
  const std::int64_t end = Seek(0, TSeekOrigin::soEnd);
  // Done even when the seek to the end failed, so the caller's position is put back either way.
  SetPosition(here);
  return end;
}

std::size_t TMemoryStream::Read(std::span<std::byte> Buffer) {
  // Seek may have left the position beyond the end; the subtraction below would then wrap.
  if (Position_ >= Bytes_.size()) return 0;
  const std::size_t count = std::min(Buffer.size(), Bytes_.size() - Position_);
  std::memcpy(Buffer.data(), Bytes_.data() + Position_, count);
  Position_ += count;
  return count;
}

std::size_t TMemoryStream::Write(std::span<const std::byte> Buffer) {
  // Leaves before the resize, so an empty write beyond the end does not grow the block.
  if (Buffer.empty()) return 0;
  if (Buffer.size() > Bytes_.max_size() - Position_) return 0;
  const std::size_t end = Position_ + Buffer.size();
  try {
    // The added bytes are zeroed: with 4 bytes held and the position at 10, writing 2 makes the
    // size 12 and bytes 4 to 9 zero.
    if (end > Bytes_.size()) Bytes_.resize(end);
  } catch (const std::bad_alloc&) {
    return 0;  // out of memory: nothing written, the block stays as it was
  }
  std::memcpy(Bytes_.data() + Position_, Buffer.data(), Buffer.size());
  Position_ = end;
  return Buffer.size();
}

std::int64_t TMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin) {
  std::int64_t base = 0;
  if (Origin == TSeekOrigin::soCurrent) base = static_cast<std::int64_t>(Position_);
  if (Origin == TSeekOrigin::soEnd) base = static_cast<std::int64_t>(Bytes_.size());
  // A position before the start, or one that the address space cannot hold, is refused.
  if (Offset < -base || Offset > std::numeric_limits<std::int64_t>::max() - base) return -1;
  const std::int64_t target = base + Offset;
  if (static_cast<std::uint64_t>(target) > std::numeric_limits<std::size_t>::max()) return -1;
  // A target past the end is accepted without growing the block.
  Position_ = static_cast<std::size_t>(target);
  return target;
}

void TMemoryStream::Clear() {
  Bytes_.clear();
  Position_ = 0;
}

}  // namespace orv
