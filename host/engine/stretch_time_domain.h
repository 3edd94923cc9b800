// The time-domain method behind "Monophonic" and "Speech": grains a whole number of pitch periods
// long are cut from the input near where the even time line says and laid down one after the
// other; each grain's start is found where the input best continues the grain before it, so the
// waveform runs on in phase and the pitch stays. Where the input has no pitch the grains are short
// and fixed. One object belongs to one engine.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/engine/stretch_fifo.h"

namespace orv::engine {

struct TTimeDomainSettings {
  double MinHopSeconds = 0.010;  // a grain's hop is the first whole number of periods beyond this
  double UnvoicedHopSeconds = 0.010;
  double Voicing = 0.2;  // the largest normalised difference still counted as a pitch
  double LowestHz = 55, HighestHz = 1000;
};

class TPitchSyncStretcher {
 public:
  void Configure(int channels, double sampleRate, const TTimeDomainSettings& settings);
  void SetRatio(double ratio);
  void Reset();
  std::int64_t InputFor(std::int64_t outputEnd) const;
  void Push(const float* const* src, int frames, TPlanarFifo& out);

 private:
  bool NextGrain(TPlanarFifo& out);
  double Period(std::int64_t centre);
  double BestStart(double natural, std::int64_t wanted, int radius, int length);
  int Reach() const { return maxHop_ + maxRadius_ + yinReach_ + 2; }

  int channels_ = 1;
  double sampleRate_ = 44100;
  TTimeDomainSettings settings_;
  double ratio_ = 1;
  int decimation_ = 4;
  int minLag_ = 1, maxLag_ = 1, yinWindow_ = 1, yinReach_ = 0;
  int minHop_ = 1, unvoicedHop_ = 1, maxHop_ = 1, maxRadius_ = 1;

  TPlanarFifo in_, mono_, decimated_;
  TPlanarFifo acc_, weight_;  // output position p at stream position p + maxHop_
  std::vector<float> difference_, target_, candidate_, window_, grain_;
  std::int64_t mark_ = 0;     // output position of the next grain's centre
  double previousStart_ = 0;  // input centre of the last grain
  std::int64_t previousMark_ = 0;
  int hop_ = 0;
  bool first_ = true;
  double decimatedSum_ = 0;
  int decimatedCount_ = 0;
};

}  // namespace orv::engine
