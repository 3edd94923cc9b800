#include <windows.h>

#include <cstring>

#include "platform/os/clipboard.h"

namespace orv {
namespace {

// Another program may hold the clipboard for a moment; a few short waits let it finish.
constexpr int OpenAttempts = 10;
constexpr DWORD OpenRetryMs = 10;

// The clipboard opened for this thread while the guard lives.
class TOpenClipboard {
 public:
  TOpenClipboard() {
    for (int attempt = 0; attempt < OpenAttempts && !Open_; ++attempt) {
      Open_ = OpenClipboard(nullptr) != FALSE;
      if (!Open_) Sleep(OpenRetryMs);
    }
  }
  ~TOpenClipboard() {
    if (Open_) CloseClipboard();
  }
  TOpenClipboard(const TOpenClipboard&) = delete;
  TOpenClipboard& operator=(const TOpenClipboard&) = delete;
  bool IsOpen() const { return Open_; }

 private:
  bool Open_ = false;
};

// A locked global memory block while the guard lives.
class TGlobalLock {
 public:
  explicit TGlobalLock(HGLOBAL memory) : Memory_(memory), Data_(memory ? GlobalLock(memory) : nullptr) {}
  ~TGlobalLock() {
    if (Data_) GlobalUnlock(Memory_);
  }
  TGlobalLock(const TGlobalLock&) = delete;
  TGlobalLock& operator=(const TGlobalLock&) = delete;
  void* Data() const { return Data_; }

 private:
  HGLOBAL Memory_;
  void* Data_;
};

}  // namespace

bool ClipboardHasFormat(unsigned format) { return IsClipboardFormatAvailable(format) != FALSE; }

bool PutClipboardData(unsigned format, std::span<const std::byte> bytes) {
  const TOpenClipboard clipboard;
  if (!clipboard.IsOpen()) return false;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size());
  if (!memory) return false;
  {
    const TGlobalLock lock(memory);
    if (!lock.Data()) {
      GlobalFree(memory);
      return false;
    }
    if (!bytes.empty()) std::memcpy(lock.Data(), bytes.data(), bytes.size());
  }
  EmptyClipboard();
  // Once set, the memory belongs to the clipboard; only a refused block is ours to free.
  if (!SetClipboardData(format, memory)) {
    GlobalFree(memory);
    return false;
  }
  return true;
}

int UseClipboardData(unsigned format, const std::function<int(std::span<const std::byte>)>& use, int noData) {
  const TOpenClipboard clipboard;
  if (!clipboard.IsOpen()) return noData;
  HANDLE memory = GetClipboardData(format);
  if (!memory) return noData;
  const TGlobalLock lock(memory);
  if (!lock.Data()) return noData;
  const std::size_t size = GlobalSize(memory);
  return use({static_cast<const std::byte*>(lock.Data()), size});
}

}  // namespace orv
