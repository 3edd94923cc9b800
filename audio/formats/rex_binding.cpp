// The binding of the outside REX decoder: loaded once by path, its version checked, fourteen entries
// resolved by name, released at unload.
#include <array>
#include <cassert>

#include "audio/formats/rex.h"
#include "platform/os/codecs.h"

namespace orv {
namespace {

constexpr int FirstAcceptedVersion = 1001001;  // 1.1.1 as major x 1000000 + minor x 1000 + release

// Null until `Resolve` fills a set. The call wrappers test only `Loaded` before they call through
// a pointer, so a set with a null in it must never reach the binding.
struct TRexEntries {
  TREXOpen Open = nullptr;
  TREXClose Close = nullptr;
  TREXCreate Create = nullptr;
  TREXDelete Delete = nullptr;
  TREXGetInfo GetInfo = nullptr;
  TREXGetInfoFromBuffer GetInfoFromBuffer = nullptr;
  TREXGetCreatorInfo GetCreatorInfo = nullptr;
  TREXGetSliceInfo GetSliceInfo = nullptr;
  TREXSetOutputSampleRate SetOutputSampleRate = nullptr;
  TREXRenderSlice RenderSlice = nullptr;
  TREXStartPreview StartPreview = nullptr;
  TREXStopPreview StopPreview = nullptr;
  TREXRenderPreviewBatch RenderPreviewBatch = nullptr;
  TREXSetPreviewTempo SetPreviewTempo = nullptr;
};

// The process-wide state. `Loaded` goes true only after the library and a complete set of entries
// are stored, and every wrapper relies on that.
struct TRexBinding {
  TLibrary Library;
  bool Loaded = false;
  TRexEntries Entries;
};

// A function-local static is built on the first call, so code that runs during static
// initialisation finds it ready too.
TRexBinding& Binding() {
  static TRexBinding binding;
  return binding;
}

// Every entry by its exported name; true when all were found.
bool Resolve(const TLibrary& library, TRexEntries& e) {
  bool all = true;
  // `entry` is a reference, so its type must lose the reference before it can serve as the
  // function pointer type of the cast. A missing name leaves a null and turns `all` false for
  // good; the remaining names are still looked up.
  const auto bind = [&](auto& entry, const char* name) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(library.Symbol(name));
    all = all && entry != nullptr;
  };
  bind(e.Open, "Open");
  bind(e.Close, "Close");
  bind(e.Create, "REXCreate");
  bind(e.Delete, "REXDelete");
  bind(e.GetInfo, "REXGetInfo");
  bind(e.GetInfoFromBuffer, "REXGetInfoFromBuffer");
  bind(e.GetCreatorInfo, "REXGetCreatorInfo");
  bind(e.GetSliceInfo, "REXGetSliceInfo");
  bind(e.SetOutputSampleRate, "REXSetOutputSampleRate");
  bind(e.RenderSlice, "REXRenderSlice");
  bind(e.StartPreview, "REXStartPreview");
  bind(e.StopPreview, "REXStopPreview");
  bind(e.RenderPreviewBatch, "REXRenderPreviewBatch");
  bind(e.SetPreviewTempo, "REXSetPreviewTempo");
  return all;
}

int LoadFailure(int systemError) {
  switch (systemError) {
    case SystemErrorTooManyHandles:
    case SystemErrorNoMemory:
    case SystemErrorOutOfMemory:
      return RexLibraryNoMemory;
    case SystemErrorModuleNotFound:
      return RexLibraryNotFound;
    default:
      return RexLibraryFailed;
  }
}

// Unloads the library when the system goes.
struct TRexUnloader {
  // The binding is made first, so that it still exists when this goes.
  TRexUnloader() { Binding(); }
  // Statics go in reverse order of their completed construction, so the binding outlives this
  // object and "Close" can still be called through it.
  ~TRexUnloader() { UnloadRexLibrary(); }
} RexUnloader;

}  // namespace

std::string RexLibraryPath(RexLibraryName);

int RexVersionResult(int major, int minor, int release) {
  if (major > 1) return RexLibraryTooNew;
  // The version is compared as one number: 1.1.0 gives 1001000 and is refused, 1.2.0 gives 1002000
  // and passes.
  if (major == 1 && major * 1000000 + minor * 1000 + release >= FirstAcceptedVersion) return RexLibraryBound;
  return RexLibraryTooOld;
}

// Works on locals and stores them only at the end, so each early return leaves the binding unbound
// and the next call starts from the beginning.
int LoadRexLibrary() {
  TRexBinding& binding = Binding();
  if (binding.Loaded) return RexLibraryBound;
  if (!SystemRunsDecoders()) return RexSystemTooOld;
  int systemError = 0;
  TLibrary library = OpenDecoderLibrary(RexLibraryPath, systemError);
  if (!library) return LoadFailure(systemError);
  int major = 0, minor = 0, release = 0;
  const TLibraryVersion version = LibraryFileVersion(library, major, minor, release);
  if (version == TLibraryVersion::NoPath) return RexLibraryFailed;
  // A version that could not be read counts as too old; only an unreadable path, handled above, is
  // a general failure.
  const int versionResult =
      version == TLibraryVersion::Read ? RexVersionResult(major, minor, release) : RexLibraryTooOld;
  // Decided before any entry is resolved, so "Open" is never called in a version outside the
  // accepted range.
  if (versionResult != RexLibraryBound) return versionResult;
  TRexEntries entries;
  if (!Resolve(library, entries)) return RexLibraryFailed;
  // The library sets itself up before its first object; "Close" at unload is the other half.
  if (entries.Open() != REXSuccess) return RexLibraryFailed;
  // The entries point into the library's code, so the binding takes over the library together with
  // them.
  binding.Library = std::move(library);
  binding.Entries = entries;
  binding.Loaded = true;
  return RexLibraryBound;
}

void UnloadRexLibrary() {
  TRexBinding& binding = Binding();
  // Makes a second call harmless, such as the one from `RexUnloader` after an explicit unload.
  if (!binding.Loaded) return;
  // "Close" is code inside the library, so it has to run before the release, while its pointer is
  // still set.
  binding.Entries.Close();
  binding.Entries = TRexEntries{};
  binding.Library.Release();
  binding.Loaded = false;
}

bool RexLibraryLoaded() { return Binding().Loaded; }

// The wrappers share one pattern: 200 differs from `REXSuccess`, so a caller that compares with
// success treats an unbound library as a failed call.
int REXCreate(REXHandle& handle, const char* buffer, std::int32_t size, void* callback, void* userData) {
  const TRexBinding& b = Binding();
  return b.Loaded ? b.Entries.Create(&handle, buffer, size, callback, userData) : RexNotBound;
}

int REXDelete(REXHandle& handle) {
  const TRexBinding& b = Binding();
  // Stops a debug build; where asserts are compiled out, the next line answers 200 instead.
  assert(b.Loaded && "REXDelete without the library");
  return b.Loaded ? b.Entries.Delete(&handle) : RexNotBound;
}

int REXGetInfo(REXHandle handle, std::int32_t infoSize, REXInfo& info) {
  const TRexBinding& b = Binding();
  return b.Loaded ? b.Entries.GetInfo(handle, infoSize, &info) : RexNotBound;
}

int REXGetCreatorInfo(REXHandle handle, std::int32_t infoSize, REXCreatorInfo& info) {
  const TRexBinding& b = Binding();
  return b.Loaded ? b.Entries.GetCreatorInfo(handle, infoSize, &info) : RexNotBound;
}

int REXGetSliceInfo(REXHandle handle, std::int32_t index, std::int32_t infoSize, REXSliceInfo& info) {
  const TRexBinding& b = Binding();
  return b.Loaded ? b.Entries.GetSliceInfo(handle, index, infoSize, &info) : RexNotBound;
}

int REXRenderSlice(REXHandle handle, std::int32_t index, std::int32_t length, float* buffers[2]) {
  const TRexBinding& b = Binding();
  return b.Loaded ? b.Entries.RenderSlice(handle, index, length, buffers) : RexNotBound;
}

}  // namespace orv
