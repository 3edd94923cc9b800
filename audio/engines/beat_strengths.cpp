// Onset strengths: per band, the relative rise of a held and slowly released envelope of its level
// over the envelope one frame before.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "audio/base/float_math.h"
#include "audio/dsp/kernels.h"
#include "audio/engines/beat_detector.h"

namespace orv {
namespace {

// The low band's sensitivity is scaled down a little against the high band's.
constexpr float LowSensitivityScale = 0.9f;

// Levels are never negative, so their bit patterns order like the values.
bool AbovePositive(float a, float b) {
  return std::bit_cast<std::int32_t>(a) > std::bit_cast<std::int32_t>(b);
}

struct TBandTuning {
  int Hold;      // frames for which a level holds the envelope up
  float Decay;   // per frame once the level falls
  float Weight;  // divides the floor
  float Sensitivity;
};

// Row := the onset strength of the band whose levels Level gives per frame. Queue is scratch room
// for Count frame numbers.
template <class L>
void BandOnsets(L level, int count, const TBandTuning& band, float floor, float gain, std::vector<float>& row,
                std::vector<int>& queue) {
  row.assign(count, 0.0f);
  queue.resize(count);
  // The frames of the last Hold whose level no later frame reaches, from the loudest: the first one
  // holds the largest level of the Hold frames before j.
  int head = 0;
  int tail = 0;
  float envelope = 0.0f;
  for (int j = 0; j < count; ++j) {
    while (head < tail && queue[head] < j - band.Hold) ++head;
    const float held = head < tail ? level(queue[head]) : 0.0f;
    const float v = level(j);
    const float x = MaxOfPositive(v, held);
    envelope = AbovePositive(x, envelope) ? x : envelope * band.Decay + x * (1.0f - band.Decay);
    row[j] = envelope;
    while (head < tail && !AbovePositive(level(queue[tail - 1]), v)) --tail;
    queue[tail++] = j;
  }
  const float least = floor / band.Weight;
  const float a = band.Sensitivity * gain;
  float reference = least;
  for (int j = 0; j < count; ++j) {
    const float y = row[j];
    row[j] = AbovePositive(reference, y) ? 0.0f : (y / reference - 1.0f) * a;
    reference = MaxOfPositive(least, y);
  }
}

}  // namespace

void TBeatDetector::BandStrengths(bool high) {
  const float hold = high ? HighHold : LowHold;
  const float release = high ? HighRelease : LowRelease;
  const TBandTuning band{
      .Hold = Round(AnalysisFramesPerMs * hold),
      .Decay = std::exp(-1.0f / (AnalysisFramesPerMs * ReleaseScale * release)),
      .Weight = high ? HighWeight : LowWeight,
      .Sensitivity = high ? HighSensitivity : LowSensitivityScale * LowSensitivity,
  };
  std::vector<float> row;
  std::vector<int> queue;
  if (high) {
    BandOnsets([this](int j) { return Bands[j].High; }, FrameCount, band, Floor, Sensitivity, row, queue);
  } else {
    BandOnsets([this](int j) { return Bands[j].Low; }, FrameCount, band, Floor, Sensitivity, row, queue);
  }
  for (int j = 0; j < FrameCount; ++j) Strength[j] = std::max(Strength[j], row[j]);
}

}  // namespace orv
