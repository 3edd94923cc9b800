// Changes the pitch of a stream by reading it at a constant speed through a windowed-sinc kernel:
// output frame m is the input at position m x Speed, so the first output frame is the first input
// frame and nothing is delayed. Above speed 1 the kernel's band narrows, so nothing folds back.
// One object belongs to one engine.
#pragma once

#include <cstdint>
#include <vector>

#include "host/engine/stretch_fifo.h"

namespace orv::engine {

class TPitchResampler {
 public:
  void Configure(int channels, double speed);
  void Reset();
  double Speed() const { return speed_; }
  // Input frames (counted from the reset) that suffice for output frames 0 .. OutputEnd - 1.
  std::int64_t InputFor(std::int64_t outputEnd) const;

  // Takes Frames input frames from the planes at Src and appends every output frame they complete
  // to Out.
  void Push(const float* const* src, int frames, TPlanarFifo& out);

 private:
  int channels_ = 1;
  double speed_ = 1.0;
  int halfTaps_ = 0;
  std::vector<float> table_;
  TPlanarFifo in_;
  std::int64_t next_ = 0;  // the next output frame
  std::vector<float> weights_;
};

}  // namespace orv::engine
