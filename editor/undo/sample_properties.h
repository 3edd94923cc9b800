// A sample's properties kept in memory by the undo history: names, titles, rate, loop, regions, tempo,
// key data, load options and flags exactly as they were, which no file format is asked to carry
// whole. User-interface thread, like the sample.
#pragma once

#include <memory>

#include "audio/sample/wav_sample.h"

namespace orv {

// Every part of a sample but its frames.
inline constexpr TWAVAssignParts saAllProperties =
    saNames | saTitles | saRate | saLoop | saRegions | saTempo | saKeyInfo | saLoadOptions | saFlags;

class TSampleProperties {
 public:
  // Keeps the parts of the sample (its frames too with saCopyData). False, and nothing kept, when
  // memory ran out.
  bool Capture(TWAVSample& Sample, TWAVAssignParts Parts);
  // The sample takes the kept parts and the store keeps what the sample had in those parts. False,
  // both as they were, when memory ran out.
  bool Swap(TWAVSample& Sample);
  // The sample takes the kept parts but its frames. Raises std::bad_alloc before changing anything
  // when the regions cannot be copied.
  void ApplyTo(TWAVSample& Sample) const;
  void Clear() { Copy_.reset(); }

  bool Empty() const { return !Copy_; }
  TWAVAssignParts Parts() const { return Parts_; }
  const TWAVSample* Copy() const { return Copy_.get(); }

 private:
  std::unique_ptr<TWAVSample> Copy_;
  TWAVAssignParts Parts_ = 0;
};

}  // namespace orv
