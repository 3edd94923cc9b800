/*
 * Loads a library by its wide path and finds its entries with GetProcAddress; a null handle means
 * nothing is loaded.
 */
#include <windows.h>

#include <string>

#include "platform/os/library.h"
#include "platform/os/wide_path.h"

namespace orv {

TLibrary TLibrary::Open(std::string_view path) {
  const std::wstring wide = WidePath(path);
  // Covers an empty path and one that is malformed UTF-8; neither reaches LoadLibraryW.
  if (wide.empty()) return {};
  return TLibrary(LoadLibraryW(wide.c_str()));
}

TLibraryProc TLibrary::Symbol(const char* name) const {
  if (!Handle_ || !name) return nullptr;
  return reinterpret_cast<TLibraryProc>(GetProcAddress(static_cast<HMODULE>(Handle_), name));
}

void TLibrary::Release() {
  if (Handle_) FreeLibrary(static_cast<HMODULE>(Handle_));
  // Cleared so that the destructor does not free the library again after an explicit Release.
  Handle_ = nullptr;
}

}  // namespace orv
