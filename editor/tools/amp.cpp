/*
 * Maps the three volume wheels through one curve, builds a matrix from pan, separation and the
 * overall volume, then scales that matrix by the left and right gains before the frames go through
 * it.
 */
#include "editor/tools/amp.h"

#include <cmath>
#include <cstdlib>

namespace orv {

double VolumeWheelGain(int Wheel) {
  const double v = static_cast<double>(Wheel) / AmpUnit;
  // Unity stays exact: 3^1 would round.
  const double magnitude = std::abs(Wheel) == AmpUnit ? 1.0 : (std::pow(3.0, std::abs(v)) - 1.0) / 2.0;
  // The curve works on |v| and the sign returns here: wheel 128 gives (3^0.5 - 1) / 2 = 0.366,
  // wheel -128 gives -0.366.
  return v < 0 ? -magnitude : magnitude;
}

TStereoMatrix AmpMatrix(const TAmpSettings& Settings) {
  TStereoMatrix m;
  ClearStereoMatrix(m);
  SetStereoMatrixSep(m, !Settings.CircularPan, static_cast<float>(Settings.Pan) / AmpUnit,
                     static_cast<float>(VolumeWheelGain(Settings.Volume)),
                     static_cast<float>(Settings.Separation) / AmpUnit);
  ScaleStereoMatrix(m, static_cast<float>(VolumeWheelGain(Settings.LeftVolume)),
                    static_cast<float>(VolumeWheelGain(Settings.RightVolume)));
  return m;
}

void ApplyAmp(TWAVSample& Sample, int First, int Last, const TAmpSettings& Settings) {
  Sample.ApplyMatrix(First, Last, AmpMatrix(Settings));
}

}  // namespace orv
