// The processor's instruction-set features, read once on first use. Any thread may read them.
#pragma once

namespace orv {

struct TCpuFeatures {
  bool SSE = false;
  bool SSE2 = false;
  bool ThreeDNow = false;
  bool DenormalsAreZero = false;  // the SSE control register accepts the denormals-are-zero bit
};

const TCpuFeatures& CpuFeatures();

}  // namespace orv
