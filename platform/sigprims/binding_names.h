// The names the binding looks up in a signal-primitives library, in the order it looks them up, by
// family. `Called` marks the entries the system calls, which `SigPrimsProcs` holds; the others are
// looked up only, so that a library lacking any of them is not bound. Read by the binding and by its
// tests' fixture libraries.
#pragma once

#include <array>

// Calls Looked(name) or Called(name) for each name in binding order.
// clang-format off
#define ORV_SIGPRIMS_BOUND(Looked, Called) \
  /* Memory and floating-point modes */ \
    Looked(ippMalloc) Looked(ippFree) Looked(ippSetFlushToZero) Looked(ippSetDenormAreZeros) \
  /* Interleaving */ \
    Called(ippsInterleave_16s) Called(ippsInterleave_32f) Called(ippsDeinterleave_16s) \
    Called(ippsDeinterleave_32f) \
  /* Logarithm */ \
    Called(ippsLog10_32f_A11) Looked(ippsLog10_32f_A21) Looked(ippsLog10_32f_A24) \
    Looked(ippsLog10_64f_A50) Looked(ippsLog10_64f_A53) \
  /* Copy and move */ \
    Looked(ippsCopy_8u) Looked(ippsCopy_16s) Looked(ippsCopy_16sc) Looked(ippsCopy_32f) \
    Looked(ippsCopy_32fc) Looked(ippsCopy_64f) Looked(ippsCopy_64fc) Looked(ippsCopy_32s) \
    Looked(ippsCopy_32sc) Looked(ippsCopy_64s) Looked(ippsCopy_64sc) Called(ippsMove_8u) \
    Looked(ippsMove_16s) Looked(ippsMove_16sc) Called(ippsMove_32f) Looked(ippsMove_32fc) \
    Called(ippsMove_64f) Looked(ippsMove_64fc) Looked(ippsMove_32s) Looked(ippsMove_32sc) \
    Looked(ippsMove_64s) Looked(ippsMove_64sc) \
  /* Zero */ \
    Called(ippsZero_8u) Looked(ippsZero_16s) Looked(ippsZero_16sc) Called(ippsZero_32f) \
    Looked(ippsZero_32fc) Looked(ippsZero_64f) Looked(ippsZero_64fc) Looked(ippsZero_32s) \
    Looked(ippsZero_32sc) Looked(ippsZero_64s) Looked(ippsZero_64sc) \
  /* Set */ \
    Looked(ippsSet_8u) Looked(ippsSet_16s) Looked(ippsSet_16sc) Looked(ippsSet_32s) Looked(ippsSet_32sc) \
    Called(ippsSet_32f) Looked(ippsSet_32fc) Looked(ippsSet_64s) Looked(ippsSet_64sc) Looked(ippsSet_64f) \
    Looked(ippsSet_64fc) \
  /* Conversion */ \
    Called(ippsConvert_16s32f) Looked(ippsConvert_32s64f) Looked(ippsConvert_32s32f) \
    Looked(ippsConvert_32f16s_Sfs) Looked(ippsConvert_64f32s_Sfs) Looked(ippsConvert_32f32s_Sfs) \
    Looked(ippsConvert_32f64f) Looked(ippsConvert_64f32f) Looked(ippsConvert_16s32f_Sfs) \
    Looked(ippsConvert_16s64f_Sfs) Looked(ippsConvert_32s32f_Sfs) Looked(ippsConvert_32s64f_Sfs) \
    Looked(ippsConvert_32s16s_Sfs) Looked(ippsConvert_24s32s) Looked(ippsConvert_32s24s_Sfs) \
    Looked(ippsConvert_24s32f) Looked(ippsConvert_32f24s_Sfs) \
  /* Byte order */ \
    Looked(ippsSwapBytes_16u_I) Looked(ippsSwapBytes_24u_I) Looked(ippsSwapBytes_32u_I) \
    Looked(ippsSwapBytes_16u) Looked(ippsSwapBytes_24u) Looked(ippsSwapBytes_32u) \
  /* Sums and products */ \
    Called(ippsAdd_32f) Called(ippsAdd_32f_I) Looked(ippsAddC_32f) Called(ippsMul_32f) \
    Called(ippsMul_32f_I) Called(ippsMulC_32f) Called(ippsAddC_32f_I) Called(ippsMulC_32f_I) \
    Looked(ippsMul_32fc_I) Looked(ippsMul_32fc) Looked(ippsMul_32f32fc_I) Looked(ippsMul_32f32fc) \
    Looked(ippsAdd_64f_I) Looked(ippsAdd_64fc_I) Looked(ippsAdd_64f) Looked(ippsAdd_64fc) \
    Looked(ippsMul_64f) Looked(ippsMul_64fc) Looked(ippsMul_64f_I) Looked(ippsMul_64fc_I) \
    Looked(ippsMulC_64f_I) Looked(ippsMulC_64fc_I) Looked(ippsMulC_64f) Looked(ippsMulC_64fc) \
  /* Squares */ \
    Looked(ippsSqr_32f_I) Looked(ippsSqr_64f_I) Called(ippsSqr_32f) Looked(ippsSqr_64f) \
  /* Accumulated products */ \
    Looked(ippsAddProduct_32f) Looked(ippsAddProduct_64f) Looked(ippsAddProduct_32fc) \
    Looked(ippsAddProduct_64fc) Looked(ippsAddProductC_32f) \
  /* Phase, magnitude and power */ \
    Looked(ippsPhase_32fc) Looked(ippsPhase_64fc) Called(ippsMagnitude_32fc) Looked(ippsMagnitude_64fc) \
    Called(ippsPowerSpectr_32fc) Looked(ippsPowerSpectr_64fc) \
  /* Extremes */ \
    Looked(ippsMax_32f) Looked(ippsMax_64f) Looked(ippsMax_16s) Looked(ippsMax_32s) Looked(ippsMin_32f) \
    Looked(ippsMin_64f) Looked(ippsMin_16s) Looked(ippsMin_32s) Looked(ippsMinMax_64f) \
    Looked(ippsMinMax_32f) Looked(ippsMinMax_32s) Looked(ippsMinMax_32u) Looked(ippsMinMax_16s) \
    Looked(ippsMinMax_16u) Looked(ippsMinMax_8u) Looked(ippsMaxAbs_16s) Looked(ippsMaxAbs_32s) \
    Looked(ippsMinAbs_16s) Looked(ippsMinAbs_32s) \
  /* Sum */ \
    Called(ippsSum_32f) Looked(ippsSum_64f) \
  /* Packed spectra */ \
    Looked(ippsMulPack_32f_I) Looked(ippsMulPack_64f_I) Called(ippsMulPack_32f) Looked(ippsMulPack_64f) \
  /* Square root */ \
    Looked(ippsSqrt_32f_I) Looked(ippsSqrt_64f_I) Looked(ippsSqrt_32f) Looked(ippsSqrt_64f) \
    Looked(ippsSqrt_32f_A11) Looked(ippsSqrt_32f_A21) Looked(ippsSqrt_32f_A24) Looked(ippsSqrt_64f_A50) \
    Looked(ippsSqrt_64f_A53) \
  /* Complex parts */ \
    Looked(ippsReal_64fc) Looked(ippsReal_32fc) Looked(ippsImag_64fc) Looked(ippsImag_32fc) \
    Looked(ippsCplxToReal_64fc) Looked(ippsCplxToReal_32fc) Looked(ippsRealToCplx_64f) \
    Called(ippsRealToCplx_32f) \
  /* Real FFT */ \
    Looked(ippsFFTGetSize_R_32f) Looked(ippsFFTGetSize_R_64f) Looked(ippsFFTInit_R_32f) \
    Looked(ippsFFTInit_R_64f) Called(ippsFFTInitAlloc_R_32f) Called(ippsFFTInitAlloc_R_64f) \
    Called(ippsFFTFree_R_32f) Called(ippsFFTFree_R_64f) Called(ippsFFTGetBufSize_R_32f) \
    Called(ippsFFTGetBufSize_R_64f) Looked(ippsFFTFwd_RToPerm_32f) Looked(ippsFFTFwd_RToPerm_32f_I) \
    Looked(ippsFFTFwd_RToPerm_64f) Looked(ippsFFTFwd_RToPerm_64f_I) Called(ippsFFTFwd_RToPack_32f) \
    Called(ippsFFTFwd_RToPack_32f_I) Called(ippsFFTFwd_RToPack_64f) Called(ippsFFTFwd_RToPack_64f_I) \
    Looked(ippsFFTFwd_RToCCS_32f) Looked(ippsFFTFwd_RToCCS_32f_I) Looked(ippsFFTFwd_RToCCS_64f) \
    Looked(ippsFFTFwd_RToCCS_64f_I) Looked(ippsFFTInv_PermToR_32f) Looked(ippsFFTInv_PermToR_32f_I) \
    Looked(ippsFFTInv_PermToR_64f) Looked(ippsFFTInv_PermToR_64f_I) Called(ippsFFTInv_PackToR_32f) \
    Called(ippsFFTInv_PackToR_32f_I) Called(ippsFFTInv_PackToR_64f) Called(ippsFFTInv_PackToR_64f_I) \
    Looked(ippsFFTInv_CCSToR_32f) Looked(ippsFFTInv_CCSToR_32f_I) Looked(ippsFFTInv_CCSToR_64f) \
    Looked(ippsFFTInv_CCSToR_64f_I) \
  /* Conjugates */ \
    Looked(ippsConj_64fc_I) Looked(ippsConj_32fc_I) Looked(ippsConj_64fc) Looked(ippsConj_32fc) \
    Looked(ippsConjFlip_64fc) Looked(ippsConjFlip_32fc) Looked(ippsConjCcs_64fc_I) \
    Looked(ippsConjCcs_32fc_I) Looked(ippsConjCcs_64fc) Looked(ippsConjCcs_32fc) \
    Looked(ippsConjPack_64fc_I) Looked(ippsConjPack_32fc_I) Looked(ippsConjPack_64fc) \
    Looked(ippsConjPack_32fc) Looked(ippsConjPerm_64fc_I) Looked(ippsConjPerm_32fc_I) \
    Looked(ippsConjPerm_64fc) Looked(ippsConjPerm_32fc) \
  /* Tones */ \
    Looked(ippsTone_Direct_32f) Looked(ippsTone_Direct_64f) \
  /* Convolution */ \
    Looked(ippsConv_32f) Looked(ippsConv_64f) Looked(ippsConvBiased_32f) Looked(ippsConvCyclic8x8_32f) \
    Looked(ippsConvCyclic4x4_32f32fc) \
  /* Random values */ \
    Called(ippsRandUniform_Direct_32f) Looked(ippsRandUniform_Direct_64f) Called(ippsRandGauss_Direct_32f) \
    Looked(ippsRandGauss_Direct_64f) \
  /* Ramps */ \
    Looked(ippsVectorRamp_32f) Looked(ippsVectorRamp_64f) \
  /* Thresholds */ \
    Called(ippsThreshold_LT_32f_I) Looked(ippsThreshold_LTVal_32f_I) Looked(ippsThreshold_LTVal_64f_I) \
    Looked(ippsThreshold_LTVal_32f) Looked(ippsThreshold_LTVal_64f) Looked(ippsThreshold_GTAbs_32f) \
    Looked(ippsThreshold_GTAbs_32f_I)
// clang-format on

namespace orv {

// Serves as both callbacks of the list, so a looked-up name and a called one leave the same thing
// behind: the name as a string literal and a comma. The # operator takes its argument before macro
// expansion, so the text stays as spelled in the list even where a header defines a macro of that
// name. The comma after the last name is allowed in a braced initializer, which spares the list a
// special last entry. Defined only for the array below and undefined right after it.
#define ORV_SIGPRIMS_NAME(name) #name,
// The element type and the length are both deduced: the literals decay to const char*, and each
// name adds one element, so the length follows the list. The binding asserts that length, so
// adding or removing a name means changing its expected count too. A position here is also the
// position of the address found for that name. For example, ippsInterleave_16s follows four memory
// and mode names, so it has index 4, and the table entry of that name is filled from procs[4].
// Reordering is harmless to that match, because indexes are searched by name at compile time; a
// repeated name fails the build.
inline constexpr std::array SigPrimsBoundNames = {ORV_SIGPRIMS_BOUND(ORV_SIGPRIMS_NAME, ORV_SIGPRIMS_NAME)};
#undef ORV_SIGPRIMS_NAME

}  // namespace orv
