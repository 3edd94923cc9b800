#include <windows.h>

#include <string>

#include "editor/undo/undo_files.h"
#include "platform/os/wide_path.h"

namespace orv::undo_files {
namespace {

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

}  // namespace

bool MakeFolders(const std::string& Folder) {
  std::wstring path = WidePath(Folder);
  while (path.size() > 1 && IsSeparator(path.back())) path.pop_back();
  if (path.empty()) return false;
  if (IsFolder(path)) return true;
  // Parents first, each made only where it is missing; a drive or share root is never made.
  for (std::size_t at = 1; at < path.size(); ++at) {
    if (!IsSeparator(path[at]) || path[at - 1] == L':' || IsSeparator(path[at - 1])) continue;
    const std::wstring parent = path.substr(0, at);
    if (!IsFolder(parent) && !CreateDirectoryW(parent.c_str(), nullptr) &&
        GetLastError() != ERROR_ALREADY_EXISTS)
      return false;
  }
  if (!CreateDirectoryW(path.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
  return IsFolder(path);
}

TLockFile::TResult TLockFile::TryLock(const std::string& FileName) {
  Release();
  const std::wstring path = WidePath(FileName);
  if (path.empty()) return TResult::Failed;
  // Opened without sharing: every other open of the file fails while it is held, and the file goes
  // when its last handle closes, also when the process ends without closing it.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED ? TResult::Busy : TResult::Failed;
  }
  Handle_ = reinterpret_cast<std::intptr_t>(file);
  return TResult::Locked;
}

void TLockFile::Release() noexcept {
  if (Handle_ == Invalid) return;
  CloseHandle(reinterpret_cast<HANDLE>(Handle_));
  Handle_ = Invalid;
}

}  // namespace orv::undo_files
