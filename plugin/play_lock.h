// The playback lock: a critical section that the user-interface thread holds for the whole of every
// edit of what the render plays, and that the render only tries to take, skipping playback for a block
// when it is busy. Re-entrant for its holder. Both threads.
#pragma once

#include <windows.h>

namespace orv {

class TPlayLock {
 public:
  TPlayLock() { InitializeCriticalSection(&Section_); }
  ~TPlayLock() { DeleteCriticalSection(&Section_); }
  TPlayLock(const TPlayLock&) = delete;
  TPlayLock& operator=(const TPlayLock&) = delete;

  void Enter() { EnterCriticalSection(&Section_); }
  void Leave() { LeaveCriticalSection(&Section_); }
  // Never waits when the system offers a try-enter (`UseTryEnterCS`); otherwise it waits.
  bool TryEnter();

 private:
  CRITICAL_SECTION Section_;
};

// Holds the lock for a scope.
class TPlayLockScope {
 public:
  explicit TPlayLockScope(TPlayLock& Lock) : Lock_(Lock) { Lock_.Enter(); }
  ~TPlayLockScope() { Lock_.Leave(); }
  TPlayLockScope(const TPlayLockScope&) = delete;
  TPlayLockScope& operator=(const TPlayLockScope&) = delete;

 private:
  TPlayLock& Lock_;
};

// Tries the lock for a scope; `Owns` says whether playback may run.
class TPlayLockTry {
 public:
  explicit TPlayLockTry(TPlayLock& Lock) : Lock_(Lock), Owns_(Lock.TryEnter()) {}
  ~TPlayLockTry() {
    if (Owns_) Lock_.Leave();
  }
  TPlayLockTry(const TPlayLockTry&) = delete;
  TPlayLockTry& operator=(const TPlayLockTry&) = delete;
  bool Owns() const { return Owns_; }

 private:
  TPlayLock& Lock_;
  bool Owns_;
};

}  // namespace orv
