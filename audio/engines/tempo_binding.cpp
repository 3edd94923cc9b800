// The beat tracker's binding: the library is loaded once by path and its one export resolved by
// name; a failed load is tried again on the next call.
#include "audio/engines/tempo_binding.h"

#include "audio/base/fpu.h"
#include "platform/os/codecs.h"
#include "platform/os/library.h"

namespace orv {
namespace {

struct TTempoBinding {
  TLibrary Library;
  TAuftaktCreateInstance Create = nullptr;
};

TTempoBinding& Binding() {
  static TTempoBinding binding;
  return binding;
}

bool Load(TTempoBinding& binding) {
  if (binding.Create) return true;
  int systemError = 0;
  TLibrary library = OpenDecoderLibrary(TempoLibraryPath, systemError);
  if (!library) return false;
  const auto create = reinterpret_cast<TAuftaktCreateInstance>(library.Symbol(TempoCreateName));
  if (!create) return false;  // the library goes again with its object here
  binding.Library = std::move(library);
  binding.Create = create;
  return true;
}

// Releases the library when the system goes.
struct TTempoUnloader {
  // The binding is made first, so that it still exists when this goes.
  TTempoUnloader() { Binding(); }
  ~TTempoUnloader() { UnloadTempoLibrary(); }
} TempoUnloader;

}  // namespace

std::string TempoLibraryPath(TempoLibraryName);

TTempoTrackerPtr CreateTempoTracker(int sampleRate, int channels) {
  TTempoBinding& binding = Binding();
  TTempoTrackerPtr tracker;
  if (Load(binding)) tracker.reset(binding.Create(sampleRate, channels));
  // Loading and creating run the library's code, which may leave its own floating-point mode.
  ResetFPU();
  return tracker;
}

void UnloadTempoLibrary() {
  TTempoBinding& binding = Binding();
  binding.Create = nullptr;
  binding.Library.Release();
}

bool TempoLibraryLoaded() { return Binding().Create != nullptr; }

}  // namespace orv
