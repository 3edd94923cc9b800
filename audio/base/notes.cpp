#include "audio/base/notes.h"

#include <cstdint>

namespace orv {

std::string NoteName(int N) {
  // Floor division, in 64 bits, so that every N has a pitch class and an octave.
  constexpr std::int64_t Octave = 12;
  const std::int64_t n = N;
  const std::int64_t octave = n >= 0 ? n / Octave : -((-n + Octave - 1) / Octave);
  const std::int64_t pitch = n - octave * Octave;
  return std::string(NoteNames[static_cast<std::size_t>(pitch)]) + std::to_string(octave);
}

}  // namespace orv
