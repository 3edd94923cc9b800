#include "platform/forms/drop_target.h"

#include <shellapi.h>

#include "platform/forms/application.h"
#include "platform/forms/com_object.h"
#include "platform/forms/win_control.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

constexpr DWORD AltKey = 0x20;  // MK_ALT of the drag key state

TShiftState DragShiftState(DWORD KeyState) {
  TShiftState shift =
      MouseShiftState(KeyState & (MK_SHIFT | MK_CONTROL | MK_LBUTTON | MK_RBUTTON | MK_MBUTTON));
  shift &= ~ssAlt;
  if (KeyState & AltKey) shift |= ssAlt;
  return shift;
}

}  // namespace

// The object the system holds by reference count while the window is registered; it forwards to its
// component for as long as that lives.
class TDropTargetObject final : public TComObject<IDropTarget, &IID_IDropTarget> {
 public:
  explicit TDropTargetObject(TDropFileTarget& Target) : Target_(&Target) {}
  void Detach() { Target_ = nullptr; }

  HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* Data, DWORD KeyState, POINTL Point,
                                      DWORD* Effect) override {
    return Guarded(Effect, [&] {
      Target_->Files_ = DataObjectFileNames(Data);
      return Target_->Answer(Target_->OnEnter, KeyState, Point, *Effect);
    });
  }
  HRESULT STDMETHODCALLTYPE DragOver(DWORD KeyState, POINTL Point, DWORD* Effect) override {
    return Guarded(Effect, [&] { return Target_->Answer(Target_->OnDragOver, KeyState, Point, *Effect); });
  }
  HRESULT STDMETHODCALLTYPE DragLeave() override {
    DWORD none = DROPEFFECT_NONE;
    return Guarded(&none, [&] {
      Target_->Files_.clear();
      if (Target_->OnLeave) Target_->OnLeave(*Target_);
      return DWORD{DROPEFFECT_NONE};
    });
  }
  HRESULT STDMETHODCALLTYPE Drop(IDataObject* Data, DWORD KeyState, POINTL Point, DWORD* Effect) override {
    return Guarded(Effect, [&] {
      Target_->Files_ = DataObjectFileNames(Data);
      const DWORD effect = Target_->Answer(Target_->OnDrop, KeyState, Point, *Effect);
      Target_->Files_.clear();
      return effect;
    });
  }

 private:
  // No exception leaves a method the system calls; a target that is gone takes nothing.
  template <typename TCall>
  HRESULT Guarded(DWORD* Effect, TCall Call) {
    if (!Effect) return E_INVALIDARG;
    if (!Target_) {
      *Effect = DROPEFFECT_NONE;
      return S_OK;
    }
    try {
      *Effect = Call();
    } catch (...) {
      *Effect = DROPEFFECT_NONE;
      Application().HandleException(Target_);
    }
    return S_OK;
  }

  TDropFileTarget* Target_;
};

TDropFileTarget::TDropFileTarget() = default;

TDropFileTarget::~TDropFileTarget() {
  Unregister();
  if (Object_) {
    Object_->Detach();
    Object_->Release();
  }
}

bool TDropFileTarget::Register(TWinControl& Control) {
  Unregister();
  if (!Application().EnsureOle()) return false;
  if (!Object_) Object_ = new TDropTargetObject(*this);
  HWND window = Control.Handle();
  if (FAILED(RegisterDragDrop(window, Object_))) return false;
  Control_ = &Control;
  Window_ = window;
  return true;
}

void TDropFileTarget::Unregister() {
  if (Window_ && IsWindow(Window_)) RevokeDragDrop(Window_);
  Window_ = nullptr;
  Control_ = nullptr;
  Files_.clear();
}

DWORD TDropFileTarget::Answer(const TDropEvent& Event, DWORD KeyState, POINTL Point, DWORD Allowed) {
  DWORD effect = DROPEFFECT_NONE;
  if (!Files_.empty()) {
    const DWORD offered = DragTypes_ & Allowed;
    effect = (offered & DROPEFFECT_COPY)   ? DROPEFFECT_COPY
             : (offered & DROPEFFECT_MOVE) ? DROPEFFECT_MOVE
             : (offered & DROPEFFECT_LINK) ? DROPEFFECT_LINK
                                           : DROPEFFECT_NONE;
  }
  if (Event) {
    TPoint point{Point.x, Point.y};
    if (Control_) point = Control_->ScreenToClient(point);
    Event(*this, DragShiftState(KeyState), point, effect);
  }
  return effect & Allowed;
}

std::vector<std::string> DroppedFileNames(HDROP Drop) {
  std::vector<std::string> names;
  const UINT count = DragQueryFileW(Drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length is asked first, so a path of any length comes whole.
    const UINT length = DragQueryFileW(Drop, i, nullptr, 0);
    std::wstring name(length + 1, L'\0');
    const UINT got = DragQueryFileW(Drop, i, name.data(), length + 1);
    name.resize(got);
    names.push_back(Narrow(name));
  }
  return names;
}

std::vector<std::string> DataObjectFileNames(IDataObject* Data) {
  if (!Data) return {};
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  if (FAILED(Data->GetData(&format, &medium))) return {};
  std::vector<std::string> names;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal)
    names = DroppedFileNames(static_cast<HDROP>(medium.hGlobal));
  ReleaseStgMedium(&medium);
  return names;
}

}  // namespace orv
