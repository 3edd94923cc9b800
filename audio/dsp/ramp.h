// The bounded gain ramp: plans one block of a gain that follows its target at no more than a given
// change per frame. Works on caller-owned values; any thread.
#pragma once

namespace orv {

// Plans one block of frames: start := lastTarget, step := the change per frame towards newValue,
// at most maxStep in magnitude, and lastTarget := the value the block ends on, which the caller
// keeps for the next block. A ramp that ends within TinyValue of 0 lands exactly on 0. A block of
// no frames plans no change.
void RampStep(float& step, float& lastTarget, float& start, float newValue, float maxStep, int frames);

}  // namespace orv
