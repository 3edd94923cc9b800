#include "platform/forms/reg_ini_file.h"

#include <charconv>

namespace orv {
namespace {

// The whole text must be a decimal integer (an optional sign, then digits).
bool ParseInteger(std::string_view Text, int& Value) {
  if (Text.empty()) return false;
  const char* first = Text.data();
  const char* last = first + Text.size();
  if (*first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, Value);
  return error == std::errc() && end == last && first != last;
}

}  // namespace

TRegIniFile::TRegIniFile(std::string_view Key, HKEY RootKey) : RootKey_(RootKey), Key_(Key) {
  TRegistry registry(RootKey_);
  Opened_ = registry.OpenKey(Key_, true);
}

std::string TRegIniFile::SectionPath(std::string_view Section) const {
  if (Section.empty()) return Key_;
  return Key_ + "\\" + std::string(Section);
}

std::string TRegIniFile::ReadString(std::string_view Section, std::string_view Ident,
                                    std::string_view Default) const {
  TRegistry registry(RootKey_);
  if (!registry.OpenKeyReadOnly(SectionPath(Section)) || !registry.ValueExists(Ident))
    return std::string(Default);
  try {
    return registry.ReadString(Ident);
  } catch (const ERegistryException&) {
    return std::string(Default);
  }
}

void TRegIniFile::WriteString(std::string_view Section, std::string_view Ident, std::string_view Value) {
  TRegistry registry(RootKey_);
  if (!registry.OpenKey(SectionPath(Section), true))
    throw ERegistryException("Failed to create key " + SectionPath(Section));
  registry.WriteString(Ident, Value);
}

int TRegIniFile::ReadInteger(std::string_view Section, std::string_view Ident, int Default) const {
  int value = 0;
  const std::string text = ReadString(Section, Ident, "");
  return ParseInteger(text, value) ? value : Default;
}

void TRegIniFile::WriteInteger(std::string_view Section, std::string_view Ident, int Value) {
  WriteString(Section, Ident, std::to_string(Value));
}

bool TRegIniFile::ReadBool(std::string_view Section, std::string_view Ident, bool Default) const {
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(std::string_view Section, std::string_view Ident, bool Value) {
  WriteString(Section, Ident, Value ? "1" : "0");
}

bool TRegIniFile::SectionExists(std::string_view Section) const {
  TRegistry registry(RootKey_);
  return registry.OpenKeyReadOnly(SectionPath(Section));
}

bool TRegIniFile::ValueExists(std::string_view Section, std::string_view Ident) const {
  TRegistry registry(RootKey_);
  return registry.OpenKeyReadOnly(SectionPath(Section)) && registry.ValueExists(Ident);
}

std::vector<std::string> TRegIniFile::ReadSection(std::string_view Section) const {
  TRegistry registry(RootKey_);
  if (!registry.OpenKeyReadOnly(SectionPath(Section))) return {};
  return registry.ValueNames();
}

void TRegIniFile::DeleteKey(std::string_view Section, std::string_view Ident) {
  TRegistry registry(RootKey_);
  if (registry.OpenKey(SectionPath(Section), false)) registry.DeleteValue(Ident);
}

void TRegIniFile::EraseSection(std::string_view Section) {
  TRegistry registry(RootKey_);
  if (registry.OpenKey(Key_, false)) registry.DeleteKey(Section);
}

}  // namespace orv
