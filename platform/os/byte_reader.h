// A bounded cursor over bytes that came from outside (files, clipboard, streams). Every read checks
// the bytes left: a read past the end yields zeros, consumes nothing and marks the cursor failed, so a
// parser can read a whole header and test Failed() once. A value; any thread may use its own copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace orv {

class ByteReader {
 public:
  ByteReader() = default;
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t Size() const { return bytes_.size(); }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return bytes_.size() - position_; }
  bool Failed() const { return failed_; }

  std::uint8_t U8() { return static_cast<std::uint8_t>(Read(1, false)); }
  std::uint16_t U16LE() { return static_cast<std::uint16_t>(Read(2, false)); }
  std::uint16_t U16BE() { return static_cast<std::uint16_t>(Read(2, true)); }
  std::uint32_t U24LE() { return static_cast<std::uint32_t>(Read(3, false)); }
  std::uint32_t U24BE() { return static_cast<std::uint32_t>(Read(3, true)); }
  std::uint32_t U32LE() { return static_cast<std::uint32_t>(Read(4, false)); }
  std::uint32_t U32BE() { return static_cast<std::uint32_t>(Read(4, true)); }
  std::uint64_t U64LE() { return Read(8, false); }
  std::uint64_t U64BE() { return Read(8, true); }

  // The next count bytes, or an empty span (and the cursor failed) when fewer are left.
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    if (!Take(count)) return {};
    return bytes_.subspan(position_ - count, count);
  }
  // A cursor over the next count bytes, for a chunk whose own reads must stay inside it.
  ByteReader Sub(std::size_t count) { return ByteReader(Bytes(count)); }
  void Skip(std::size_t count) { Take(count); }
  // Moves to an absolute position; a position past the end fails and leaves the cursor where it was.
  void Seek(std::size_t position) {
    if (position > bytes_.size()) {
      failed_ = true;
      return;
    }
    position_ = position;
  }

 private:
  bool Take(std::size_t count) {
    if (count > Remaining()) {
      failed_ = true;
      return false;
    }
    position_ += count;
    return true;
  }

  std::uint64_t Read(std::size_t count, bool bigEndian) {
    if (!Take(count)) return 0;
    const std::uint8_t* p = bytes_.data() + position_ - count;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t index = bigEndian ? i : count - 1 - i;
      value = (value << 8) | p[index];
    }
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool failed_ = false;
};

}  // namespace orv
