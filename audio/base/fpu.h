// The process's floating-point modes: the x87 control words, the setting of the SSE control register,
// and truncation under a temporary rounding mode.
//
// The x87 control word and the SSE control register belong to a thread: every routine here acts on the
// calling thread's registers. `MXCSRSetting` is written by `InitFloatingPoint` at load, before any other
// thread of the library runs, and only read afterwards.
#pragma once

#include <cstdint>

namespace orv {

// x87 control words: all six exceptions masked, 64-bit precision, and the rounding mode.
inline constexpr std::uint16_t FPUWordStandard = 0x033F;   // round to nearest, ties to even
inline constexpr std::uint16_t FPUWordRoundDown = 0x073F;  // toward minus infinity
inline constexpr std::uint16_t FPUWordChop = 0x0F3F;       // toward zero
inline constexpr std::uint16_t FPUWordDefinedBits = 0x1F3F;

// SSE control register: flush-to-zero and the six exception masks, round to nearest.
inline constexpr std::int32_t MXCSRInitial = 0x9F80;
inline constexpr std::int32_t MXCSRDenormalsAreZero = 0x0040;
inline constexpr std::int32_t MXCSRNever = -1;  // no SSE: the register is never loaded

// The value `LoadMXCSR` loads; `MXCSRNever` when there is nothing to load.
extern std::int32_t MXCSRSetting;

// The step at load: adds denormals-are-zero where the processor accepts it (or marks a processor
// without SSE), then loads the SSE register. It leaves the host thread's x87 word as it is.
void InitFloatingPoint();

// The thread's x87 word, its defined bits only: processors read the reserved bit 6 back as set.
std::uint16_t FPUControlWord();
void SetFPUControlWord(std::uint16_t Word);

// Clears pending x87 exceptions and loads the standard word: after calls into outside code and after
// long signal runs.
void ResetFPU();
void SetFPURoundNearest();
void SetFPURoundDown();

// Truncation toward zero; each ends under the standard word, whatever word was active before. A value
// beyond the 32-bit range saturates to it, NaN gives 0.
int TruncSingle(float X);
int TruncDouble(double X);
// X minus X truncated toward zero (so with the sign of X); ends under the standard word.
long double FracSingle(float X);

void LoadMXCSR();

// Runs a scope under an x87 rounding word and leaves it under the standard word on every exit.
class FPURoundingScope {
 public:
  explicit FPURoundingScope(std::uint16_t Word) { SetFPUControlWord(Word); }
  ~FPURoundingScope() { SetFPURoundNearest(); }
  FPURoundingScope(const FPURoundingScope&) = delete;
  FPURoundingScope& operator=(const FPURoundingScope&) = delete;
};

// Runs a scope under the standard modes, the x87 word and the SSE register both, and leaves them
// behind on every exit: around code that may have changed them, such as a script.
class StandardFPUScope {
 public:
  StandardFPUScope() { Reset(); }
  ~StandardFPUScope() { Reset(); }
  StandardFPUScope(const StandardFPUScope&) = delete;
  StandardFPUScope& operator=(const StandardFPUScope&) = delete;

 private:
  static void Reset() {
    ResetFPU();
    LoadMXCSR();
  }
};

}  // namespace orv
