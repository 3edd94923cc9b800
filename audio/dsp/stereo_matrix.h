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

// Sets the target gains [0], [1], [4], [5] of a pan (-1 left to 1 right) and a volume; the share that
// one side's direct gain gives up reaches the other output through the cross gain, halved. The
// reached values are left alone.
void SetStereoMatrix(TStereoMatrix& m, bool linear, float pan, float vol);
// The same with a separation from -1 (wider than the input) through 0 (as it is) to 1 (mono).
void SetStereoMatrixSep(TStereoMatrix& m, bool linear, float pan, float vol, float sep);

// Scales the gains into the left output ([0], [4]) and into the right output ([1], [5]).
void ScaleStereoMatrix(TStereoMatrix& m, float leftGain, float rightGain);

// Makes the next ramp start at the target (when playback restarts).
void SyncStereoMatrix(TStereoMatrix& m);

// Plans one block of frames: ramp gets the start gains and per-frame steps that move from the values
// reached before towards the target by at most RampStepLimit a frame; the target's reached values
// become where this block ends.
void RampStereoMatrix(TStereoMatrix& target, TStereoMatrix& ramp, int frames);

// True for a plain gain: [0] = [1] and everything else 0.
bool IsPlainStereoMatrix(const TStereoMatrix& m);

void ClearStereoMatrix(TStereoMatrix& m);

}  // namespace orv
