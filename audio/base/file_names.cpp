#include "audio/base/file_names.h"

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

}  // namespace orv
