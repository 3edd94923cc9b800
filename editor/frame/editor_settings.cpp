/*
 * Holds the registry key, recent files and state clipboard in function-local statics, handed out
 * by reference, and provides the list operations that keep the recent files at a fixed length.
 */
#include "editor/frame/editor_settings.h"

#include <algorithm>
#include <utility>

namespace orv {
namespace {

std::string& RegKey() {
  static std::string key;
  return key;
}

}  // namespace

const std::string& PlugRegKey() { return RegKey(); }
void SetPlugRegKey(std::string Key) { RegKey() = std::move(Key); }

std::vector<std::string>& RecentFiles() {
  static std::vector<std::string> files;
  return files;
}

void PushRecentFile(std::vector<std::string>& Files, const std::string& FileName) {
  if (Files.empty()) return;
  const auto last = Files.end() - 1;
  const auto found = std::find(Files.begin(), last, FileName);
  // Without a match, found is the last entry. With {a,b,c,d}, pushing c gives {c,a,b,d}; pushing x
  // rotates d to the front, where x replaces it: {x,a,b,c}.
  std::rotate(Files.begin(), found, found + 1);
  Files.front() = FileName;
}

std::vector<std::string> CollectRecentFiles(std::span<const std::string> Stored,
                                            const std::function<bool(const std::string&)>& Exists) {
  std::vector<std::string> files(RecentFileCount);
  std::size_t next = 0;
  // Only the first ten stored names are read, so next stays within files and a refused name is not
  // made up for by an eleventh.
  for (const std::string& name : Stored.first(std::min<std::size_t>(Stored.size(), RecentFileCount)))
    if (!name.empty() && Exists(name)) files[next++] = name;
  return files;
}

std::string_view FileNameOnly(std::string_view FileName) {
  const std::size_t slash = FileName.find_last_of("\\/:");
  // The result points into the caller's characters and must not outlive them.
  return slash == std::string_view::npos ? FileName : FileName.substr(slash + 1);
}

TMemoryStream& EnvStateClipboard() {
  static TMemoryStream clipboard;
  return clipboard;
}

}  // namespace orv
