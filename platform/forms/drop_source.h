// `TDropFileSource`: drags a list of files out of the program through OLE, to the shell or another
// program, with an image that follows the pointer. `Execute` runs the drag's modal loop and returns the
// effect of the drop (DROPEFFECT_NONE when cancelled). `OnDrop` fires when the user releases over a
// target that accepts, before that target reads the files, so that they can be written just in time.
// User-interface thread only.
#pragma once

#include <windows.h>
// The system headers below need windows.h first.
#include <commctrl.h>
#include <ole2.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/object.h"
#include "platform/os/geometry.h"

namespace orv {

class TDropFileSource : public TComponent {
 public:
  TDropFileSource() = default;
  ~TDropFileSource() override;

  std::vector<std::string>& Files() { return Files_; }
  // The effects offered (DROPEFFECT_COPY by default).
  DWORD DragTypes() const { return DragTypes_; }
  void SetDragTypes(DWORD Value) { DragTypes_ = Value; }
  // The image shown during the drag: a copy of the bitmap, TransparentColor not drawn, HotSpot the
  // pixel that sits under the pointer. Kept until changed.
  void SetImage(HBITMAP Bitmap, TColor TransparentColor, TPoint HotSpot);
  void ClearImage();
  bool Dragging() const { return Dragging_; }

  DWORD Execute();

  // Effect is the one the target showed last.
  std::function<void(TObject& Sender, DWORD Effect)> OnDrop;

 private:
  friend class TDropSourceObject;
  std::vector<std::string> Files_;
  DWORD DragTypes_ = DROPEFFECT_COPY;
  HIMAGELIST Image_ = nullptr;
  TPoint HotSpot_;
  bool Dragging_ = false;
};

}  // namespace orv
