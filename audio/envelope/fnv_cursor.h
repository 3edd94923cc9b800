// A bounded little-endian read cursor over the bytes of an envelope state, and the writer of one.
// Reading past the end yields zeros and marks the cursor as overrun instead of touching memory
// beyond the span. Caller-owned values; any thread.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace orv {

class TFnvCursor {
 public:
  explicit TFnvCursor(std::span<const std::byte> Bytes) : Bytes_(Bytes) {}

  std::size_t Remaining() const { return Bytes_.size() - Position_; }
  bool Overrun() const { return Overrun_; }

  std::uint8_t U8() { return Take<std::uint8_t>(); }
  std::int32_t I32() { return static_cast<std::int32_t>(Take<std::uint32_t>()); }
  float F32() { return std::bit_cast<float>(Take<std::uint32_t>()); }
  double F64() { return std::bit_cast<double>(Take<std::uint64_t>()); }

 private:
  template <class T>
  T Take() {
    if (Remaining() < sizeof(T)) {
      Overrun_ = true;
      Position_ = Bytes_.size();
      return 0;
    }
    T value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
      value |= static_cast<T>(static_cast<T>(Bytes_[Position_ + i]) << (8 * i));
    Position_ += sizeof(T);
    return value;
  }

  std::span<const std::byte> Bytes_;
  std::size_t Position_ = 0;
  bool Overrun_ = false;
};

class TFnvWriter {
 public:
  void U8(std::uint8_t Value) { Bytes_.push_back(static_cast<std::byte>(Value)); }
  void I32(std::int32_t Value) { Put(static_cast<std::uint32_t>(Value)); }
  void F32(float Value) { Put(std::bit_cast<std::uint32_t>(Value)); }
  void F64(double Value) { Put(std::bit_cast<std::uint64_t>(Value)); }

  std::span<const std::byte> Bytes() const { return Bytes_; }
  void Reserve(std::size_t Count) { Bytes_.reserve(Count); }

 private:
  template <class T>
  void Put(T Value) {
    for (std::size_t i = 0; i < sizeof(T); ++i) U8(static_cast<std::uint8_t>(Value >> (8 * i)));
  }

  std::vector<std::byte> Bytes_;
};

}  // namespace orv
