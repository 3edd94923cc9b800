// `TRegistry`: one open key of the registry at a time under a root key, with integer (DWORD) and string
// values. Reading a value that is missing or of another type raises `ERegistryException`, as does a
// failed write; opening reports failure by its result. The key is closed on every path. User-interface
// thread only (no state is shared, but the program keeps settings work there).
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

class ERegistryException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TRegistry {
 public:
  explicit TRegistry(HKEY RootKey = HKEY_CURRENT_USER) : RootKey_(RootKey) {}
  TRegistry(const TRegistry&) = delete;
  TRegistry& operator=(const TRegistry&) = delete;
  ~TRegistry() { CloseKey(); }

  HKEY RootKey() const { return RootKey_; }
  void SetRootKey(HKEY Value);
  // Opens a key: below the open key when the path is relative, from the root when it starts with "\".
  // With CanCreate a missing key is made. False when it could not be opened.
  bool OpenKey(std::string_view Key, bool CanCreate);
  bool OpenKeyReadOnly(std::string_view Key);
  void CloseKey();
  HKEY CurrentKey() const { return Current_; }
  // The open key's path from the root, without a leading backslash.
  const std::string& CurrentPath() const { return Path_; }
  bool KeyExists(std::string_view Key);
  bool DeleteKey(std::string_view Key);

  bool ValueExists(std::string_view Name) const;
  bool DeleteValue(std::string_view Name);
  std::vector<std::string> ValueNames() const;
  std::vector<std::string> KeyNames() const;

  int ReadInteger(std::string_view Name) const;
  void WriteInteger(std::string_view Name, int Value);
  std::string ReadString(std::string_view Name) const;
  void WriteString(std::string_view Name, std::string_view Value);
  bool ReadBool(std::string_view Name) const { return ReadInteger(Name) != 0; }
  void WriteBool(std::string_view Name, bool Value) { WriteInteger(Name, Value ? 1 : 0); }

 private:
  bool Open(std::string_view Key, bool CanCreate, REGSAM Access);
  HKEY RootKey_;
  HKEY Current_ = nullptr;
  std::string Path_;
};

}  // namespace orv
