#include "audio/base/file_names.h"

#include <array>

namespace orv {
namespace {

constexpr std::string_view FolderEnds = "\\/:";

std::string_view NamePart(std::string_view FileName) {
  const std::size_t end = FileName.find_last_of(FolderEnds);
  return end == std::string_view::npos ? FileName : FileName.substr(end + 1);
}

// Where the extension of a name part starts, or its size when it has none.
std::size_t ExtStart(std::string_view Name) {
  const std::size_t dot = Name.rfind('.');
  return dot == std::string_view::npos ? Name.size() : dot;
}

// ASCII only: other letters keep their case, which leaves UTF-8 sequences intact.
char AsciiUpper(char C) { return C >= 'a' && C <= 'z' ? static_cast<char>(C - 'a' + 'A') : C; }
char AsciiLower(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C; }

// What Windows refuses in a file name besides control characters.
constexpr std::string_view ForbiddenChars = "<>:\"/\\|?*";
constexpr char Replacement = '_';

// Names that open a device whatever extension follows them.
constexpr std::array<std::string_view, 24> DeviceNames = {
    "CON",  "PRN",  "AUX",  "NUL",  "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7",   "COM8",
    "COM9", "LPT1", "LPT2", "LPT3", "LPT4", "LPT5", "LPT6", "LPT7", "LPT8", "LPT9", "CONIN$", "CONOUT$"};

bool IsDeviceName(std::string_view Name) {
  // The device is named by what comes before the first dot, trailing spaces ignored ("NUL .txt").
  std::string stem(Name.substr(0, Name.find('.')));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = AsciiUpper(c);
  for (const std::string_view device : DeviceNames)
    if (stem == device) return true;
  return false;
}

}  // namespace

std::string UpperFileExt(std::string_view FileName) {
  const std::string_view name = NamePart(FileName);
  std::string ext(name.substr(ExtStart(name)));
  for (char& c : ext) c = AsciiUpper(c);
  return ext;
}

std::string FileNameNoExt(std::string_view FileName) {
  const std::string_view name = NamePart(FileName);
  return std::string(name.substr(0, ExtStart(name)));
}

std::string LowerFileName(std::string_view FileName) {
  std::string name(NamePart(FileName));
  for (char& c : name) c = AsciiLower(c);
  return name;
}

std::string ChangeFileExt(std::string_view FileName, std::string_view Ext) {
  const std::size_t nameStart = FileName.size() - NamePart(FileName).size();
  std::string result(FileName.substr(0, nameStart + ExtStart(FileName.substr(nameStart))));
  result += Ext;
  return result;
}

std::string SafeFileName(std::string_view Name) {
  std::string safe(Name);
  for (char& c : safe) {
    if (static_cast<unsigned char>(c) < 32 || ForbiddenChars.find(c) != std::string_view::npos)
      c = Replacement;
  }
  for (auto c = safe.rbegin(); c != safe.rend() && (*c == '.' || *c == ' '); ++c) *c = Replacement;
  if (safe.empty() || IsDeviceName(safe)) safe.insert(safe.begin(), Replacement);
  return safe;
}

}  // namespace orv
