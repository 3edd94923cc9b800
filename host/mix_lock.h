// The host's mix lock: the audio thread holds it around every render of the plug-in, and the
// user-interface thread takes it, nested as deep as it likes, to keep the render out while it changes
// what the render reads. Both threads.
#pragma once

#include <windows.h>

namespace orv {

class TMixLock {
 public:
  TMixLock() { InitializeCriticalSection(&Section_); }
  ~TMixLock() { DeleteCriticalSection(&Section_); }
  TMixLock(const TMixLock&) = delete;
  TMixLock& operator=(const TMixLock&) = delete;

  // Blocks until no render runs; the holder may lock again.
  void Lock() {
    EnterCriticalSection(&Section_);
    ++Depth_;
  }
  void Unlock() {
    --Depth_;
    LeaveCriticalSection(&Section_);
  }
  // How deep the holder has nested it (only meaningful on the holding thread).
  int Depth() const { return Depth_; }

 private:
  CRITICAL_SECTION Section_;
  int Depth_ = 0;
};

class TMixScope {
 public:
  explicit TMixScope(TMixLock& Lock) : Lock_(Lock) { Lock_.Lock(); }
  ~TMixScope() { Lock_.Unlock(); }
  TMixScope(const TMixScope&) = delete;
  TMixScope& operator=(const TMixScope&) = delete;

 private:
  TMixLock& Lock_;
};

}  // namespace orv
