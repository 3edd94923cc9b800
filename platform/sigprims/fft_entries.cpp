// The real-FFT operations under their published names: checks of the arguments, the plan's life
// and the work buffer, around the plan and the passes.
#include <memory>
#include <new>

#include "platform/sigprims/fft_plan.h"
#include "platform/sigprims/sigprims.h"

namespace orv::sigprims {
namespace {

// Builds a plan on the heap and hands it over only once it is complete. The caller's pointer is
// cleared first, so after any error status but the one for a null spec it holds null, not a stale
// or half-built plan.
template <typename Spec>
SigStatus InitAlloc(Spec** spec, int order, int flag) {
  if (spec == nullptr) return SigNullPtrErr;
  *spec = nullptr;
  // Owns the plan while it is being built, so the early return below frees it.
  std::unique_ptr<Spec> made;
  try {
    made = std::make_unique<Spec>();
  } catch (const std::bad_alloc&) {
    // Turns a failed allocation of the plan object into a status, since callers of these entries
    // expect codes.
    return SigMemAllocErr;
  }
  const SigStatus status = BuildFftPlan(*made, order, flag);
  // Only negative codes are errors. Zero or a positive code still delivers the plan, and the code
  // itself is passed on at the end.
  if (status < 0) return status;
  *spec = made.release();  // the caller owns it until the free routine takes it back
  return status;
}

// Takes back a plan that InitAlloc released. The unique_ptr deletes it on return; the caller's own
// pointer is not cleared and must not be used or freed again. Unlike delete, a null plan is
// reported as an error.
template <typename Spec>
SigStatus Free(Spec* spec) {
  if (spec == nullptr) return SigNullPtrErr;
  const std::unique_ptr<Spec> owned(spec);
  return SigNoErr;
}

// Reports the plan's work size in bytes, the same figure by which Transform decides whether it
// needs a buffer. On a null argument, size is not written.
template <typename Spec>
SigStatus BufSize(const Spec* spec, int* size) {
  if (spec == nullptr || size == nullptr) return SigNullPtrErr;
  *size = spec->WorkBytes();
  return SigNoErr;
}

enum class Direction { Forward, Inverse };

// Without a buffer from the caller the transform takes one of its own for the call.
template <typename T, typename Spec>
SigStatus Transform(Direction direction, const T* src, T* dst, const Spec* spec, std::uint8_t* buffer) {
  if (src == nullptr || dst == nullptr || spec == nullptr) return SigNullPtrErr;
  // Declared outside the branches because work may point into it until the passes have finished.
  AlignedBlock own;
  T* work = nullptr;
  // A plan that needs no work area runs with a null work pointer, and a buffer passed anyway is
  // ignored.
  if (spec->WorkBytes() > 0) {
    if (buffer != nullptr) {
      // The caller's bytes may start at any address, while the lanes load and store the work area
      // with aligned SSE2 instructions, which fault on a misaligned one.
      work = reinterpret_cast<T*>(AlignUp(buffer));
    } else if (own.Allocate(spec->WorkBytes())) {
      work = reinterpret_cast<T*>(own.Data());
    } else {
      // Returned before any pass has run, so dst is still untouched.
      return SigMemAllocErr;
    }
  }
  if (direction == Direction::Forward) {
    FftForward(*spec, src, dst, work);
  } else {
    FftInverse(*spec, src, dst, work);
  }
  return SigNoErr;
}

}  // namespace

// The hint asks for speed or accuracy; the one algorithm serves both.
SigStatus SIGPRIMS_CALL ippsFFTInitAlloc_R_32f(FFTSpecR32** spec, int order, int flag, int /*hint*/) {
  return InitAlloc(spec, order, flag);
}
SigStatus SIGPRIMS_CALL ippsFFTInitAlloc_R_64f(FFTSpecR64** spec, int order, int flag, int /*hint*/) {
  return InitAlloc(spec, order, flag);
}
SigStatus SIGPRIMS_CALL ippsFFTFree_R_32f(FFTSpecR32* spec) { return Free(spec); }
SigStatus SIGPRIMS_CALL ippsFFTFree_R_64f(FFTSpecR64* spec) { return Free(spec); }
SigStatus SIGPRIMS_CALL ippsFFTGetBufSize_R_32f(const FFTSpecR32* spec, int* size) {
  return BufSize(spec, size);
}
SigStatus SIGPRIMS_CALL ippsFFTGetBufSize_R_64f(const FFTSpecR64* spec, int* size) {
  return BufSize(spec, size);
}

// The spectrum comes out packed into as many reals as went in: bin 0, then (re, im) pairs, then
// the real middle bin. For N = 8, dst[0] is bin 0, dst[1..2] bin 1, dst[3..4] bin 2, dst[5..6] bin
// 3 and dst[7] bin 4.
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_32f(const float* src, float* dst, const FFTSpecR32* spec,
                                               std::uint8_t* buf) {
  return Transform(Direction::Forward, src, dst, spec, buf);
}
// Source and destination may be the same array because the passes read all of the input into the
// work area, or into a local array for the direct lengths, before they write the first output.
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_32f_I(float* srcDst, const FFTSpecR32* spec, std::uint8_t* buf) {
  return Transform(Direction::Forward, srcDst, srcDst, spec, buf);
}
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_64f(const double* src, double* dst, const FFTSpecR64* spec,
                                               std::uint8_t* buf) {
  return Transform(Direction::Forward, src, dst, spec, buf);
}
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_64f_I(double* srcDst, const FFTSpecR64* spec, std::uint8_t* buf) {
  return Transform(Direction::Forward, srcDst, srcDst, spec, buf);
}
// Expects the packed order that the forward entries write. The result is multiplied by the plan's
// inverse scale alone, so a round trip restores the signal only if the two scales multiply to 1/N,
// such as 1 and 1/8 for N = 8.
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_32f(const float* src, float* dst, const FFTSpecR32* spec,
                                               std::uint8_t* buf) {
  return Transform(Direction::Inverse, src, dst, spec, buf);
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_32f_I(float* srcDst, const FFTSpecR32* spec, std::uint8_t* buf) {
  return Transform(Direction::Inverse, srcDst, srcDst, spec, buf);
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_64f(const double* src, double* dst, const FFTSpecR64* spec,
                                               std::uint8_t* buf) {
  return Transform(Direction::Inverse, src, dst, spec, buf);
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_64f_I(double* srcDst, const FFTSpecR64* spec, std::uint8_t* buf) {
  return Transform(Direction::Inverse, srcDst, srcDst, spec, buf);
}

}  // namespace orv::sigprims
