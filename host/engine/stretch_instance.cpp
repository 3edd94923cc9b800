// The operation table over `TStretchEngine`. No exception leaves an operation: a failed call does
// nothing and reports as an empty engine would.
#include "host/engine/stretch_instance.h"

#include <xmmintrin.h>

#include <memory>
#include <new>

#include "host/engine/stretch_engine.h"

namespace orv::engine {
namespace {

constexpr int MaxBlockSize = 1 << 20;
constexpr float MaxSampleRate = 1e6f;

// The table pointer sits in the base and the engine behind it, so the pointer handed to the caller
// can be cast back to reach the engine.
struct TStretchInstance : IStretchEngine {
  TStretchInstance(const TStretchEngineTable* table, int blockSize, int channels, float sampleRate, int mode)
      : IStretchEngine{table}, Engine(blockSize, channels, sampleRate, mode) {}
  TStretchEngine Engine;
};

// Self must come from CreateStretchInstance: the cast is unchecked, and null is not caught here.
TStretchEngine& Of(IStretchEngine* self) { return static_cast<TStretchInstance*>(self)->Engine; }

// Denormal decays in the windows and filters would crawl: they count as zero while the engine
// works, and the caller's setting comes back afterwards.
class TFlushDenormalsScope {
 public:
  // OR-ing the two bits in leaves the caller's rounding mode and exception masks as they were.
  TFlushDenormalsScope() : saved_(_mm_getcsr()) { _mm_setcsr(saved_ | FlushToZero | DenormalsAreZero); }
  ~TFlushDenormalsScope() { _mm_setcsr(saved_); }
  TFlushDenormalsScope(const TFlushDenormalsScope&) = delete;
  TFlushDenormalsScope& operator=(const TFlushDenormalsScope&) = delete;

 private:
  static constexpr unsigned FlushToZero = 0x8000, DenormalsAreZero = 0x0040;
  unsigned saved_;
};

// The scope object stands outside the try block, so the caller's control word is restored after a
// normal return and after a caught exception alike.
template <typename F>
int Guarded(int failed, F&& body) {
  const TFlushDenormalsScope denormals;
  try {
    return body();
  } catch (...) {
    return failed;
  }
}

int ORV_STRETCH_CALL Release(IStretchEngine* self) {
  // Deleting through the full type runs the engine's destructor and frees its buffers; a null
  // pointer does nothing.
  delete static_cast<TStretchInstance*>(self);
  return 0;
}

int ORV_STRETCH_CALL Process(IStretchEngine* self, float* const* in, int frames, float* const* out) {
  return Guarded(-1, [&] { return Of(self).Process(in, frames, out); });
}

int ORV_STRETCH_CALL InputWanted(IStretchEngine* self) {
  return Guarded(0, [&] { return Of(self).InputWanted(); });
}

int ORV_STRETCH_CALL SetStretchPitch(IStretchEngine* self, float stretch, float* pitch) {
  return Guarded(0, [&] {
    // A null pitch pointer stands for pitch 1, so only the length changes.
    Of(self).SetStretchPitch(stretch, pitch ? *pitch : 1.0f);
    return 0;
  });
}

int ORV_STRETCH_CALL Reset(IStretchEngine* self) {
  return Guarded(0, [&] {
    Of(self).Reset();
    return 0;
  });
}

int ORV_STRETCH_CALL Flush(IStretchEngine* self, float* const* out) {
  return Guarded(0, [&] { return Of(self).Flush(out); });
}

int ORV_STRETCH_CALL SetFormantFactor(IStretchEngine* self, float factor) {
  return Guarded(0, [&] {
    Of(self).SetFormantFactor(factor);
    return 0;
  });
}

int ORV_STRETCH_CALL SetFormantOrder(IStretchEngine* self, std::int32_t order) {
  return Guarded(0, [&] {
    Of(self).SetFormantOrder(order);
    return 0;
  });
}

// The slots no caller uses: they answer and change nothing.
int ORV_STRETCH_CALL Unused(IStretchEngine*) { return 0; }

// Entries are matched to the table's fields by position, so the order here must follow
// TStretchEngineTable; a swapped pair of the same signature would still compile.
constexpr TStretchEngineTable Table{Release, Process, Unused, InputWanted, Unused,           SetStretchPitch,
                                    Reset,   Flush,   Unused, Unused,      SetFormantFactor, SetFormantOrder};

}  // namespace

IStretchEngine* CreateStretchInstance(int blockSize, int channels, float sampleRate, int mode) {
  // The channel limit is the number of planes a TPlanarFifo has.
  if (blockSize <= 0 || blockSize > MaxBlockSize || channels < 1 || channels > MaxChannels) return nullptr;
  // Written as a negated range so that NaN, which fails both comparisons, is refused as well.
  if (!(sampleRate > 0 && sampleRate <= MaxSampleRate)) return nullptr;
  try {
    // If the constructor throws, the new expression releases the memory itself, so the handler
    // only has to return null.
    return new TStretchInstance(&Table, blockSize, channels, sampleRate, mode);
  } catch (...) {
    return nullptr;
  }
}

}  // namespace orv::engine
