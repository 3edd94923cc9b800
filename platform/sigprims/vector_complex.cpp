// Magnitudes and powers of complex values, and the product of two spectra in the packed layout of
// the real FFT: Re0, Re1, Im1, Re2, Im2, ..., with a last real value Re(N/2) when the length is even.
#include "platform/sigprims/sigprims.h"
#include "platform/sigprims/vector_lanes.h"

namespace orv::sigprims {
namespace {

static_assert(sizeof(SigComplex32) == 2 * sizeof(float));

const float* Floats(const SigComplex32* p) { return reinterpret_cast<const float*>(p); }

}  // namespace

SigStatus SIGPRIMS_CALL ippsMagnitude_32fc(const SigComplex32* src, float* dst, int len) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  ForEachLane(len, [&]<class L>(int i) {
    L re, im;
    L::LoadComplex(Floats(src) + 2 * i, re, im);
    Sqrt(re * re + im * im).Store(dst + i);
  });
  return SigNoErr;
}

SigStatus SIGPRIMS_CALL ippsPowerSpectr_32fc(const SigComplex32* src, float* dst, int len) {
  if (const SigStatus status = CheckArgs(len, src, dst); status != SigNoErr) return status;
  ForEachLane(len, [&]<class L>(int i) {
    L re, im;
    L::LoadComplex(Floats(src) + 2 * i, re, im);
    (re * re + im * im).Store(dst + i);
  });
  return SigNoErr;
}

// dst may be either source.
SigStatus SIGPRIMS_CALL ippsMulPack_32f(const float* src1, const float* src2, float* dst, int len) {
  if (const SigStatus status = CheckArgs(len, src1, src2, dst); status != SigNoErr) return status;
  dst[0] = src1[0] * src2[0];
  const int pairs = (len - 1) / 2;
  ForEachLane(pairs, [&]<class L>(int k) {
    const int at = 1 + 2 * k;
    L ar, ai, br, bi;
    L::LoadComplex(src1 + at, ar, ai);
    L::LoadComplex(src2 + at, br, bi);
    L::StoreComplex(dst + at, ar * br - ai * bi, ar * bi + ai * br);
  });
  if (len % 2 == 0) dst[len - 1] = src1[len - 1] * src2[len - 1];
  return SigNoErr;
}

}  // namespace orv::sigprims
