// Attacks and the time map that keeps them sharp. The detector finds attacks in the input as it
// arrives; the map says which input position each output position of the stretch reads. Around an
// attack the map runs at the input's own speed, so every frame that holds the attack shows it at
// one place, at the attack's stretched time; between attacks it runs faster or slower to keep the
// whole aligned. One object belongs to one engine.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "host/engine/stretch_fft.h"
#include "host/engine/stretch_fifo.h"

namespace orv::engine {

class TOnsetDetector {
 public:
  // Threshold: the share of the spectrum that must rise at once for an attack.
  void Configure(int channels, double sampleRate, double threshold);
  void Reset();
  // Input frames beyond an input position that the detector must have seen before it has decided
  // every attack before that position.
  int Delay() const { return size_ + hop_; }
  // Every attack before this input position has been reported.
  std::int64_t DecidedUpTo() const;

  // Takes Frames input frames and appends the input positions of the attacks they complete.
  void Push(const float* const* src, int frames, std::vector<std::int64_t>& onsets);

 private:
  void Analyse(std::int64_t centre, std::vector<std::int64_t>& onsets);
  std::int64_t Locate(std::int64_t centre) const;

  int channels_ = 1;
  int size_ = 512, hop_ = 128;
  double threshold_ = 0.4;
  int lowBin_ = 1;
  int minGap_ = 1;
  std::unique_ptr<TStretchFFT> fft_;
  std::vector<float> window_, frame_, spectrum_, previous_;
  TPlanarFifo mono_;
  std::int64_t next_ = 0;  // centre of the next frame to analyse
  double lastRise_ = 0, beforeRise_ = 0;
  std::int64_t lastOnset_ = INT64_MIN / 2;
};

class TTimeMap {
 public:
  // Ratio: output length / input length. HalfWidth: the largest half width of an attack's span.
  void Reset(double ratio, int halfWidth, int recovery, int minHalfWidth);
  // The input position that output position S reads; S never goes back.
  double InputAt(double s);
  // Adds an attack at input position T; attacks come in order.
  void AddOnset(std::int64_t t);
  // True inside an attack's span, where frames take the input's phases as they are.
  bool Keeps(std::int64_t inputPosition);
  // How far, in input frames, the map can read ahead of Output / Ratio.
  double MaxLead() const;

 private:
  struct TAnchor {
    double Out, In;
  };
  double ratio_ = 1;
  int halfWidth_ = 0, recovery_ = 1, minHalfWidth_ = 1;
  std::deque<TAnchor> anchors_;
  struct TSpan {
    std::int64_t First, Last;
  };
  std::deque<TSpan> spans_;
  bool queried_ = false;
  TAnchor frontier_{0, 0};
};

}  // namespace orv::engine
