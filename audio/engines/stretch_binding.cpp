// The stretch engine library, loaded once by path and freed when the system goes.
#include "audio/engines/stretch_binding.h"

#include "audio/engines/time_stretcher.h"
#include "platform/os/codecs.h"
#include "platform/os/library.h"

namespace orv {
namespace {

struct TStretchBinding {
  TLibrary Library;
  TElProCreateInstance Create = nullptr;
};

TStretchBinding& Binding() {
  static TStretchBinding binding;
  return binding;
}

bool Bind() {
  TStretchBinding& binding = Binding();
  if (binding.Create) return true;
  int systemError = 0;
  TLibrary library = OpenDecoderLibrary(StretchLibraryPath, systemError);
  if (!library) return false;
  const auto create = reinterpret_cast<TElProCreateInstance>(library.Symbol(StretchCreateName));
  // Without its export the library is of no use; it goes again, and the next call tries anew.
  if (!create) return false;
  binding.Library = std::move(library);
  binding.Create = create;
  return true;
}

struct TStretchUnloader {
  // What the unloader frees is made first, so that it is still there when the unloader goes.
  TStretchUnloader() {
    Binding();
    FreeStretchPlanes();
  }
  ~TStretchUnloader() { UnloadStretchLibrary(); }
} StretchUnloader;

}  // namespace

std::string StretchLibraryPath(StretchLibraryName);

IStretchEngine* CreateStretchEngine(int blockSize, int channels, int mode, float sampleRate) {
  if (!Bind()) return nullptr;
  return Binding().Create(blockSize, channels, sampleRate, mode);
}

void UnloadStretchLibrary() {
  TStretchBinding& binding = Binding();
  binding.Create = nullptr;
  binding.Library.Release();
  FreeStretchPlanes();
}

}  // namespace orv
