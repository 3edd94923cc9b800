/*
 * Loads a library with dlopen and looks up its entries with dlsym; a null handle stands for
 * nothing loaded.
 */
#include <dlfcn.h>

#include <string>

#include "platform/os/library.h"

namespace orv {

TLibrary TLibrary::Open(std::string_view path) {
  if (path.empty()) return {};
  const std::string terminated(path);
  // RTLD_NOW resolves undefined symbols here, so a missing one fails the load instead of a later
  // call.
  return TLibrary(dlopen(terminated.c_str(), RTLD_NOW | RTLD_LOCAL));
}

TLibraryProc TLibrary::Symbol(const char* name) const {
  if (!Handle_ || !name) return nullptr;
  return reinterpret_cast<TLibraryProc>(dlsym(Handle_, name));
}

void TLibrary::Release() {
  if (Handle_) dlclose(Handle_);
  Handle_ = nullptr;
}

}  // namespace orv
