// The cut point nearest a position: the zero-crossing search over a window of the sample.
#include <algorithm>
#include <cstdint>

#include "audio/base/float_math.h"
#include "audio/base/int_math.h"
#include "audio/dsp/zero_crossing.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

// Turns a frame position and search range into offsets around that position, lets the mono or
// stereo search pick one, and adds it back.
constexpr double DefaultWindowSeconds = 0.05;

}  // namespace

int TWAVSample::FindZeroCrossing(int pos, int from, int to) const {
  if (Length_ == 0 || !Data_) return pos;
  ClampFrame(pos);
  // A negative from selects the default window and overwrites to: at 44100 Hz, 2205 frames either
  // side.
  if (from < 0) {
    const int window = Max(Round(SampleRate_ * DefaultWindowSeconds), 0);
    from = Max(pos - window, 0);
    // Summed in 64 bits, since pos + window could overflow an int.
    to = static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(pos) + window, Length_ - 1));
  }
  // Keeps from <= pos <= to, so the offsets passed below span zero.
  from = Clamp(from, 0, pos);
  to = Clamp(to, pos, Length_ - 1);
  const bool isFloat = Format_ == sfFloat32;
  const std::byte* at = FramePtr(pos);
  const int offset = NumChans_ == 2 ? FindZeroCrossingStereo(at, from - pos, to - pos, isFloat)
                                    : FindZeroCrossingMono(at, from - pos, to - pos, isFloat);
  return pos + offset;
}

int TWAVSample::NearestZeroCrossing(int pos) const { return FindZeroCrossing(pos, -1, -1); }

}  // namespace orv
