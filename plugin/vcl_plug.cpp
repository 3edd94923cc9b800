#include "plugin/vcl_plug.h"

#include <cstring>

#include "platform/forms/application.h"
#include "platform/sigprims/sigprims.h"
#include "plugin/plug_instances.h"

namespace orv {
namespace {

constexpr const char* SigPrimsFile = "SigPrims.dll";

}  // namespace

TVclPellixPlug::TVclPellixPlug(TPlugWord Tag_, TPellixPlugHost& Host) : Host_(Host) {
  Tag = Tag_;
  // Modal dialogs and message boxes are owned by the host's window from now on.
  Application().SetHandle(Host_.AppHandle);
  // The application's idle tracking is not ours to run: the windows of the layer follow the mouse from
  // their own messages, and `Idle` does the rest when the host says so.
  AddPlugInstance(*this);
  try {
    const auto folder = reinterpret_cast<const char*>(Host_.Dispatcher(Tag, HD_GetHostFolder, 0, 0));
    if (folder) HostFolder_ = folder;
    SetSigPrimsPath((HostFolder_ + SigPrimsFile).c_str());
    // Without the library our own primitives serve.
    (void)LoadSigPrims();
  } catch (...) {
    RemovePlugInstance(*this);
    throw;
  }
}

TVclPellixPlug::~TVclPellixPlug() {
  RemovePlugInstance(*this);
  // The layer's hidden window and classes go with the last instance, so the library can be unloaded.
  if (PlugInstanceCount() == 0) Application().Shutdown();
}

void TVclPellixPlug::DestroyPlug() {
  try {
    delete this;
  } catch (...) {
    // A destructor that fails has no one left to report to.
  }
}

template <class Result, class Body>
Result TVclPellixPlug::Guard(Result Fallback, Body&& Run) {
  try {
    return Run();
  } catch (...) {
    HandleOperationError();
    return Fallback;
  }
}

TPlugWord TVclPellixPlug::Dispatcher(TPlugWord ID, TPlugWord Index, TPlugWord Value) {
  return Guard(TPlugWord{0}, [&] { return DoDispatcher(ID, Index, Value); });
}

void TVclPellixPlug::Idle() {
  Guard(0, [&] {
    // The descendant's tick first, then the control under the pointer.
    DoIdle();
    TrackPointer();
    return 0;
  });
}

void TVclPellixPlug::SaveRestoreState(IStream* Stream, BOOL Save) {
  Guard(0, [&] {
    DoSaveRestoreState(Stream, Save != FALSE);
    return 0;
  });
}

void TVclPellixPlug::GetName(int Section, int Index, int Value, char* Name) {
  Guard(0, [&] {
    DoGetName(Section, Index, Value, Name);
    return 0;
  });
}

int TVclPellixPlug::ProcessEvent(int EventID, int EventValue, int Flags) {
  return Guard(0, [&] { return DoProcessEvent(EventID, EventValue, Flags); });
}

int TVclPellixPlug::ProcessParam(int Index, int Value, int Flags) {
  return Guard(0, [&] { return DoProcessParam(Index, Value, Flags); });
}

// The audio thread shows nothing: a block that fails passes its input through.
void TVclPellixPlug::RenderEffect(const float* Source, float* Dest, int Length) {
  try {
    DoRenderEffect(Source, Dest, Length);
  } catch (...) {
    PassThrough(Source, Dest, Length);
  }
}

TPlugWord TVclPellixPlug::DoDispatcher(TPlugWord, TPlugWord, TPlugWord) { return 0; }
void TVclPellixPlug::DoIdle() {}
void TVclPellixPlug::DoSaveRestoreState(IStream*, bool) {}
void TVclPellixPlug::DoGetName(int, int, int, char*) {}
int TVclPellixPlug::DoProcessEvent(int, int, int) { return 0; }
int TVclPellixPlug::DoProcessParam(int, int, int) { return 0; }
void TVclPellixPlug::DoRenderEffect(const float* Source, float* Dest, int Length) {
  PassThrough(Source, Dest, Length);
}

void TVclPellixPlug::HandleOperationError() noexcept { Application().HandleException(nullptr); }

void TVclPellixPlug::ProcessAllParams() {
  const int count = Info ? Info->NumParams : 0;
  for (int i = 0; i < count; ++i) {
    const int value = DoProcessParam(i, 0, ppGet);
    DoProcessParam(i, value, ppStore | ppUpdateControl);
  }
}

void TVclPellixPlug::PassThrough(const float* Source, float* Dest, int Length) {
  constexpr std::size_t FrameFloats = 2;
  if (Dest == Source || Length <= 0 || !Source || !Dest) return;
  std::memmove(Dest, Source, static_cast<std::size_t>(Length) * FrameFloats * sizeof(float));
}

}  // namespace orv
