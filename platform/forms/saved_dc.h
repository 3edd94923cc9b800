// `TSavedDC`: a device context's state saved for a scope and restored on every way out. A null
// context saves nothing. The thread that owns the context only.
#pragma once

#include <windows.h>

namespace orv {

class TSavedDC {
 public:
  explicit TSavedDC(HDC DC) : DC_(DC), Saved_(DC ? SaveDC(DC) : 0) {}
  TSavedDC(const TSavedDC&) = delete;
  TSavedDC& operator=(const TSavedDC&) = delete;
  ~TSavedDC() {
    if (Saved_ != 0) RestoreDC(DC_, Saved_);
  }

 private:
  HDC DC_;
  int Saved_;
};

}  // namespace orv
