// The vector primitives and the real FFT that the signal code calls, under the published names and
// calling conventions of the signal-primitives library that a host may keep in its folder.
//
// `SigPrimsProcs` holds one entry per operation the system calls. From the start every entry is our
// own implementation; `LoadSigPrims` replaces them all at once with the library's entries when the
// library offers every name the binding looks up, and never only some of them. Any thread may call
// through the table; only the user-interface thread binds.
#pragma once

#include <cstdint>

#if defined(_WIN32) && !defined(_WIN64)
#define SIGPRIMS_CALL __attribute__((stdcall))
#else
#define SIGPRIMS_CALL
#endif

namespace orv {

// Status of every primitive: 0 or more is success, a negative value an error.
using SigStatus = int;
enum : SigStatus {
  SigNoErr = 0,
  SigSizeErr = -6,
  SigNullPtrErr = -8,
  SigMemAllocErr = -9,
  SigFftOrderErr = -15,
  SigFftFlagErr = -16,
};

// Algorithm hints, as the library numbers them.
enum : int { SigHintNone = 0, SigHintFast = 1, SigHintAccurate = 2 };

// Scaling flags of the real FFT, as the library numbers them.
enum : int { FFTDivFwdByN = 1, FFTDivInvByN = 2, FFTDivBySqrtN = 4, FFTNoDivByAny = 8 };

struct SigComplex32 {
  float re, im;
};

// Transform specifications are opaque: each belongs to the implementation that made it.
struct FFTSpecR32;
struct FFTSpecR64;

// The operations the system calls: name, then the parameter list.
#define ORV_SIGPRIMS_CALLED(X)                                                                           \
  X(ippsMove_8u, (const std::uint8_t* src, std::uint8_t* dst, int len))                                  \
  X(ippsMove_32f, (const float* src, float* dst, int len))                                               \
  X(ippsMove_64f, (const double* src, double* dst, int len))                                             \
  X(ippsZero_8u, (std::uint8_t * dst, int len))                                                          \
  X(ippsZero_32f, (float* dst, int len))                                                                 \
  X(ippsSet_32f, (float value, float* dst, int len))                                                     \
  X(ippsConvert_16s32f, (const std::int16_t* src, float* dst, int len))                                  \
  X(ippsRealToCplx_32f, (const float* srcRe, const float* srcIm, SigComplex32* dst, int len))            \
  X(ippsInterleave_16s, (const std::int16_t* const* src, int channels, int len, std::int16_t* dst))      \
  X(ippsInterleave_32f, (const float* const* src, int channels, int len, float* dst))                    \
  X(ippsDeinterleave_16s, (const std::int16_t* src, int channels, int len, std::int16_t** dst))          \
  X(ippsDeinterleave_32f, (const float* src, int channels, int len, float** dst))                        \
  X(ippsAdd_32f, (const float* src1, const float* src2, float* dst, int len))                            \
  X(ippsAdd_32f_I, (const float* src, float* srcDst, int len))                                           \
  X(ippsAddC_32f_I, (float value, float* srcDst, int len))                                               \
  X(ippsMul_32f, (const float* src1, const float* src2, float* dst, int len))                            \
  X(ippsMul_32f_I, (const float* src, float* srcDst, int len))                                           \
  X(ippsMulC_32f, (const float* src, float value, float* dst, int len))                                  \
  X(ippsMulC_32f_I, (float value, float* srcDst, int len))                                               \
  X(ippsSqr_32f, (const float* src, float* dst, int len))                                                \
  X(ippsSum_32f, (const float* src, int len, float* sum, int hint))                                      \
  X(ippsLog10_32f_A11, (const float* src, float* dst, int len))                                          \
  X(ippsThreshold_LT_32f_I, (float* srcDst, int len, float level))                                       \
  X(ippsMagnitude_32fc, (const SigComplex32* src, float* dst, int len))                                  \
  X(ippsPowerSpectr_32fc, (const SigComplex32* src, float* dst, int len))                                \
  X(ippsMulPack_32f, (const float* src1, const float* src2, float* dst, int len))                        \
  X(ippsRandUniform_Direct_32f, (float* dst, int len, float low, float high, unsigned* seed))            \
  X(ippsRandGauss_Direct_32f, (float* dst, int len, float mean, float stdDev, unsigned* seed))           \
  X(ippsFFTInitAlloc_R_32f, (FFTSpecR32 * *spec, int order, int flag, int hint))                         \
  X(ippsFFTInitAlloc_R_64f, (FFTSpecR64 * *spec, int order, int flag, int hint))                         \
  X(ippsFFTFree_R_32f, (FFTSpecR32 * spec))                                                              \
  X(ippsFFTFree_R_64f, (FFTSpecR64 * spec))                                                              \
  X(ippsFFTGetBufSize_R_32f, (const FFTSpecR32* spec, int* size))                                        \
  X(ippsFFTGetBufSize_R_64f, (const FFTSpecR64* spec, int* size))                                        \
  X(ippsFFTFwd_RToPack_32f, (const float* src, float* dst, const FFTSpecR32* spec, std::uint8_t* buf))   \
  X(ippsFFTFwd_RToPack_32f_I, (float* srcDst, const FFTSpecR32* spec, std::uint8_t* buf))                \
  X(ippsFFTFwd_RToPack_64f, (const double* src, double* dst, const FFTSpecR64* spec, std::uint8_t* buf)) \
  X(ippsFFTFwd_RToPack_64f_I, (double* srcDst, const FFTSpecR64* spec, std::uint8_t* buf))               \
  X(ippsFFTInv_PackToR_32f, (const float* src, float* dst, const FFTSpecR32* spec, std::uint8_t* buf))   \
  X(ippsFFTInv_PackToR_32f_I, (float* srcDst, const FFTSpecR32* spec, std::uint8_t* buf))                \
  X(ippsFFTInv_PackToR_64f, (const double* src, double* dst, const FFTSpecR64* spec, std::uint8_t* buf)) \
  X(ippsFFTInv_PackToR_64f_I, (double* srcDst, const FFTSpecR64* spec, std::uint8_t* buf))

struct TSigPrimsProcs {
#define ORV_SIGPRIMS_FIELD(name, params) SigStatus(SIGPRIMS_CALL* name) params;
  ORV_SIGPRIMS_CALLED(ORV_SIGPRIMS_FIELD)
#undef ORV_SIGPRIMS_FIELD
  void* Library;  // the bound library's handle; null while our own entries serve
};

extern TSigPrimsProcs SigPrimsProcs;

// Our own implementation of every called operation; the table starts with these.
namespace sigprims {
#define ORV_SIGPRIMS_DECLARE(name, params) SigStatus SIGPRIMS_CALL name params;
ORV_SIGPRIMS_CALLED(ORV_SIGPRIMS_DECLARE)
#undef ORV_SIGPRIMS_DECLARE
}  // namespace sigprims

// Where `LoadSigPrims` looks for the library; initially "sigprims.dll".
void SetSigPrimsPath(const char* path);

// Binds every name of the library at the path. True when the library is bound (now or before);
// on False our own entries stay in place.
bool LoadSigPrims();

// Releases a bound library and puts our own entries back.
void UnloadSigPrims();

}  // namespace orv
