// The host's mix lock for a scope: while it is held no render of this instance runs. User-interface
// thread; re-entrant, as the host's lock is.
#pragma once

#include "plugin/host_interface.h"

namespace orv {

class TMixLockScope {
 public:
  explicit TMixLockScope(TPellixPlugHost& Host) : Host_(Host) { Host_.LockMix(); }
  ~TMixLockScope() { Host_.UnlockMix(); }
  TMixLockScope(const TMixLockScope&) = delete;
  TMixLockScope& operator=(const TMixLockScope&) = delete;

 private:
  TPellixPlugHost& Host_;
};

}  // namespace orv
