// The reference counting and interface query that every COM object of the window layer shares. The
// object starts with one reference, its creator's, and deletes itself when the last one goes. Any
// thread may add and release references.
#pragma once

#include <windows.h>

#include <atomic>

namespace orv {

// Interface is the one interface the object offers beside IUnknown; Id names it.
template <typename Interface, const IID* Id>
class TComObject : public Interface {
 public:
  TComObject() = default;
  TComObject(const TComObject&) = delete;
  TComObject& operator=(const TComObject&) = delete;
  virtual ~TComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Wanted, void** Object) override {
    if (!Object) return E_POINTER;
    if (IsEqualIID(Wanted, IID_IUnknown) || IsEqualIID(Wanted, *Id)) {
      *Object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *Object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++References_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --References_;
    if (left == 0) delete this;
    return left;
  }

 private:
  std::atomic<ULONG> References_{1};
};

}  // namespace orv
