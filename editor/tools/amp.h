// The amp tool's arithmetic: overall volume, pan, stereo separation and separate left and right
// volumes as one 2 x 2 gain matrix applied to a range of frames. Window-free; whoever owns the sample
// calls it (the user-interface thread, inside the playback lock).
#pragma once

#include "audio/dsp/stereo_matrix.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// Wheel units: 256 is unity volume, full right pan, full separation.
inline constexpr int AmpUnit = 256;

struct TAmpSettings {
  int Separation = 0;    // -256..256: wider .. as it is .. mono
  int Pan = 0;           // -256..256
  int Volume = AmpUnit;  // -512..512 on the volume curve
  int LeftVolume = AmpUnit;
  int RightVolume = AmpUnit;
  bool CircularPan = true;  // else the linear pan law
};

// The volume curve: v = Wheel / 256, gain = sign(v) x (3^|v| - 1) / 2. 256 is unity, 512 gives 4,
// 0 silence, negative values invert the polarity.
double VolumeWheelGain(int Wheel);

TStereoMatrix AmpMatrix(const TAmpSettings& Settings);

// Frames First..Last through the matrix. The sample becomes float, and stereo unless the matrix is a
// plain gain; when memory runs out it raises `EOutOfMemory` and is as it was.
void ApplyAmp(TWAVSample& Sample, int First, int Last, const TAmpSettings& Settings);

}  // namespace orv
