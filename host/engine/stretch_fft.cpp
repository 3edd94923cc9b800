/*
 * Holds one signal-primitives transform spec and its scratch buffer, made once in the constructor
 * and shared by the forward and inverse calls.
 */
#include "host/engine/stretch_fft.h"

#include <new>

namespace orv::engine {

TStretchFFT::TStretchFFT(int order) : size_(1 << order) {
  if (sigprims::ippsFFTInitAlloc_R_32f(&spec_, order, FFTDivInvByN, SigHintFast) < 0 || !spec_)
    throw std::bad_alloc();
  int bytes = 0;
  sigprims::ippsFFTGetBufSize_R_32f(spec_, &bytes);
  // The 64 spare bytes keep the buffer non-empty even when the reported size is zero.
  work_.resize(static_cast<std::size_t>(bytes > 0 ? bytes : 0) + 64);
}

TStretchFFT::~TStretchFFT() {
  if (spec_) sigprims::ippsFFTFree_R_32f(spec_);
}

void TStretchFFT::Forward(const float* src, float* dst) {
  sigprims::ippsFFTFwd_RToPack_32f(src, dst, spec_, work_.data());
}

void TStretchFFT::Inverse(const float* src, float* dst) {
  sigprims::ippsFFTInv_PackToR_32f(src, dst, spec_, work_.data());
}

}  // namespace orv::engine
