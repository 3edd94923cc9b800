#include "editor/undo/sample_properties.h"

#include <new>

namespace orv {

bool TSampleProperties::Capture(TWAVSample& Sample, TWAVAssignParts Parts) {
  try {
    auto copy = std::make_unique<TWAVSample>();
    copy->Assign(Sample, Parts);
    Copy_ = std::move(copy);
    Parts_ = Parts;
    return true;
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
}

void TSampleProperties::ApplyTo(TWAVSample& Sample) const {
  if (Copy_) Sample.Assign(*Copy_, Parts_ & ~(saCopyData | saMoveData));
}

bool TSampleProperties::Swap(TWAVSample& Sample) {
  if (!Copy_) return false;
  // The sample's parts are taken before any is replaced, and frames are handed over rather than
  // copied, so only the copy of its regions and texts can run out of memory, before anything moved.
  const TWAVAssignParts kept = Parts_ & ~(saCopyData | saMoveData);
  const TWAVAssignParts frames = (Parts_ & (saCopyData | saMoveData)) ? saMoveData : 0;
  try {
    auto before = std::make_unique<TWAVSample>();
    before->Assign(Sample, kept);
    Sample.Assign(*Copy_, kept);
    if (frames) {
      before->Assign(Sample, frames);
      Sample.Assign(*Copy_, frames);
    }
    Copy_ = std::move(before);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace orv
