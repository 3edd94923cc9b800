/*
 * Moves audio between interleaved sample frames and per-channel transform blocks. ReadChannels
 * fills the blocks, zero-padded; the caller may silence parts with ZeroInputs and transforms them
 * in place, then WriteValid interleaves the usable part into the output.
 */
#include "audio/engines/fft_filter_blocks.h"

#include <algorithm>
#include <cstring>

#include "platform/sigprims/sigprims.h"

namespace orv {

TFilterBlocks::TFilterBlocks(int n, int spectra, int inputs) : work_(FFTSingle, static_cast<std::size_t>(n)) {
  ok_ = static_cast<bool>(work_);
  // The first failed allocation ends the loop and leaves the pointer lists incomplete, so the
  // object must be tested before a block is used.
  for (int i = 0; i < spectra + inputs && ok_; ++i) {
    TFFTBuffer& buffer = buffers_.emplace_back(FFTSingle, static_cast<std::size_t>(n));
    ok_ = static_cast<bool>(buffer);
    if (ok_) (i < spectra ? spectraPtrs_ : inputPtrs_).push_back(buffer.Singles().data());
  }
}

void TFilterBlocks::ZeroInputs(int from, int count) const noexcept {
  // A negative count would become a huge size in the cast below.
  if (count <= 0) return;
  for (float* input : inputPtrs_)
    std::memset(input + from, 0, static_cast<std::size_t>(count) * sizeof(float));
}

// Convolve passes the impulse length less one as from, since circular convolution wraps into the
// values before it.
void TFilterBlocks::WriteValid(TWAVSample& dest, int at, int from, int count) const {
  float* frames = dest.WritableValues<float>().data() + static_cast<std::ptrdiff_t>(at) * dest.NumChans();
  if (dest.NumChans() == 1) {
    std::memcpy(frames, inputPtrs_[0] + from, static_cast<std::size_t>(count) * sizeof(float));
  } else {
    const float* planes[2] = {inputPtrs_[0] + from, inputPtrs_[1] + from};
    SigPrimsProcs.ippsInterleave_32f(planes, 2, count, frames);
  }
}

void ReadChannels(const TWAVSample& source, std::int64_t first, std::span<float* const> blocks, int n) {
  const int chans = source.NumChans();
  const std::int64_t from = std::max<std::int64_t>(first, 0);
  const std::int64_t to = std::min<std::int64_t>(first + n, source.Length());
  // With first -100, n 512 and 300 source frames, head is 100, count 300 and tail 112; a block
  // wholly before the data is all head.
  const int head = static_cast<int>(std::min<std::int64_t>(from - first, n));
  const int count = static_cast<int>(std::max<std::int64_t>(to - from, 0));
  const int tail = n - head - count;
  for (int c = 0; c < chans; ++c) {
    std::memset(blocks[c], 0, static_cast<std::size_t>(head) * sizeof(float));
    std::memset(blocks[c] + head + count, 0, static_cast<std::size_t>(tail) * sizeof(float));
  }
  // For a block past the data, from can exceed the length, so no pointer is formed from it.
  if (count == 0) return;
  const float* values = source.Values<float>().data() + from * chans;
  if (chans == 1) {
    std::memcpy(blocks[0] + head, values, static_cast<std::size_t>(count) * sizeof(float));
  } else {
    float* planes[2] = {blocks[0] + head, blocks[1] + head};
    SigPrimsProcs.ippsDeinterleave_32f(values, 2, count, planes);
  }
}

}  // namespace orv
