// The search for a good cut point near a position: the frame nearest to it where the waveform crosses
// zero, in both channels if possible. Runs on the calling thread over sample memory that the caller
// owns; allocates nothing.
#pragma once

namespace orv {

// Data points at the start frame of interleaved 16-bit (value x 2^-15) or float frames; Back (0 or
// less) and Fwd (0 or more) are the offsets of the farthest frames allowed before and after it.
// Returns the offset from the start frame of the best cut point: the nearest frame, on the start's
// side, of a crossing of both channels; else of one channel; else the quietest frame walked.
int FindZeroCrossingStereo(const void* data, int back, int fwd, bool isFloat);
// The same for mono frames.
int FindZeroCrossingMono(const void* data, int back, int fwd, bool isFloat);

}  // namespace orv
