// The owned heap block that holds a sample's frames: the bytes in use and the capacity behind them,
// so that a growing recording reallocates only now and then. Byte counts are 64-bit everywhere, so
// a size that the address space cannot hold is refused instead of wrapping. A block belongs to one
// owner; nothing here allocates unless asked, and nothing throws. Also the copy that fills a block
// from memory outside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>

namespace orv {

// The largest block the address space can hold: pointer differences over it must stay defined.
inline constexpr std::uint64_t MaxBlockBytes =
    static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max());

inline constexpr std::size_t TrimSlackBytes = std::size_t{1} << 20;

// Frames x 2^frameShift bytes in 64 bits; 0 for a negative frame count.
constexpr std::uint64_t FrameBytes(std::int64_t frames, int frameShift) {
  return frames <= 0 ? 0 : static_cast<std::uint64_t>(frames) << frameShift;
}

// True when a block of that many bytes can exist in this build's address space.
constexpr bool BlockFits(std::uint64_t bytes) { return bytes <= MaxBlockBytes; }

// Copies Bytes from From to To, which must not overlap. A copy larger than a core's caches streams
// its stores past them: it would only flush them, and each store that missed them would first read
// the line it writes.
void CopyToBlock(std::byte* to, const void* from, std::size_t bytes) noexcept;

class TSampleBlock {
 public:
  TSampleBlock() = default;
  TSampleBlock(TSampleBlock&& other) noexcept { Take(other); }
  TSampleBlock& operator=(TSampleBlock&& other) noexcept;
  TSampleBlock(const TSampleBlock&) = delete;
  TSampleBlock& operator=(const TSampleBlock&) = delete;
  ~TSampleBlock() { Free(); }

  // A new block of exactly size bytes, zeroed when zero; an empty block when they cannot be had or
  // size is 0 (tell the two apart by size).
  static TSampleBlock Allocate(std::uint64_t size, bool zero) noexcept;

  // Sets the bytes in use, keeping the first Min(old, new) of them. Beyond the capacity the block is
  // reallocated: with room to grow (half again) when geometric, falling back to the exact size when
  // that much is not to be had. False, and the block unchanged, when even the exact size is not.
  [[nodiscard]] bool Resize(std::uint64_t size, bool geometric) noexcept;
  // Gives back the capacity beyond the bytes in use when it is worth a reallocation: when it is more
  // than they are and at least TrimSlackBytes. Small blocks keep their room, so a buffer that is
  // filled and emptied over and over does not go back to the heap each time.
  void Trim() noexcept;
  void Free() noexcept;

  std::byte* Data() const { return Data_; }
  std::size_t Size() const { return Size_; }
  std::size_t Capacity() const { return Capacity_; }
  bool Empty() const { return Size_ == 0; }

 private:
  bool Reallocate(std::size_t capacity) noexcept;
  void Take(TSampleBlock& other) noexcept;

  std::byte* Data_ = nullptr;
  std::size_t Size_ = 0;
  std::size_t Capacity_ = 0;
};

inline TSampleBlock& TSampleBlock::operator=(TSampleBlock&& other) noexcept {
  if (this != &other) {
    Free();
    Take(other);
  }
  return *this;
}

inline void TSampleBlock::Take(TSampleBlock& other) noexcept {
  Data_ = other.Data_;
  Size_ = other.Size_;
  Capacity_ = other.Capacity_;
  other.Data_ = nullptr;
  other.Size_ = 0;
  other.Capacity_ = 0;
}

}  // namespace orv
