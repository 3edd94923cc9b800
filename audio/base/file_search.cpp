/*
 * Finds files by extension and picks free names for new ones. FindFiles closes the start folder
 * with a backslash and hands it to TSearch, whose Folder method calls itself for sub-folders. Both
 * prefixes it passes down are empty or end in a backslash, so names can simply be appended.
 * UniqueFileName works apart from that, probing one candidate after another.
 */
#include "audio/base/file_search.h"

#include <algorithm>
#include <cstdint>

#include "audio/base/file_names.h"
#include "platform/os/folder_listing.h"

namespace orv {
namespace {

// A number beyond this after the "_" is kept as part of the name, so counting on cannot overflow.
constexpr std::int64_t MaxTakeNumber = 999999999;

// Where the extension of the name part starts (its dot), or the end when it has none.
std::size_t ExtensionStart(std::string_view FileName) {
  const std::size_t folderEnd = FileName.find_last_of("\\/:");
  const std::size_t nameStart = folderEnd == std::string_view::npos ? 0 : folderEnd + 1;
  const std::size_t dot = FileName.rfind('.');
  // A dot inside a folder name is no extension: in "a.b\take" it stands at 1, before nameStart 4,
  // so the size is returned.
  return dot == std::string_view::npos || dot < nameStart ? FileName.size() : dot;
}

bool IsDigit(char C) { return C >= '0' && C <= '9'; }

struct TSearch {
  std::span<const std::string> Exts;
  std::vector<std::string>& List;
  TFindFilesOptions Options;

  bool Folder(const std::string& folder, const std::string& relative) const {
    bool found = false;
    ListFolder(folder, [&](const TFolderEntry& entry) {
      if (entry.IsFolder) {
        // Without the name test, "." and ".." would send the recursion round in circles.
        if ((Options & ffRecurse) && IsRealDirName(entry.Name)) {
          found |= Folder(folder + entry.Name + '\\', relative + entry.Name + '\\');
        }
        return true;
      }
      if (std::find(Exts.begin(), Exts.end(), UpperFileExt(entry.Name)) == Exts.end()) return true;
      found = true;
      if (Options & ffFirstOnly) return false;
      const std::string name =
          (Options & ffNoExtension) ? entry.Name.substr(0, ExtensionStart(entry.Name)) : entry.Name;
      List.push_back(((Options & ffRelativeNames) ? relative : folder) + name);
      return true;
    });
    return found;
  }
};

}  // namespace

bool IsRealDirName(std::string_view Name) { return Name != "." && Name != ".."; }

void AddBackslash(std::string& Path) {
  if (Path.empty() || Path.back() != '\\') Path += '\\';
}

std::string UniqueFileName(const std::string& FileName) {
  if (!FileExists(FileName)) return FileName;
  const std::size_t extStart = ExtensionStart(FileName);
  std::string name = FileName.substr(0, extStart);
  const std::string ext = FileName.substr(extStart);

  std::size_t digits = name.size();
  while (digits > 0 && IsDigit(name[digits - 1])) --digits;
  std::int64_t number = 1;
  // Digits count only straight after a "_": "take_5" is cut to "take" with number 5, while "take5"
  // stays whole and gives "take5_2".
  if (digits > 0 && name[digits - 1] == '_') {
    std::int64_t value = 0;
    // Testing the limit before each digit keeps value below 10^10, however long the run of digits
    // is.
    for (std::size_t i = digits; i < name.size() && value <= MaxTakeNumber; ++i)
      value = value * 10 + (name[i] - '0');
    if (value <= MaxTakeNumber) {
      number = value;
      name.resize(digits - 1);
    }
  }
  for (;;) {
    ++number;
    std::string candidate = name + '_';
    candidate.append(std::to_string(number)).append(ext);
    if (!FileExists(candidate)) return candidate;
  }
}

bool FindFiles(std::string Folder, std::span<const std::string> Exts, std::vector<std::string>& List,
               TFindFilesOptions Options) {
  // Tested before AddBackslash, which would turn an empty folder into "\", the root of the current
  // drive.
  if (Folder.empty()) return false;
  AddBackslash(Folder);
  return TSearch{Exts, List, Options}.Folder(Folder, {});
}

}  // namespace orv
