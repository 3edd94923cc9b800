// The commit steps the tools share: a tool that writes its result in several steps works on a full
// copy of the sample and moves the copy in only once every step has succeeded, so that memory running
// out half-way leaves the sample as it was; a filter's result is mixed in only when there is one.
// User-interface thread only.
#pragma once

#include <utility>

#include "audio/engines/fft_filter.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// Every part of a sample: data, names, rate, loop, regions, tempo, key data, options and flags.
inline constexpr TWAVAssignParts saEverything = 0x01FF;

// Runs Edit on a copy of Sample and adopts the copy when Edit returns true; what Edit throws, or a
// false result, leaves Sample untouched. What Edit throws passes on.
template <class TEdit>
bool EditOnCopy(TWAVSample& Sample, TEdit&& Edit) {
  TWAVSample work;
  work.Assign(Sample, saEverything | saCopyData);
  if (!std::forward<TEdit>(Edit)(work)) return false;
  Sample.Assign(work, saEverything | saMoveData);
  return true;
}

// Filters frames First..Last of the filter's target and mixes the result in, as `Mix` leaves First and
// Last. The filter gives up without output only when memory runs out: that is raised, not mixed in.
inline void FilterAndMix(TFFTFilter& Filter, int& First, int& Last) {
  Filter.Filter(First, Last);
  if (Filter.Output.Length() == 0) throw EOutOfMemory();
  Filter.Mix(First, Last);
}

}  // namespace orv
