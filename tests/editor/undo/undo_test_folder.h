// A fresh undo folder for one test, under the system's temporary folder, removed afterwards; the
// process-wide undo folder points at it while the test runs.
#pragma once

#include <filesystem>
#include <string>
#include <system_error>

#include "editor/undo/undo_folder.h"

namespace orv::undotest {

inline std::string Utf8(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
}

class TTestFolder {
 public:
  explicit TTestFolder(const std::string& name) {
    Root = std::filesystem::temp_directory_path() / ("orv_undo_" + name + "_" + std::to_string(Counter()++));
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
    Folder = Root / "Data" / "Undo";
    SetUndoFolder(Utf8(Folder) + static_cast<char>(std::filesystem::path::preferred_separator));
  }
  TTestFolder(const TTestFolder&) = delete;
  TTestFolder& operator=(const TTestFolder&) = delete;
  ~TTestFolder() {
    SetUndoFolder("");
    std::error_code ignored;
    std::filesystem::remove_all(Root, ignored);
  }

  std::filesystem::path Root;
  std::filesystem::path Folder;

 private:
  static int& Counter() {
    static int counter = 0;
    return counter;
  }
};

}  // namespace orv::undotest
