// The stereo gain matrix: four gains between two input and two output channels, with the values a
// ramp reached or its per-frame steps. Owned by its user; the playback's matrix belongs to the audio
// thread.
#pragma once

#include <array>

namespace orv {

// In a target matrix: [0] left to left, [1] right to right, [2] and [3] the gains of [0] and [1]
// reached at the end of the last ramp, [4] right into left, [5] left into right, [6] and [7] the
// gains of [4] and [5] reached. In a ramp matrix the same slots hold the gains at the block's first
// frame ([0], [1], [4], [5]) and their change per frame ([2], [3], [6], [7]).
using TStereoMatrix = std::array<float, 8>;

}  // namespace orv
