// The little-endian writer of an envelope state's bytes. A caller-owned value; any thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orv {

// Values follow one another with no tags, lengths or padding, so the order of the calls alone
// defines the layout.
class TFnvWriter {
 public:
  void U8(std::uint8_t Value) { Bytes_.push_back(static_cast<std::byte>(Value)); }
  void I32(std::int32_t Value) { Put(static_cast<std::uint32_t>(Value)); }
  void F32(float Value) { Put(std::bit_cast<std::uint32_t>(Value)); }
  void F64(double Value) { Put(std::bit_cast<std::uint64_t>(Value)); }

  // The span views the vector itself; a later write or Reserve can reallocate and leave it
  // dangling.
  std::span<const std::byte> Bytes() const { return Bytes_; }
  void Reserve(std::size_t Count) { Bytes_.reserve(Count); }

 private:
  template <class T>
  void Put(T Value) {
    // Lowest byte first on any host: 0x01020304 is stored as 04 03 02 01.
    for (std::size_t i = 0; i < sizeof(T); ++i) U8(static_cast<std::uint8_t>(Value >> (8 * i)));
  }

  std::vector<std::byte> Bytes_;
};

}  // namespace orv
