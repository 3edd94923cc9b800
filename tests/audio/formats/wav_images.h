// RIFF WAVE images assembled chunk by chunk, for the tests of the reader and writer.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "platform/os/stream.h"

namespace orv::wavtest {

using Bytes = std::vector<std::uint8_t>;

// Body holds the content alone: ChunkBytes adds the size field and the padding.
struct Chunk {
  std::string Id;  // four characters
  Bytes Body;
};

// Appends the low count bytes of value, lowest first: Put(out, 0x1234, 2) adds 0x34, then 0x12.
inline void Put(Bytes& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void Put16(Bytes& out, std::uint32_t value) { Put(out, value, 2); }
inline void Put32(Bytes& out, std::uint32_t value) { Put(out, value, 4); }
inline void PutF(Bytes& out, float value) {
  std::uint32_t bits;
  // Copies the bit pattern; a cast would convert the number instead.
  std::memcpy(&bits, &value, 4);
  Put32(out, bits);
}
inline void PutId(Bytes& out, const std::string& id) { out.insert(out.end(), id.begin(), id.end()); }
inline void PutText(Bytes& out, const std::string& text) {
  PutId(out, text);
  out.push_back(0);
}

inline Bytes ChunkBytes(const Chunk& chunk) {
  Bytes out;
  PutId(out, chunk.Id);
  Put32(out, static_cast<std::uint32_t>(chunk.Body.size()));
  out.insert(out.end(), chunk.Body.begin(), chunk.Body.end());
  // RIFF chunks start at even offsets. The pad byte is not counted in the size field: a body of 3
  // bytes has size 3 but takes 12 bytes with its header.
  if (chunk.Body.size() & 1) out.push_back(0);
  return out;
}

// Gives only the body of a list, the type followed by its members; the caller still wraps it in a
// chunk with the id "LIST".
inline Bytes List(const std::string& type, std::initializer_list<Chunk> members) {
  Bytes body;
  PutId(body, type);
  for (const Chunk& member : members) {
    const Bytes bytes = ChunkBytes(member);
    body.insert(body.end(), bytes.begin(), bytes.end());
  }
  return body;
}

inline Bytes Riff(const std::vector<Chunk>& chunks) {
  Bytes out;
  PutId(out, "RIFF");
  // A placeholder, overwritten below once the length is known.
  Put32(out, 0);
  PutId(out, "WAVE");
  for (const Chunk& chunk : chunks) {
    const Bytes bytes = ChunkBytes(chunk);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  // The size leaves out the "RIFF" id and the size field itself, 8 bytes together.
  const std::uint32_t size = static_cast<std::uint32_t>(out.size() - 8);
  std::memcpy(out.data() + 4, &size, 4);
  return out;
}

inline Bytes Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
  Bytes body;
  // Bytes per frame: 2 channels of 16 bits give 4, and at 44100 Hz a byte rate of 176400.
  const std::uint16_t align = static_cast<std::uint16_t>(channels * bits / 8);
  Put16(body, tag);
  Put16(body, channels);
  Put32(body, rate);
  Put32(body, rate * align);
  Put16(body, align);
  Put16(body, bits);
  return body;
}

template <class T>
Bytes Frames(const std::vector<T>& values) {
  Bytes out(values.size() * sizeof(T));
  // An empty vector may have a null data pointer, which memcpy must not be given even for zero
  // bytes.
  if (!out.empty()) std::memcpy(out.data(), values.data(), out.size());
  return out;
}

inline Bytes Le(std::initializer_list<std::int32_t> values) {
  Bytes out;
  // The cast keeps the two's complement bits, so -1 is stored as four 0xFF bytes.
  for (const std::int32_t v : values) Put32(out, static_cast<std::uint32_t>(v));
  return out;
}

// The body shared by "labl" and "note" members: the cue identifier, then zero-terminated text.
inline Bytes Label(std::int32_t cueId, const std::string& text) {
  Bytes out = Le({cueId});
  PutText(out, text);
  return out;
}

inline Bytes StreamBytes(const TMemoryStream& stream) {
  const auto bytes = stream.Bytes();
  return Bytes(reinterpret_cast<const std::uint8_t*>(bytes.data()),
               reinterpret_cast<const std::uint8_t*>(bytes.data()) + bytes.size());
}

// Sixteen 16-bit stereo frames counting up, as a reference body.
inline std::vector<std::int16_t> Ramp16(int frames) {
  // Values are interleaved: frame k holds values 2k and 2k + 1, so left and right differ and
  // swapped channels would show. The first frame is -700, -603.
  std::vector<std::int16_t> values;
  values.reserve(static_cast<std::size_t>(frames) * 2);
  for (int i = 0; i < frames * 2; ++i) values.push_back(static_cast<std::int16_t>(i * 97 - 700));
  return values;
}

}  // namespace orv::wavtest
