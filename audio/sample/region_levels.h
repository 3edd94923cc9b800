// Levelling regions against each other: every region and marker is measured, given the gain that
// brings it to the loudest one, and multiplied by it, with a short ramp at each region's end into the
// gain of the region that follows, so that adjoining regions join without a jump. User-interface
// thread, like every edit.
#pragma once

#include <span>
#include <vector>

#include "audio/sample/wav_sample.h"

namespace orv {

// The gain of every region and marker (in the order of `Regions`). Each is measured from its start to
// Tail frames before its end (`RegionEnd`), so that a decay into the next region does not count; its
// gain is the smaller of what brings its peak to the largest peak and its RMS to the largest RMS. A
// silent region gets 0.
std::vector<float> RegionLevelGains(const TWAVSample& sample, int tail);

// Multiplies every region of more than one frame by its gain, which over its last Tail frames runs
// into the gain of the region that starts right after it (the first region's after the sample's last
// frame; its own gain when none does). Makes the sample 32-bit float first. Gains holds one value per
// region; frames outside every region stay as they are.
void ApplyRegionGains(TWAVSample& sample, std::span<const float> gains, int tail);

}  // namespace orv
