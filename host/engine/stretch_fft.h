// The real transform the stretch engine works with: one length, packed spectra (Re0, Re1, Im1, ...,
// Re(N/2)), the inverse scaled by 1/N so that a round trip gives the input back. Our own transform
// is used directly, so the engine never binds an outside library. One object belongs to one engine.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sigprims/sigprims.h"

namespace orv::engine {

class TStretchFFT {
 public:
  explicit TStretchFFT(int order);
  TStretchFFT(const TStretchFFT&) = delete;
  TStretchFFT& operator=(const TStretchFFT&) = delete;
  ~TStretchFFT();

  int Size() const { return size_; }
  void Forward(const float* src, float* dst);
  void Inverse(const float* src, float* dst);

 private:
  int size_;
  FFTSpecR32* spec_ = nullptr;
  std::vector<std::uint8_t> work_;
};

}  // namespace orv::engine
