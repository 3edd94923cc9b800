// What the processes share: the range a process covers and typed access to its frames. Used by the
// process bodies of the sample only; user-interface thread, like every edit.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>

#include "audio/base/int_math.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// The frames of a process: First..Last cut to the data.
struct TProcessRange {
  int First = 0;
  int Last = -1;
  int Frames() const { return Last - First + 1; }
};

// The range cut to the data; false when nothing of it lies inside (a sample without data included).
inline bool CutProcessRange(const TWAVSample& sample, int first, int last, TProcessRange& range) {
  range.First = Max(first, 0);
  range.Last = Min(last, sample.Length() - 1);
  return range.First <= range.Last;
}

// The values of the range for writing, typed by the sample's format.
template <class T>
std::span<T> RangeValues(TWAVSample& sample, const TProcessRange& range) {
  const std::size_t chans = sample.NumChans();
  return sample.WritableValues<T>().subspan(static_cast<std::size_t>(range.First) * chans,
                                            static_cast<std::size_t>(range.Frames()) * chans);
}

// For the processes that work in float: the range cut to the data, the data made writable and
// converted to float. False, and nothing converted, when the range holds no frames.
inline bool BeginFloatProcess(TWAVSample& sample, int first, int last, TProcessRange& range) {
  if (!CutProcessRange(sample, first, last, range)) return false;
  sample.MakeWritable();
  sample.ConvertFormat(sample.NumChans(), sfFloat32, false, false);
  return true;
}

// Runs Body over the values in pieces whose counts fit the int counts of the block kernels.
template <class T, class F>
void ForEachPiece(std::span<T> values, F&& body) {
  constexpr std::size_t PieceValues = std::size_t{1} << 24;
  for (std::size_t done = 0; done < values.size(); done += PieceValues) {
    const std::span<T> piece = values.subspan(done, std::min(PieceValues, values.size() - done));
    body(piece.data(), static_cast<int>(piece.size()));
  }
}

}  // namespace orv
