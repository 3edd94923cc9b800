#include "platform/os/cpu.h"

#include <cpuid.h>

#include <cstdint>
#include <cstring>

namespace orv {
namespace {

// The MXCSR mask that fxsave stores tells which control bits the processor accepts; a stored mask of
// 0 means the default mask, which lacks denormals-are-zero.
bool ReadDenormalsAreZero() {
  alignas(16) std::uint8_t area[512] = {};
  __asm__ volatile("fxsave %0" : "=m"(area));
  std::uint32_t mask;
  std::memcpy(&mask, area + 28, sizeof mask);
  return (mask & 0x40) != 0;
}

TCpuFeatures ReadCpuFeatures() {
  TCpuFeatures f;
  unsigned a, b, c, d;
  if (__get_cpuid(1, &a, &b, &c, &d)) {
    f.SSE = (d & bit_SSE) != 0;
    f.SSE2 = (d & bit_SSE2) != 0;
    if ((d & bit_FXSAVE) && f.SSE) f.DenormalsAreZero = ReadDenormalsAreZero();
  }
  if (__get_cpuid(0x80000001, &a, &b, &c, &d)) {
    constexpr unsigned ThreeDNowBit = 1u << 31;
    f.ThreeDNow = (d & ThreeDNowBit) != 0;
  }
  return f;
}

}  // namespace

const TCpuFeatures& CpuFeatures() {
  static const TCpuFeatures features = ReadCpuFeatures();
  return features;
}

}  // namespace orv
