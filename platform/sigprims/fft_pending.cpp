// Placeholders for the real FFT entries until the transform itself is in place.
#include "platform/sigprims/sigprims.h"

namespace orv::sigprims {

// Arguments are ignored and the result is SigNullPtrErr whatever is passed, a negative value and
// so an error. Nothing is stored through the spec pointer, so a caller must test the status before
// using it.
SigStatus SIGPRIMS_CALL ippsFFTInitAlloc_R_32f(FFTSpecR32**, int, int, int) { return SigNullPtrErr; }
SigStatus SIGPRIMS_CALL ippsFFTInitAlloc_R_64f(FFTSpecR64**, int, int, int) { return SigNullPtrErr; }
SigStatus SIGPRIMS_CALL ippsFFTFree_R_32f(FFTSpecR32*) { return SigNullPtrErr; }
SigStatus SIGPRIMS_CALL ippsFFTFree_R_64f(FFTSpecR64*) { return SigNullPtrErr; }
// The size is not written either: the caller's variable keeps the value it had before the call.
SigStatus SIGPRIMS_CALL ippsFFTGetBufSize_R_32f(const FFTSpecR32*, int*) { return SigNullPtrErr; }
SigStatus SIGPRIMS_CALL ippsFFTGetBufSize_R_64f(const FFTSpecR64*, int*) { return SigNullPtrErr; }
// The parameter list must stay the same as the one in ORV_SIGPRIMS_CALLED. A different list would
// define an overload and leave the declared entry without a body.
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_32f(const float*, float*, const FFTSpecR32*, std::uint8_t*) {
  return SigNullPtrErr;
}
// The samples in the in-place block stay as they were, so after the error it still holds the
// input.
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_32f_I(float*, const FFTSpecR32*, std::uint8_t*) {
  return SigNullPtrErr;
}
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_64f(const double*, double*, const FFTSpecR64*, std::uint8_t*) {
  return SigNullPtrErr;
}
SigStatus SIGPRIMS_CALL ippsFFTFwd_RToPack_64f_I(double*, const FFTSpecR64*, std::uint8_t*) {
  return SigNullPtrErr;
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_32f(const float*, float*, const FFTSpecR32*, std::uint8_t*) {
  return SigNullPtrErr;
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_32f_I(float*, const FFTSpecR32*, std::uint8_t*) {
  return SigNullPtrErr;
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_64f(const double*, double*, const FFTSpecR64*, std::uint8_t*) {
  return SigNullPtrErr;
}
SigStatus SIGPRIMS_CALL ippsFFTInv_PackToR_64f_I(double*, const FFTSpecR64*, std::uint8_t*) {
  return SigNullPtrErr;
}

}  // namespace orv::sigprims
