// The toy container that the stand-in decoder reads and the tests write: a header of five 32-bit
// values after the magic, then four values a slice. Test use only.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace orv::test {

inline constexpr char ToyMagic[4] = {'T', 'O', 'Y', 'R'};

enum TToySlice : std::int32_t {
  toyRenders = 0,
  toyInfoFails = 1,
  toyRenderFails = 2,
};

struct TToyHeader {
  std::int32_t Channels;
  std::int32_t SampleRate;
  std::int32_t SliceCount;  // as reported; the slices written may be fewer
  std::int32_t PPQLength;
  std::int32_t HasCreator;
};

struct TToySliceRecord {
  std::int32_t PPQPos;
  std::int32_t Length;  // as reported
  std::int32_t Behaviour;
  float Level;  // left renders +Level, right -Level
};

inline std::vector<char> ToyFile(const TToyHeader& header, const std::vector<TToySliceRecord>& slices) {
  std::vector<char> bytes(ToyMagic, ToyMagic + 4);
  const auto append = [&](const void* p, std::size_t n) {
    const char* c = static_cast<const char*>(p);
    bytes.insert(bytes.end(), c, c + n);
  };
  append(&header, sizeof(header));
  for (const TToySliceRecord& slice : slices) append(&slice, sizeof(slice));
  return bytes;
}

}  // namespace orv::test
