/*
 * Keeps the data folder and the four dialog start folders in function-local statics, created on
 * first use. SetDataFolder derives the undo and dialog folders from the data folder and overwrites
 * any start folder a dialog had stored.
 */
#include "editor/frame/data_folder.h"

#include <algorithm>
#include <utility>

#include "editor/undo/undo_folder.h"

namespace orv {
namespace {

constexpr const char* FileFolderNames[FileFolderCount] = {"Samples", "Envelopes", "LFO", "Maps"};

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& DataFolder() { return Folder(); }

void SetDataFolder(std::string Folder_) {
  if (!Folder_.empty() && Folder_.back() != '\\' && Folder_.back() != '/') Folder_ += '\\';
  Folder() = std::move(Folder_);
  const std::string& folder = Folder();
  SetUndoFolder(folder.empty() ? std::string() : folder + "Undo\\");
  for (int i = 0; i < FileFolderCount; ++i)
    FileFolders()[static_cast<std::size_t>(i)] = folder.empty() ? std::string() : folder + FileFolderNames[i];
}

TFileFolders& FileFolders() {
  static TFileFolders folders;
  return folders;
}

std::string& FileFolder(int Kind) {
  // Kind -1 gives index 0 and Kind 2 gives index 3; Kind 5 would give 6 and is clamped to 3.
  return FileFolders()[static_cast<std::size_t>(std::clamp(Kind + 1, 0, FileFolderCount - 1))];
}

std::string FolderOfFile(const std::string& FileName) {
  const std::size_t slash = FileName.find_last_of("\\/:");
  if (slash == std::string::npos) return {};
  // A drive's root keeps what makes it one ("C:\", "C:").
  const bool root = FileName[slash] == ':' || (slash > 0 && FileName[slash - 1] == ':');
  // "C:\a.wav" has its slash at 2, after a colon, so 3 characters stay; "C:\x\a.wav" is cut at 4
  // to "C:\x".
  return FileName.substr(0, root ? slash + 1 : slash);
}

}  // namespace orv
