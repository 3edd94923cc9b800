// The commit step the tools share: a tool that writes its result in several steps works on a full copy
// of the sample and moves the copy in only once every step has succeeded, so that memory running out
// half-way leaves the sample as it was. User-interface thread only.
#pragma once

#include <type_traits>
#include <utility>

#include "audio/sample/wav_sample.h"

namespace orv {

// Every part of a sample: data, names, rate, loop, regions, tempo, key data, options and flags.
inline constexpr TWAVAssignParts saEverything = 0x01FF;

// Runs Edit on a copy of Sample and adopts the copy when Edit returns; what Edit throws leaves
// Sample untouched and passes on. Edit's result is returned.
template <class TEdit>
auto EditOnCopy(TWAVSample& Sample, TEdit&& Edit) {
  TWAVSample work;
  work.Assign(Sample, saEverything | saCopyData);
  if constexpr (std::is_void_v<decltype(Edit(work))>) {
    std::forward<TEdit>(Edit)(work);
    Sample.Assign(work, saEverything | saMoveData);
  } else {
    auto result = std::forward<TEdit>(Edit)(work);
    Sample.Assign(work, saEverything | saMoveData);
    return result;
  }
}

}  // namespace orv
