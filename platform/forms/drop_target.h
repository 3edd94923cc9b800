// Files dropped on a window: `TDropFileTarget` takes OLE drags that offer files (from the shell or from
// another program) on a windowed control, and `TDropDummy` is a target that takes nothing. The events
// run inside the drag's modal loop; each can set the drop effect (`DROPEFFECT_...`) that the pointer
// shows and the drop reports. `DroppedFileNames` reads the files of a shell drop handle (WM_DROPFILES)
// whatever their length. User-interface thread only.
#pragma once

#include <ole2.h>
#include <shellapi.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/keys.h"
#include "platform/forms/object.h"
#include "platform/os/geometry.h"

namespace orv {

class TWinControl;
class TDropTargetObject;

// Point is in the target control's client coordinates.
using TDropEvent = std::function<void(TObject& Sender, TShiftState Shift, TPoint Point, DWORD& Effect)>;

class TDropFileTarget : public TComponent {
 public:
  TDropFileTarget();
  ~TDropFileTarget() override;

  // Registers on the control's window (making it when needed); a registered target moves.
  bool Register(TWinControl& Control);
  void Unregister();
  TWinControl* Target() const { return Control_; }
  // The effect offered while the events leave it as it is: DROPEFFECT_COPY by default.
  DWORD DragTypes() const { return DragTypes_; }
  void SetDragTypes(DWORD Value) { DragTypes_ = Value; }
  // The files of the drag in progress (empty when it offers none).
  const std::vector<std::string>& Files() const { return Files_; }

  TDropEvent OnEnter;
  // As the pointer moves over the target ("get drop effect").
  TDropEvent OnDragOver;
  TNotifyEvent OnLeave;
  TDropEvent OnDrop;

 protected:
  // The effect to show for a drag: the events' answer, limited to what the source allows.
  virtual DWORD Answer(const TDropEvent& Event, DWORD KeyState, POINTL Point, DWORD Allowed);

 private:
  friend class TDropTargetObject;
  TWinControl* Control_ = nullptr;
  HWND Window_ = nullptr;
  TDropTargetObject* Object_ = nullptr;
  DWORD DragTypes_ = DROPEFFECT_COPY;
  std::vector<std::string> Files_;
};

// Registered while a drag from the program is running, so that its own windows refuse the drop.
class TDropDummy : public TDropFileTarget {
 protected:
  DWORD Answer(const TDropEvent&, DWORD, POINTL, DWORD) override { return DROPEFFECT_NONE; }
};

// The file names of a drop handle, in the order given.
std::vector<std::string> DroppedFileNames(HDROP Drop);
// The files offered by a data object (CF_HDROP), or none.
std::vector<std::string> DataObjectFileNames(IDataObject* Data);

}  // namespace orv
