// The library's one export and its load and unload. Built into the plug-in library only.
#include <windows.h>

#include <memory>

#include "platform/forms/application.h"
#include "plugin/editor_form.h"
#include "plugin/plug_module.h"
#include "plugin/test_plug.h"

extern "C" __declspec(dllexport) orv::TPellixPlug* ORV_PLUGCALL
    CreatePlugInstance(orv::TPellixPlugHost* Host, orv::TPlugWord Tag) {
  if (!Host) return nullptr;
  try {
    return std::make_unique<orv::TTestPlug>(Tag, *Host, orv::MakeSynthEditorForm).release();
  } catch (...) {
    orv::Application().HandleException(nullptr);
    return nullptr;
  }
}

// The C++ run-time linked into the library keeps a reserve for exceptions thrown while memory is
// short, which it never gives back by itself: it goes with the library, or every unload leaves it.
namespace __gnu_cxx {
void __freeres() noexcept;
}

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD Reason, LPVOID Reserved) {
  if (Reason == DLL_PROCESS_ATTACH) orv::StartPlugModule();
  // At process exit (Reserved set) the process is going anyway and other threads are gone.
  if (Reason == DLL_PROCESS_DETACH && !Reserved) {
    orv::EndPlugModule();
    __gnu_cxx::__freeres();
  }
  return TRUE;
}
