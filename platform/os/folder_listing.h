// The file system as the file routines see it: whether a file exists, and the entries of a folder.
// Names are Windows paths in UTF-8; the native build reads "\" as its own separator. Any thread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orv {

struct TFolderEntry {
  std::string Name;  // without folder; "." and ".." are listed too
  bool IsFolder = false;
};

// Calls Visit for every entry of Folder (a path ending in a separator) that is neither hidden nor a
// system entry, until Visit returns false. The search is closed before this returns. Nothing is
// visited for a folder that cannot be read.
void ListFolder(std::string_view folder, const std::function<bool(const TFolderEntry&)>& visit);

// True when Name names an existing file (not a folder).
bool FileExists(std::string_view name);

}  // namespace orv
