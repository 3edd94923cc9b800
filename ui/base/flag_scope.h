// `TFlagScope`: raises a flag for the time of a scope and puts back what it was on every way out, so
// that a guard against re-entry cannot stay raised after an exception. The thread that owns the flag.
#pragma once

namespace orv {

class TFlagScope {
 public:
  explicit TFlagScope(bool& Flag) : Flag_(Flag), Old_(Flag) { Flag = true; }
  TFlagScope(const TFlagScope&) = delete;
  TFlagScope& operator=(const TFlagScope&) = delete;
  ~TFlagScope() { Flag_ = Old_; }

 private:
  bool& Flag_;
  bool Old_;
};

}  // namespace orv
