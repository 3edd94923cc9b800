#include "editor/frame/data_folder.h"

#include <utility>

namespace orv {
namespace {

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

const std::string& DataFolder() { return Folder(); }

void SetDataFolder(std::string Folder_) {
  if (!Folder_.empty() && Folder_.back() != '\\' && Folder_.back() != '/') Folder_ += '\\';
  Folder() = std::move(Folder_);
}

}  // namespace orv
