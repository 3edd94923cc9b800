#include <windows.h>

#include <string>

#include "platform/os/library.h"

namespace orv {
namespace {

// The path in UTF-16 for the wide loader; empty when it is not valid UTF-8.
std::wstring WidePath(std::string_view path) {
  if (path.empty()) return {};
  const int size = static_cast<int>(path.size());
  const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, nullptr, 0);
  if (wide <= 0) return {};
  std::wstring result(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(), size, result.data(), wide);
  return result;
}

}  // namespace

TLibrary TLibrary::Open(std::string_view path) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return {};
  return TLibrary(LoadLibraryW(wide.c_str()));
}

TLibraryProc TLibrary::Symbol(const char* name) const {
  if (!Handle_ || !name) return nullptr;
  return reinterpret_cast<TLibraryProc>(GetProcAddress(static_cast<HMODULE>(Handle_), name));
}

void TLibrary::Release() {
  if (Handle_) FreeLibrary(static_cast<HMODULE>(Handle_));
  Handle_ = nullptr;
}

}  // namespace orv
