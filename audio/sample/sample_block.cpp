#include "audio/sample/sample_block.h"

#include <emmintrin.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#if defined(_WIN32)
#include <malloc.h>
#endif

namespace orv {
namespace {

// Copies from this size on no longer fit the caches of one core.
constexpr std::size_t StreamedCopyBytes = std::size_t{4} << 20;
constexpr std::size_t StreamAlignment = 16;
constexpr std::size_t StreamLineBytes = 64;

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

void CopyToBlock(std::byte* to, const void* from, std::size_t bytes) noexcept {
  const auto* src = static_cast<const std::byte*>(from);
  if (bytes < StreamedCopyBytes) {
    std::memcpy(to, src, bytes);
    return;
  }
  // The bytes up to the target's first aligned line, then whole lines, then what is left.
  const std::size_t head =
      (StreamAlignment - reinterpret_cast<std::uintptr_t>(to) % StreamAlignment) % StreamAlignment;
  std::memcpy(to, src, head);
  to += head, src += head, bytes -= head;
  for (; bytes >= StreamLineBytes; to += StreamLineBytes, src += StreamLineBytes, bytes -= StreamLineBytes) {
    const auto* in = reinterpret_cast<const __m128i*>(src);
    auto* out = reinterpret_cast<__m128i*>(to);
    const __m128i a = _mm_loadu_si128(in), b = _mm_loadu_si128(in + 1);
    const __m128i c = _mm_loadu_si128(in + 2), d = _mm_loadu_si128(in + 3);
    _mm_stream_si128(out, a), _mm_stream_si128(out + 1, b);
    _mm_stream_si128(out + 2, c), _mm_stream_si128(out + 3, d);
  }
  _mm_sfence();  // the streamed stores land before anything after the copy
  std::memcpy(to, src, bytes);
}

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
