/*
 * Maps a whole file read-only through a file handle, a mapping object and a view, made in that
 * order. Only the last two outlive Open, and they are stored together once the view exists, so a
 * failure leaves the object empty.
 */
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>

#include "platform/os/file_mapping.h"
#include "platform/os/wide_path.h"

namespace orv {

TFileMapping::TOpenResult TFileMapping::Open(std::string_view fileName) {
  Close();
  const std::wstring wide = WidePath(fileName);
  if (wide.empty()) return TOpenResult::CannotOpen;
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return TOpenResult::CannotOpen;
  LARGE_INTEGER size{};
  HANDLE mapping = nullptr;
  // A view must fit the address space; an empty file has no mapping at all.
  if (GetFileSizeEx(file, &size) && size.QuadPart > 0 &&
      static_cast<std::uint64_t>(size.QuadPart) <= std::numeric_limits<std::size_t>::max()) {
    // Zero for both size halves makes the mapping as long as the file.
    mapping = CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
  }
  CloseHandle(file);  // the mapping keeps the file
  if (!mapping) return TOpenResult::CannotMap;
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
  if (!view) {
    // Handle_ is not set yet, so Close would not release this mapping.
    CloseHandle(mapping);
    return TOpenResult::CannotMap;
  }
  View_ = static_cast<const std::byte*>(view);
  Size_ = static_cast<std::size_t>(size.QuadPart);
  Handle_ = mapping;
  return TOpenResult::Mapped;
}

void TFileMapping::Close() noexcept {
  // The view goes first, then the mapping object it was made from.
  if (View_) UnmapViewOfFile(View_);
  if (Handle_) CloseHandle(static_cast<HANDLE>(Handle_));
  View_ = nullptr;
  Size_ = 0;
  Handle_ = nullptr;
}

}  // namespace orv
