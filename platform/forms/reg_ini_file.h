// `TRegIniFile`: a registry key read and written like a settings file of sections. A section is a
// subkey path below the key ("Environment", "Tools\MEBlurToolForm"; empty for the key itself), made
// when a value is written into it. Integers are stored as decimal text and Booleans as "1" or "0",
// both string values; reading turns the text back, and a missing value or section, a value of another
// type or a text that is not a decimal integer yields the default given. A Boolean reads as True for
// any non-zero number. User-interface thread only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/registry.h"

namespace orv {

class TRegIniFile {
 public:
  // Opens (or makes) Key below RootKey; a key that cannot be opened reads as empty and writes fail
  // with `ERegistryException`.
  explicit TRegIniFile(std::string_view Key, HKEY RootKey = HKEY_CURRENT_USER);
  TRegIniFile(const TRegIniFile&) = delete;
  TRegIniFile& operator=(const TRegIniFile&) = delete;

  const std::string& FileName() const { return Key_; }
  bool Opened() const { return Opened_; }

  std::string ReadString(std::string_view Section, std::string_view Ident, std::string_view Default) const;
  void WriteString(std::string_view Section, std::string_view Ident, std::string_view Value);
  int ReadInteger(std::string_view Section, std::string_view Ident, int Default) const;
  void WriteInteger(std::string_view Section, std::string_view Ident, int Value);
  bool ReadBool(std::string_view Section, std::string_view Ident, bool Default) const;
  void WriteBool(std::string_view Section, std::string_view Ident, bool Value);

  bool SectionExists(std::string_view Section) const;
  bool ValueExists(std::string_view Section, std::string_view Ident) const;
  std::vector<std::string> ReadSection(std::string_view Section) const;
  void DeleteKey(std::string_view Section, std::string_view Ident);
  void EraseSection(std::string_view Section);

 private:
  std::string SectionPath(std::string_view Section) const;
  HKEY RootKey_;
  std::string Key_;
  bool Opened_ = false;
};

}  // namespace orv
