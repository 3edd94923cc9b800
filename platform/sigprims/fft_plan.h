// The real FFT's transform specification: the size, the scaling and the twiddle tables of one
// transform length in one precision. A plan is built once and then only read, so any number of
// threads may transform with it at once, each with its own work buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/sigprims/sigprims.h"

namespace orv::sigprims {

inline constexpr int FftMaxOrder = 26;        // the work buffer's size in bytes still fits an int
inline constexpr int FftDirectMaxOrder = 3;   // up to 8 points the sums are evaluated directly
inline constexpr std::size_t FftAlign = 64;   // tables and work areas start on a cache line
inline constexpr int FftTwiddlesPerStep = 6;  // w1, w2, w3 of one radix-4 butterfly, (re, im) each

// One heap block whose usable part starts on a cache line.
class AlignedBlock {
 public:
  bool Allocate(std::size_t bytes) {
    raw_.reset(std::malloc(bytes + FftAlign));
    if (!raw_) return false;
    const auto at = reinterpret_cast<std::uintptr_t>(raw_.get());
    data_ = reinterpret_cast<std::byte*>((at + FftAlign - 1) & ~(FftAlign - 1));
    return true;
  }
  std::byte* Data() const { return data_; }

 private:
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<void, Free> raw_;
  std::byte* data_ = nullptr;
};

// The start of a caller's work buffer on a cache line; the buffer size we report allows for it.
inline std::uint8_t* AlignUp(std::uint8_t* p) {
  const auto at = reinterpret_cast<std::uintptr_t>(p);
  return reinterpret_cast<std::uint8_t*>((at + FftAlign - 1) & ~(FftAlign - 1));
}

// Transform of N = 2^Order real points. From 16 points on it runs as one complex transform of
// M = N/2 points (even samples as real parts, odd ones as imaginary parts) in radix-4 passes that
// sort themselves (each pass reads one work area and writes the other), and one pass that splits
// the complex spectrum into the real one.
//
// A work area holds M complex values in groups of one lane: its real parts, then its imaginary
// parts. In large areas each quarter is followed by a pad, so that the four rows a butterfly reads
// do not compete for the same cache sets.
template <typename T>
struct FftPlan {
  int Order = 0;
  int N = 1;
  int M = 0;
  T FwdScale = 1;
  T InvScale = 1;
  int LastRadix = 4;     // the radix of the pass that also splits the spectrum: 4, or 2 for odd log2 M
  int MiddlePasses = 0;  // radix-4 passes between the first and the last; pass i has stride 4^(i+1)
  bool Wide = false;     // every pass runs on the widest lane (else on scalars, for short lengths)
  int QuarterShift = 0;  // log2 (M/4)
  int Pad = 0;           // complex values after each quarter of a work area
  int AreaValues = 0;    // values of the type per work area, pads and a gap to the next area included

  // First pass, stride 1: w1 re, w1 im, w2 re, w2 im, w3 re, w3 im, each over p < M/4.
  const T* First[FftTwiddlesPerStep] = {};
  // Middle passes one after the other: per p, the six values of its butterflies.
  const T* Middle = nullptr;
  // The split into the real spectrum: -i exp(-2 pi i k / N) for k < M.
  const T* SplitRe = nullptr;
  const T* SplitIm = nullptr;
  // Direct sums: cos and sin of 2 pi k / N for k < N.
  const T* DirectCos = nullptr;
  const T* DirectSin = nullptr;

  AlignedBlock Tables;

  bool Direct() const { return Order <= FftDirectMaxOrder; }
  // Bytes of the work buffer: two areas.
  int WorkBytes() const { return Direct() ? 0 : static_cast<int>(2 * AreaValues * sizeof(T) + FftAlign); }
};

// Builds the plan; SigNoErr, SigFftOrderErr, SigFftFlagErr or SigMemAllocErr.
template <typename T>
SigStatus BuildFftPlan(FftPlan<T>& plan, int order, int flag);

// The transforms; work has WorkBytes() bytes on a cache line (or is unused for direct sums).
template <typename T>
void FftForward(const FftPlan<T>& plan, const T* src, T* dst, T* work);
template <typename T>
void FftInverse(const FftPlan<T>& plan, const T* src, T* dst, T* work);

}  // namespace orv::sigprims

namespace orv {
struct FFTSpecR32 : sigprims::FftPlan<float> {};
struct FFTSpecR64 : sigprims::FftPlan<double> {};
}  // namespace orv
