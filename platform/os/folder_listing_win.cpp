// Folder listing over the Windows file search.
#include <windows.h>

#include "platform/os/folder_listing.h"
#include "platform/os/wide_path.h"

namespace orv {
namespace {

// The search handle, closed on every way out.
class TFindHandle {
 public:
  // Takes over the search handle: the destructor closes it, so nothing else may. Copying is
  // deleted because two owners would close it twice.
  explicit TFindHandle(HANDLE handle) : Handle_(handle) {}
  TFindHandle(const TFindHandle&) = delete;
  TFindHandle& operator=(const TFindHandle&) = delete;
  ~TFindHandle() {
    // A failed search is marked by INVALID_HANDLE_VALUE, not by null, and must not be passed to
    // FindClose.
    if (Valid()) FindClose(Handle_);
  }
  bool Valid() const { return Handle_ != INVALID_HANDLE_VALUE; }
  HANDLE Get() const { return Handle_; }

 private:
  HANDLE Handle_;
};

constexpr DWORD Unlisted = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

}  // namespace

void ListFolder(std::string_view folder, const std::function<bool(const TFolderEntry&)>& visit) {
  const std::wstring pattern = Wide(std::string(folder) + "*.*");
  WIN32_FIND_DATAW data;
  const TFindHandle find(FindFirstFileW(pattern.c_str(), &data));
  if (!find.Valid()) return;
  do {
    // In a do-while loop, continue goes to the condition, so FindNextFileW still moves on past the
    // entry left out.
    if (data.dwFileAttributes & Unlisted) continue;
    // Only a view into data, which the next FindNextFileW overwrites; Narrow makes the entry's own
    // string before that.
    const std::wstring_view name(data.cFileName);
    const TFolderEntry entry{Narrow(name), (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0};
    if (!visit(entry)) break;
  } while (FindNextFileW(find.Get(), &data));
}

bool FileExists(std::string_view name) {
  if (name.empty()) return false;
  const DWORD attributes = GetFileAttributesW(Wide(name).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace orv
