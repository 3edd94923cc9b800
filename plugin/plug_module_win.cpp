/*
 * Records the library's folder and the try-enter flag at module start, after the floating-point,
 * block-procedure, clipboard and mouse-capture set-up; TPlayLock::TryEnter reads that flag. Until
 * StartPlugModule has run, the folder is empty and TryEnter waits.
 */
#include <windows.h>

#include "audio/base/fpu.h"
#include "audio/dsp/kernels.h"
#include "audio/formats/wav_clipboard.h"
#include "platform/forms/application.h"
#include "platform/forms/win_text.h"
#include "plugin/play_lock.h"
#include "plugin/plug_module.h"
#include "ui/base/mouse_capture.h"

namespace orv {
namespace {

std::string TheModuleFolder;
// Every system that runs this library has the try-enter; the question stays for the render's sake.
bool TheUseTryEnterCS = false;

std::string FolderOfThisModule() {
  HMODULE module = nullptr;
  // Looking the module up by an address inside it finds this library rather than the host's
  // program; the reference count stays unchanged, so nothing has to be released.
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          reinterpret_cast<LPCWSTR>(&FolderOfThisModule), &module))
    return {};
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    // A truncated path returns the full buffer size, so only a smaller length is complete;
    // otherwise 260 characters become 520 and the call is repeated.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const auto separator = path.find_last_of(L"\\/");
  path.resize(separator == std::wstring::npos ? 0 : separator + 1);
  return Narrow(path);
}

}  // namespace

const std::string& ModuleFolder() { return TheModuleFolder; }
bool UseTryEnterCS() { return TheUseTryEnterCS; }

// True means the section is held and the caller must leave it; without try-enter this blocks.
bool TPlayLock::TryEnter() {
  if (!UseTryEnterCS()) {
    Enter();
    return true;
  }
  return TryEnterCriticalSection(&Section_) != FALSE;
}

void StartPlugModule() {
  InitFloatingPoint();
  InitBlockProcs();
  InstallWAVClipboard();
  InitializeMouseCapture();
  TheModuleFolder = FolderOfThisModule();
  // Try-enter arrived with the fifth major version of the system.
  constexpr DWORD TryEnterMajor = 5;
  const DWORD version = GetVersion();
  TheUseTryEnterCS = LOBYTE(LOWORD(version)) >= TryEnterMajor;
}

void EndPlugModule() {
  Application().SetHandle(nullptr);
  TheModuleFolder.clear();
}

}  // namespace orv
