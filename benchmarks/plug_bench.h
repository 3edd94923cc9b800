// What the benchmarks of the plug-in share (64-bit Windows build, under Wine): the host's rate and
// block, a host that offers only what rendering needs, and the plug-in module started around the run,
// as a host that links the plug-in statically would. Single-threaded: the benchmark's thread is both
// the host's render and its user-interface thread.
#pragma once

#include "bench.h"
#include "plugin/host_interface.h"
#include "plugin/plug_module.h"

namespace orv::bench {

inline constexpr int Rate = 44100;
inline constexpr int HostBlock = 512;

// The host as the plug-in needs it for rendering and for its window: its two scratch buffers and an
// empty host folder; no mix lock to take, since render and window share the one thread.
class PlugHost final : public TPellixPlugHost {
 public:
  PlugHost() : Temp0_(2 * HostBlock), Temp1_(2 * HostBlock) {
    TempBuffer0 = Temp0_.Data();
    TempBuffer1 = Temp1_.Data();
  }
  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord, TPlugWord ID, TPlugWord, TPlugWord) override {
    return ID == HD_GetHostFolder ? reinterpret_cast<TPlugWord>("") : 0;
  }
  void ORV_PLUGCALL OnParamChanged(TPlugWord, int, int) override {}
  void ORV_PLUGCALL OnHint(TPlugWord, const char*) override {}
  void ORV_PLUGCALL Reserved3() override {}
  void ORV_PLUGCALL Reserved4() override {}
  void ORV_PLUGCALL Reserved5() override {}
  void ORV_PLUGCALL Reserved6() override {}
  void ORV_PLUGCALL LockMix() override {}
  void ORV_PLUGCALL UnlockMix() override {}

 private:
  Buffer<float> Temp0_, Temp1_;
};

// Runs the benchmark between the module's start and end; its result is the program's exit code.
template <typename Run>
int InPlugModule(Run&& run) {
  StartPlugModule();
  const int code = run();
  EndPlugModule();
  return code;
}

}  // namespace orv::bench
