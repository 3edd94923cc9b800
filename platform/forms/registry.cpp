#include "platform/forms/registry.h"

#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr std::size_t MaxNameLength = 16384;

std::string Joined(const std::string& Base, std::string_view Key) {
  if (!Key.empty() && Key.front() == '\\') return std::string(Key.substr(1));
  if (Base.empty()) return std::string(Key);
  if (Key.empty()) return Base;
  return Base + "\\" + std::string(Key);
}

}  // namespace

void TRegistry::SetRootKey(HKEY Value) {
  CloseKey();
  RootKey_ = Value;
}

bool TRegistry::Open(std::string_view Key, bool CanCreate, REGSAM Access) {
  std::string path = Joined(Path_, Key);
  while (!path.empty() && path.back() == '\\') path.pop_back();
  HKEY key = nullptr;
  const std::wstring wide = Wide(path);
  LONG result = CanCreate ? RegCreateKeyExW(RootKey_, wide.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                            Access, nullptr, &key, nullptr)
                          : RegOpenKeyExW(RootKey_, wide.c_str(), 0, Access, &key);
  if (result != ERROR_SUCCESS) return false;
  CloseKey();
  Current_ = key;
  Path_ = std::move(path);
  return true;
}

bool TRegistry::OpenKey(std::string_view Key, bool CanCreate) {
  return Open(Key, CanCreate, KEY_READ | KEY_WRITE);
}

bool TRegistry::OpenKeyReadOnly(std::string_view Key) { return Open(Key, false, KEY_READ); }

void TRegistry::CloseKey() {
  if (Current_) RegCloseKey(Current_);
  Current_ = nullptr;
  Path_.clear();
}

bool TRegistry::KeyExists(std::string_view Key) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(RootKey_, Wide(Joined(Path_, Key)).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
    return false;
  RegCloseKey(key);
  return true;
}

bool TRegistry::DeleteKey(std::string_view Key) {
  // The key goes with everything below it.
  return RegDeleteTreeW(RootKey_, Wide(Joined(Path_, Key)).c_str()) == ERROR_SUCCESS;
}

bool TRegistry::ValueExists(std::string_view Name) const {
  return Current_ &&
         RegQueryValueExW(Current_, Wide(Name).c_str(), nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
}

bool TRegistry::DeleteValue(std::string_view Name) {
  return Current_ && RegDeleteValueW(Current_, Wide(Name).c_str()) == ERROR_SUCCESS;
}

std::vector<std::string> TRegistry::ValueNames() const {
  std::vector<std::string> names;
  if (!Current_) return names;
  std::wstring name(MaxNameLength, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumValueW(Current_, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    names.push_back(Narrow(std::wstring_view(name.data(), length)));
  }
  return names;
}

std::vector<std::string> TRegistry::KeyNames() const {
  std::vector<std::string> names;
  if (!Current_) return names;
  std::wstring name(MaxNameLength, L'\0');
  for (DWORD index = 0;; ++index) {
    DWORD length = static_cast<DWORD>(name.size());
    if (RegEnumKeyExW(Current_, index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
      break;
    names.push_back(Narrow(std::wstring_view(name.data(), length)));
  }
  return names;
}

int TRegistry::ReadInteger(std::string_view Name) const {
  DWORD type = 0, value = 0, size = sizeof(value);
  if (!Current_ ||
      RegQueryValueExW(Current_, Wide(Name).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof(value))
    throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
  return static_cast<int>(value);
}

void TRegistry::WriteInteger(std::string_view Name, int Value) {
  const DWORD value = static_cast<DWORD>(Value);
  if (!Current_ || RegSetValueExW(Current_, Wide(Name).c_str(), 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&value), sizeof(value)) != ERROR_SUCCESS)
    throw ERegistryException("Failed to set data for '" + std::string(Name) + "'");
}

std::string TRegistry::ReadString(std::string_view Name) const {
  const std::wstring name = Wide(Name);
  DWORD type = 0, size = 0;
  if (!Current_ ||
      RegQueryValueExW(Current_, name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
  // The size is asked first, so a value of any length is read whole.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  DWORD got = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(Current_, name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &got) !=
      ERROR_SUCCESS)
    throw ERegistryException("Invalid data type for '" + std::string(Name) + "'");
  text.resize(got / sizeof(wchar_t));
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return Narrow(text);
}

void TRegistry::WriteString(std::string_view Name, std::string_view Value) {
  const std::wstring value = Wide(Value);
  if (!Current_ ||
      RegSetValueExW(Current_, Wide(Name).c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS)
    throw ERegistryException("Failed to set data for '" + std::string(Name) + "'");
}

}  // namespace orv
