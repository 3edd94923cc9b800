// The noise gate: quiet stretches between loud parts are faded out and back in, and on request their
// silent cores are cut out (trimming the sides only, or slicing the sample up at each cut).
#include <algorithm>
#include <cmath>
#include <vector>

#include "audio/base/float_math.h"
#include "audio/dsp/constants.h"
#include "audio/sample/process_range.h"
#include "audio/sample/wav_sample.h"

namespace orv {
namespace {

constexpr double DefaultMinSeconds = 0.03;
constexpr double GateFadeSeconds = 0.005;
// A gated frame below this is silent; rising back through CutEndLevel ends a cut.
constexpr float CutSilence = TinyValue;
constexpr float CutEndLevel = 0.01f;

struct TCut {
  int First;
  int Last;
};

struct TGate {
  float* Values;
  int Chans;
  int Length;  // the sample's frame count: a stretch that reaches it never fades back in
  int Fade;
  bool MarkCuts;

  float Peak(int frame) const {
    float p = 0.0f;
    for (int c = 0; c < Chans; ++c)
      p = std::max(p, std::fabs(Values[static_cast<std::size_t>(frame) * Chans + c]));
    return p;
  }

  // Gates frames S..I - 1, the quiet stretch before the loud frame I; adds its silent core to Cuts.
  void Treat(int s, int i, std::vector<TCut>& cuts) const {
    const double step = 1.0 / Fade;
    double gain = s == 0 ? 0.0 : 1.0;
    double dir = -step;
    int turn = i - 1 - Fade;
    if (turn < Fade + s) turn = std::max((i + s - 1) / 2, s);
    if (i == Length) turn = -1;
    enum { NoCut, Open, Closed } cut = NoCut;
    TCut core{0, 0};
    for (int k = s; k < i; ++k) {
      gain = std::clamp(gain + dir, 0.0, 1.0);
      const bool falling = dir < 0;
      float* frame = Values + static_cast<std::size_t>(k) * Chans;
      for (int c = 0; c < Chans; ++c) frame[c] = static_cast<float>(frame[c] * gain);
      if (k == turn) dir = step;
      if (!MarkCuts || cut == Closed) continue;
      const float p = Peak(k);
      if (cut == NoCut) {
        if (p < CutSilence) {
          core = {k, i - 1};
          cut = Open;
        }
      } else if (falling) {
        if (p >= CutSilence) core.First = k + 1;
      } else if (p >= CutEndLevel) {
        core.Last = k - 1;
        cut = Closed;
      }
    }
    if (cut != NoCut) cuts.push_back(core);
  }
};

}  // namespace

int TWAVSample::GateNoise(int first, int last, float threshold, int minLength, bool sliceUp, bool sidesOnly) {
  TProcessRange range;
  if (!BeginFloatProcess(*this, first, last, range)) return last;
  int result = range.Last;
  if (sliceUp) DeleteRegionsInRange(range.First, range.Last, rkRegions);
  if (minLength < 0) minLength = std::max(Round(SampleRate_ * DefaultMinSeconds), 1);
  const TGate gate{reinterpret_cast<float*>(WritableData()), NumChans_, Length_,
                   std::max(Round(SampleRate_ * GateFadeSeconds), 1), sliceUp || sidesOnly};

  std::vector<TCut> cuts;
  int s = range.First;
  for (int i = range.First; i <= range.Last + 1; ++i) {
    const bool loud = i == range.Last + 1 || gate.Peak(i) > threshold;
    if (!loud) continue;
    const bool side = s == range.First || i - 1 == range.Last;
    // A stretch at the very start of the sample has no minimum length.
    const bool longEnough = s == 0 || i - s > minLength;
    if (i > s && (!sidesOnly || side) && longEnough) gate.Treat(s, i, cuts);
    s = i + 1;
  }

  for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
    if (cut->Last <= cut->First) continue;
    // The marker goes on the frame after the cut, which the removal then moves onto the cut.
    if (sliceUp && cut->Last + 1 <= range.Last) AddRegion({}, cut->Last + 1, MarkerEnd);
    DeleteRange(cut->First, cut->Last, false);
    result -= cut->Last - cut->First + 1;
  }
  Changed();
  return result;
}

}  // namespace orv
