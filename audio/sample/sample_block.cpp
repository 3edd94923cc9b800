#include "audio/sample/sample_block.h"

#include <cstdlib>
#include <cstring>
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace orv {
namespace {

#if defined(_WIN32)
// Vector code reads frames in 16-byte steps; the Windows heap of the 32-bit build aligns to 8 only.
constexpr std::size_t BlockAlignment = 16;
#endif

void* HeapAlloc16(std::size_t size) {
#if defined(_WIN32)
  return _aligned_malloc(size, BlockAlignment);
#else
  return std::malloc(size);  // 16-byte aligned on every POSIX target we build
#endif
}

void* HeapRealloc16(void* block, std::size_t size) {
#if defined(_WIN32)
  return _aligned_realloc(block, size, BlockAlignment);
#else
  return std::realloc(block, size);
#endif
}

void HeapFree16(void* block) {
#if defined(_WIN32)
  _aligned_free(block);
#else
  std::free(block);
#endif
}

}  // namespace

TSampleBlock TSampleBlock::Allocate(std::uint64_t size, bool zero) noexcept {
  TSampleBlock block;
  if (size == 0 || !BlockFits(size)) return block;
  const auto bytes = static_cast<std::size_t>(size);
#if defined(_WIN32)
  void* data = HeapAlloc16(bytes);
  if (data && zero) std::memset(data, 0, bytes);
#else
  void* data = zero ? std::calloc(bytes, 1) : HeapAlloc16(bytes);  // calloc gets fresh pages zeroed
#endif
  if (!data) return block;
  block.Data_ = static_cast<std::byte*>(data);
  block.Size_ = bytes;
  block.Capacity_ = bytes;
  return block;
}

bool TSampleBlock::Resize(std::uint64_t size, bool geometric) noexcept {
  if (!BlockFits(size)) return false;
  const auto bytes = static_cast<std::size_t>(size);
  if (bytes > Capacity_) {
    const std::uint64_t grown = static_cast<std::uint64_t>(Capacity_) + Capacity_ / 2;
    const bool roomy = geometric && grown > bytes && BlockFits(grown);
    if (!(roomy && Reallocate(static_cast<std::size_t>(grown))) && !Reallocate(bytes)) return false;
  }
  Size_ = bytes;
  return true;
}

void TSampleBlock::Trim() noexcept {
  if (Capacity_ - Size_ < TrimSlackBytes || Capacity_ / 2 <= Size_) return;
  if (Size_ == 0) {
    Free();
  } else {
    Reallocate(Size_);  // a failure keeps the larger block, which is as good
  }
}

void TSampleBlock::Free() noexcept {
  if (Data_) HeapFree16(Data_);
  Data_ = nullptr;
  Size_ = 0;
  Capacity_ = 0;
}

bool TSampleBlock::Reallocate(std::size_t capacity) noexcept {
  void* data = Data_ ? HeapRealloc16(Data_, capacity) : HeapAlloc16(capacity);
  if (!data) return false;
  Data_ = static_cast<std::byte*>(data);
  Capacity_ = capacity;
  return true;
}

}  // namespace orv
