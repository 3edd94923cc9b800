// The working blocks of one filtering or scanning call: the impulse spectra, one input block per
// target channel and a work block, each one transform long and aligned for the transforms, and the
// reads and writes between them and the interleaved frames of a sample. Owned by one call.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/dsp/fft.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// The most values a float sample's data can hold here: counts of values stay within int.
inline constexpr std::int64_t MaxFilterValues = 2147483647;

class TFilterBlocks {
 public:
  // Blocks of N singles: Spectra spectra, Inputs inputs and one work block. Empty (false) when the
  // memory is not there.
  TFilterBlocks(int n, int spectra, int inputs);

  explicit operator bool() const noexcept { return ok_; }
  float* Spectrum(int c) const noexcept { return spectraPtrs_[c]; }
  float* Input(int c) const noexcept { return inputPtrs_[c]; }
  float* Work() const noexcept { return work_.Singles().data(); }
  std::span<float* const> Spectra() const noexcept { return spectraPtrs_; }
  std::span<float* const> Inputs() const noexcept { return inputPtrs_; }

  // Count values from index From of every input block to zero.
  void ZeroInputs(int from, int count) const noexcept;
  // Count values of each input block from index From into Dest's frames At .. At + Count - 1, which
  // must lie in Dest (float, one channel per input block).
  void WriteValid(TWAVSample& dest, int at, int from, int count) const;

 private:
  bool ok_ = true;
  std::vector<TFFTBuffer> buffers_;
  TFFTBuffer work_;
  std::vector<float*> spectraPtrs_, inputPtrs_;
};

// The float frames First .. First + N - 1 of Source, one channel into each of its first NumChans
// blocks of N values; frames outside the data read as zero.
void ReadChannels(const TWAVSample& source, std::int64_t first, std::span<float* const> blocks, int n);

}  // namespace orv
