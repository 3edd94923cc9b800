/*
 * Turns pan, volume and separation into four target gains, then moves the gains in use towards
 * them block by block. The pan law gives the direct gains and the cross gains are split off from
 * those. The reached slots of the target matrix carry the ramp's position from one block to the
 * next, so the setters write only the other four.
 */
#include "audio/dsp/stereo_matrix.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "audio/dsp/constants.h"
#include "audio/dsp/levels.h"
#include "audio/dsp/mix_rate.h"
#include "audio/dsp/ramp.h"
#include "platform/sigprims/sigprims.h"

namespace orv {

namespace {

enum : std::size_t { LeftToLeft = 0, RightToRight = 1, RightToLeft = 4, LeftToRight = 5 };
// Each gain's reached value (in a target) or step (in a ramp) sits two slots after it.
constexpr std::size_t ReachedOffset = 2;
constexpr std::array<std::size_t, 4> Gains{LeftToLeft, RightToRight, RightToLeft, LeftToRight};

// (5^sep - 1) / 4 runs from 0 to 1 over sep 0..1.
constexpr float SeparationBase = 5;
// Half is the point where a fraction of 1 gives mono: direct and cross gain are then equal, each
// half of the panned gain.
constexpr float CrossShare = 0.5f;

bool IsPositiveZero(float x) { return std::bit_cast<std::uint32_t>(x) == 0; }

// The direct gains of a pan and the cross-feed fractions into the left (fl) and right (fr) outputs.
void SetPanned(TStereoMatrix& m, bool linear, float pan, float vol, float& fl, float& fr) {
  if (linear) {
    PanLinear(m[LeftToLeft], m[RightToRight], pan, vol);
  } else {
    PanEqualPower(m[LeftToLeft], m[RightToRight], pan, vol * Sqrt2);
  }
  fl = 0;
  fr = 0;
  // The fraction is what the other side lost. Linear pan 0.5 at vol 1 leaves left at 0.5, so fr is
  // 0.5; SetCrossFeed halves it to 0.25 and makes left into right 0.25 and right to right 0.75.
  if (pan > 0) fr = 1 - m[LeftToLeft] / vol;
  if (pan < 0) fl = 1 - m[RightToRight] / vol;
}

void SetCrossFeed(TStereoMatrix& m, float fl, float fr) {
  fl *= CrossShare;
  // The cross gain must be taken before the next line scales down the direct gain it derives from.
  m[RightToLeft] = m[LeftToLeft] * fl;
  m[LeftToLeft] *= 1 - fl;
  fr *= CrossShare;
  m[LeftToRight] = m[RightToRight] * fr;
  m[RightToRight] *= 1 - fr;
}

void SetUniform(TStereoMatrix& m, float direct) {
  m[LeftToLeft] = direct;
  m[RightToRight] = direct;
  m[RightToLeft] = 0;
  m[LeftToRight] = 0;
}

}  // namespace

void SetStereoMatrix(TStereoMatrix& m, bool linear, float pan, float vol) {
  if (IsPositiveZero(pan)) {
    SetUniform(m, vol);
    return;
  }
  // SetPanned divides by vol, so silence has to be settled before it is called.
  if (vol == 0) {
    SetUniform(m, 0);
    return;
  }
  float fl = 0;
  float fr = 0;
  SetPanned(m, linear, pan, vol, fl, fr);
  SetCrossFeed(m, fl, fr);
}

void SetStereoMatrixSep(TStereoMatrix& m, bool linear, float pan, float vol, float sep) {
  if (IsPositiveZero(pan) && IsPositiveZero(sep)) {
    SetUniform(m, vol);
    return;
  }
  if (vol == 0) {
    SetUniform(m, 0);
    return;
  }
  float fl = 0;
  float fr = 0;
  SetPanned(m, linear, pan, vol, fl, fr);
  if (sep != 0) {
    // Positive values follow the exponential curve, so sep 0.5 gives about 0.31; negative ones are
    // used as they are. At -1 with pan 0 the cross gains become -0.5 and the direct gains 1.5
    // times the volume.
    const float s = sep > 0 ? (std::pow(SeparationBase, sep) - 1) / (SeparationBase - 1) : sep;
    // Only the upper end is limited: a negative fraction widens the image.
    fl = std::min(fl + s, 1.0f);
    fr = std::min(fr + s, 1.0f);
  }
  SetCrossFeed(m, fl, fr);
}

void ScaleStereoMatrix(TStereoMatrix& m, float leftGain, float rightGain) {
  m[LeftToLeft] *= leftGain;
  m[RightToLeft] *= leftGain;
  m[RightToRight] *= rightGain;
  m[LeftToRight] *= rightGain;
}

void SyncStereoMatrix(TStereoMatrix& m) {
  for (const std::size_t gain : Gains) m[gain + ReachedOffset] = m[gain];
}

void RampStereoMatrix(TStereoMatrix& target, TStereoMatrix& ramp, int frames) {
  // One read serves all four gains, so a rate change during the call cannot give them different
  // limits.
  const float limit = RampStepLimit;
  for (const std::size_t gain : Gains) {
    RampStep(ramp[gain + ReachedOffset], target[gain + ReachedOffset], ramp[gain], target[gain], limit,
             frames);
  }
}

bool IsPlainStereoMatrix(const TStereoMatrix& m) {
  // The check from slot 2 on covers the steps too, so for a ramp matrix true means one equal gain
  // that holds for the whole block.
  return m[LeftToLeft] == m[RightToRight] &&
         std::all_of(m.begin() + ReachedOffset, m.end(), [](float x) { return x == 0; });
}

void ClearStereoMatrix(TStereoMatrix& m) {
  SigPrimsProcs.ippsZero_8u(reinterpret_cast<std::uint8_t*>(m.data()), static_cast<int>(sizeof(m)));
}

}  // namespace orv
