// The edge declick: softens the start or the end of a range of float frames so that the audio does
// not begin or stop with a step. Runs on the calling thread on memory the caller owns; allocates
// nothing.
#pragma once

namespace orv {

// Buf points at the first frame of the range, or at its last frame when AtEnd; Frames is the range's
// length and Channels 1 or 2 (interleaved). Each channel is faded on its own from its first value
// that is not exactly 0, walking inward from the edge: over 1 ms at the start or 10 ms at the end,
// and at the end with WithDCFade also over 50 ms by subtracting the low-passed signal.
void DeclickEdge(float* buf, int rate, int frames, bool atEnd, bool withDCFade, int channels);

}  // namespace orv
