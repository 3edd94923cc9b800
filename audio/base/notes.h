// Note names: the twelve pitch classes and the name of a note number with its octave (60 is C5).
// Constants and pure functions: any thread may use them.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace orv {

inline constexpr std::array<std::string_view, 12> NoteNames = {"C",  "C#", "D",  "D#", "E",  "F",
                                                               "F#", "G",  "G#", "A",  "A#", "B"};

// The pitch class of N and its octave, which counts from C0 at 0: -1 is B-1.
std::string NoteName(int N);

}  // namespace orv
