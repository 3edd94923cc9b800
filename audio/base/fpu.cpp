#include "audio/base/fpu.h"

#include <xmmintrin.h>

#include "audio/base/float_math.h"
#include "platform/os/cpu.h"

namespace orv {

std::int32_t MXCSRSetting = MXCSRInitial;

void InitFloatingPoint() {
  const TCpuFeatures& cpu = CpuFeatures();
  if (!cpu.SSE) {
    MXCSRSetting = MXCSRNever;
  } else if (cpu.DenormalsAreZero) {
    MXCSRSetting |= MXCSRDenormalsAreZero;  // a bit, so a second call changes nothing
  }
  LoadMXCSR();
}

std::uint16_t FPUControlWord() {
  std::uint16_t word;
  __asm__ volatile("fnstcw %0" : "=m"(word));
  return word & FPUWordDefinedBits;
}

void SetFPUControlWord(std::uint16_t Word) { __asm__ volatile("fldcw %0" : : "m"(Word) : "memory"); }

void ResetFPU() {
  __asm__ volatile("fnclex" : : : "memory");
  SetFPURoundNearest();
}

void SetFPURoundNearest() { SetFPUControlWord(FPUWordStandard); }

void SetFPURoundDown() { SetFPUControlWord(FPUWordRoundDown); }

int TruncSingle(float X) {
  const int result = TruncToInt(X);
  SetFPURoundNearest();
  return result;
}

int TruncDouble(double X) {
  const int result = TruncToInt(X);
  SetFPURoundNearest();
  return result;
}

long double FracSingle(float X) {
  const long double x = X;
  long double whole = x;
  // The standard word is back before the subtraction can run, as it needs the asm's result; an exact
  // zero difference therefore comes out +0 as it does under the chop word.
  __asm__ volatile("fldcw %1\n\tfrndint\n\tfldcw %2"
                   : "+t"(whole)
                   : "m"(FPUWordChop), "m"(FPUWordStandard)
                   : "memory");
  return x - whole;
}

void LoadMXCSR() {
  if (MXCSRSetting != MXCSRNever) _mm_setcsr(static_cast<unsigned>(MXCSRSetting));
}

}  // namespace orv
