// The windows of the tests are shown on a virtual display without a window manager; telling Wine's
// display driver that it manages no windows removes its wait for one. Runs before any window is made.
#include <windows.h>

namespace {

struct TUnmanagedWindows {
  TUnmanagedWindows() {
    HKEY key;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\X11 Driver", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
      return;
    const wchar_t value[] = L"N";
    RegSetValueExW(key, L"Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(value), sizeof(value));
    RegCloseKey(key);
  }
} unmanaged;

}  // namespace
