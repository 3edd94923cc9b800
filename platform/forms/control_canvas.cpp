#include "platform/forms/control_canvas.h"

#include <algorithm>
#include <vector>

#include "platform/forms/control.h"
#include "platform/forms/win_control.h"

namespace orv {
namespace {

std::vector<TControlCanvas*>& Taken() {
  static std::vector<TControlCanvas*> taken;
  return taken;
}

}  // namespace

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::CreateHandle() {
  TWinControl* window = dynamic_cast<TWinControl*>(&Control_);
  const bool own = window != nullptr;
  if (!own) window = Control_.Parent();
  if (!window || !window->HandleAllocated()) return;
  Window_ = window->Handle();
  Owned_ = GetDCEx(Window_, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS | (own ? DCX_CLIPCHILDREN : 0));
  if (!Owned_) return;
  if (!own) {
    SetWindowOrgEx(Owned_, -Control_.Left(), -Control_.Top(), nullptr);
    IntersectClipRect(Owned_, 0, 0, Control_.Width(), Control_.Height());
  }
  Taken().push_back(this);
  SetHandle(Owned_);
}

void TControlCanvas::FreeHandle() {
  if (!Owned_) return;
  if (HandleAllocated() && Handle() == Owned_) SetHandle(nullptr);
  ReleaseDC(Window_, Owned_);
  Owned_ = nullptr;
  Window_ = nullptr;
  auto& taken = Taken();
  taken.erase(std::remove(taken.begin(), taken.end(), this), taken.end());
}

void TControlCanvas::FreeAllHandles() {
  const std::vector<TControlCanvas*> taken = Taken();
  for (TControlCanvas* canvas : taken) canvas->FreeHandle();
}

}  // namespace orv
