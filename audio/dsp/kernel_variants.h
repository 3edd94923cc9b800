// The block kernels of each instruction set, as tables with the entries that set has a variant for
// (the others null). Read by the selection only; fixed at start-up.
#pragma once

#include "audio/dsp/kernels.h"

// The 3DNow! variants are built for 32-bit Windows only.
#if defined(_WIN32) && defined(__i386__)
#define ORV_3DNOW_KERNELS 1
#endif

namespace orv::kernels {

extern const TBlockProcs X87BlockProcs;  // every entry
extern const TBlockProcs SseBlockProcs;
extern const TBlockProcs Sse2BlockProcs;
#ifdef ORV_3DNOW_KERNELS
extern const TBlockProcs ThreeDNowBlockProcs;
#endif

}  // namespace orv::kernels
