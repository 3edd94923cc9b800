// Folder listing over the POSIX directory calls. Names starting with a dot count as hidden.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/os/folder_listing.h"

namespace orv {
namespace {

std::string NativePath(std::string_view path) {
  std::string native(path);
  std::replace(native.begin(), native.end(), '\\', '/');
  return native;
}

bool IsHidden(std::string_view name) {
  return !name.empty() && name[0] == '.' && name != "." && name != "..";
}

}  // namespace

void ListFolder(std::string_view folder, const std::function<bool(const TFolderEntry&)>& visit) {
  const std::string path = NativePath(folder);
  DIR* dir = opendir(path.empty() ? "." : path.c_str());
  if (!dir) return;
  // Read whole and sorted, as the Windows search lists them, and closed before visiting.
  std::vector<TFolderEntry> entries;
  while (const dirent* e = readdir(dir)) {
    if (IsHidden(e->d_name)) continue;
    struct stat info;
    const bool folderEntry = stat((path + e->d_name).c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    entries.push_back({e->d_name, folderEntry});
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const TFolderEntry& a, const TFolderEntry& b) { return a.Name < b.Name; });
  for (const TFolderEntry& entry : entries) {
    if (!visit(entry)) break;
  }
}

bool FileExists(std::string_view name) {
  struct stat info;
  return !name.empty() && stat(NativePath(name).c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace orv
