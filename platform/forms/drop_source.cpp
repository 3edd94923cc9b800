#include "platform/forms/drop_source.h"

#include <shlobj.h>

#include <cstring>
#include <utility>

#include "platform/forms/application.h"
#include "platform/forms/com_object.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

// The files as the shell takes them: a DROPFILES header, then the wide names, each ended by a zero,
// and one more zero.
HGLOBAL MakeDropFiles(const std::vector<std::string>& Files) {
  std::wstring names;
  for (const std::string& file : Files) {
    names += Wide(file);
    names.push_back(L'\0');
  }
  names.push_back(L'\0');
  const std::size_t size = sizeof(DROPFILES) + names.size() * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, size);
  if (!memory) return nullptr;
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES), names.data(),
              names.size() * sizeof(wchar_t));
  GlobalUnlock(memory);
  return memory;
}

bool IsFileFormat(const FORMATETC* Format) {
  return Format && Format->cfFormat == CF_HDROP && (Format->tymed & TYMED_HGLOBAL) &&
         Format->dwAspect == DVASPECT_CONTENT;
}

// Lists the one format the data object offers.
class TFormatEnumerator final : public TComObject<IEnumFORMATETC, &IID_IEnumFORMATETC> {
 public:
  explicit TFormatEnumerator(ULONG Position = 0) : Position_(Position) {}
  HRESULT STDMETHODCALLTYPE Next(ULONG Count, FORMATETC* Formats, ULONG* Fetched) override {
    ULONG fetched = 0;
    if (Count > 0 && Formats && Position_ == 0) {
      Formats[0] = FORMATETC{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      fetched = 1;
      Position_ = 1;
    }
    if (Fetched) *Fetched = fetched;
    return fetched == Count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG Count) override {
    Position_ += Count;
    return Position_ <= 1 ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    Position_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** Copy) override {
    if (!Copy) return E_POINTER;
    *Copy = new TFormatEnumerator(Position_);
    return S_OK;
  }

 private:
  ULONG Position_;
};

class TFileDataObject final : public TComObject<IDataObject, &IID_IDataObject> {
 public:
  explicit TFileDataObject(std::vector<std::string> Files) : Files_(std::move(Files)) {}
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* Format, STGMEDIUM* Medium) override {
    if (!Medium) return E_POINTER;
    if (!IsFileFormat(Format)) return DV_E_FORMATETC;
    HGLOBAL memory = MakeDropFiles(Files_);
    if (!memory) return E_OUTOFMEMORY;
    Medium->tymed = TYMED_HGLOBAL;
    Medium->hGlobal = memory;
    Medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* Format) override {
    return IsFileFormat(Format) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* Out) override {
    if (Out) Out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD Direction, IEnumFORMATETC** Enumerator) override {
    if (!Enumerator) return E_POINTER;
    if (Direction != DATADIR_GET) {
      *Enumerator = nullptr;
      return E_NOTIMPL;
    }
    *Enumerator = new TFormatEnumerator();
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

 private:
  std::vector<std::string> Files_;
};

}  // namespace

// The system's partner of a drag: it decides when the drag ends and moves the image with the pointer.
class TDropSourceObject final : public TComObject<IDropSource, &IID_IDropSource> {
 public:
  TDropSourceObject(TDropFileSource& Source, DWORD Buttons) : Source_(Source), Buttons_(Buttons) {}
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL Escape, DWORD KeyState) override {
    if ((KeyState & Buttons_) && !Escape) return S_OK;
    // The image goes before the target takes the drop: put back later, the pixels it saved would
    // cover whatever the target paints meanwhile.
    HideImage();
    if (Escape) return DRAGDROP_S_CANCEL;
    // Released: a target that accepts gets the files written for it before it reads them.
    if (Effect_ != DROPEFFECT_NONE && Source_.OnDrop) {
      try {
        Source_.OnDrop(Source_, Effect_);
      } catch (...) {
        Application().HandleException(&Source_);
        return DRAGDROP_S_CANCEL;
      }
    }
    return DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD Effect) override {
    Effect_ = Effect & ~DROPEFFECT_SCROLL;
    if (ImageShown_) {
      POINT p;
      GetCursorPos(&p);
      ImageList_DragMove(p.x, p.y);
    }
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }

  // The drag image on the screen from the drag's start until it ends.
  void ShowImage() {
    if (!Source_.Image_ || !ImageList_BeginDrag(Source_.Image_, 0, Source_.HotSpot_.X, Source_.HotSpot_.Y))
      return;
    POINT p;
    GetCursorPos(&p);
    ImageList_DragEnter(GetDesktopWindow(), p.x, p.y);
    ImageShown_ = true;
  }
  void HideImage() {
    if (!std::exchange(ImageShown_, false)) return;
    ImageList_DragLeave(GetDesktopWindow());
    ImageList_EndDrag();
  }

 private:
  TDropFileSource& Source_;
  DWORD Buttons_;
  DWORD Effect_ = DROPEFFECT_NONE;
  bool ImageShown_ = false;
};

TDropFileSource::~TDropFileSource() { ClearImage(); }

void TDropFileSource::SetImage(HBITMAP Bitmap, TColor TransparentColor, TPoint HotSpot) {
  ClearImage();
  BITMAP info{};
  if (!Bitmap || !GetObjectW(Bitmap, sizeof(info), &info)) return;
  // Adding with a mask changes the bitmap, so the list gets a copy.
  HBITMAP copy = static_cast<HBITMAP>(CopyImage(Bitmap, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!copy) return;
  Image_ = ImageList_Create(info.bmWidth, info.bmHeight, ILC_COLOR24 | ILC_MASK, 1, 0);
  if (Image_) ImageList_AddMasked(Image_, copy, ColorToRGB(TransparentColor));
  DeleteObject(copy);
  HotSpot_ = HotSpot;
}

void TDropFileSource::ClearImage() {
  if (Image_) ImageList_Destroy(Image_);
  Image_ = nullptr;
}

DWORD TDropFileSource::Execute() {
  if (Files_.empty() || Dragging_ || !Application().EnsureOle()) return DROPEFFECT_NONE;
  DWORD buttons = 0;
  if (GetAsyncKeyState(VK_LBUTTON) < 0) buttons |= MK_LBUTTON;
  if (GetAsyncKeyState(VK_RBUTTON) < 0) buttons |= MK_RBUTTON;
  if (GetAsyncKeyState(VK_MBUTTON) < 0) buttons |= MK_MBUTTON;
  if (!buttons) buttons = MK_LBUTTON;

  struct TDragScope {
    TDropFileSource& Source;
    TFileDataObject* Data;
    TDropSourceObject* Drop;
    explicit TDragScope(TDropFileSource& S, DWORD Buttons)
        : Source(S), Data(new TFileDataObject(S.Files_)), Drop(new TDropSourceObject(S, Buttons)) {
      Source.Dragging_ = true;
      Drop->ShowImage();
    }
    ~TDragScope() {
      Drop->HideImage();
      Data->Release();
      Drop->Release();
      Source.Dragging_ = false;
    }
  } scope(*this, buttons);

  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(scope.Data, scope.Drop, DragTypes_, &effect);
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace orv
