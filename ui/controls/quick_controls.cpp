/*
 * Paints non-windowed controls on their parent's window and windowed ones together with such
 * children. A windowed control's paint message leads to `PaintWithChildren`, which sends each
 * child a paint message holding the DC, with the origin at the child's corner; `PaintNow` takes
 * the parent's DC itself and sets the same origin. Both ways end in `Paint` with the canvas bound
 * to a DC for just that call, directly or through a bitmap.
 */
#include "ui/controls/quick_controls.h"

#include <shellapi.h>

#include "platform/forms/control_canvas.h"
#include "platform/forms/dc_scopes.h"
#include "platform/forms/drop_target.h"
#include "platform/forms/saved_dc.h"

namespace orv {

namespace {

// Moves the drawing origin by DX, DY relative to where it is, so calls can be stacked. From an
// origin of 0, a DX of 10 sets the window origin to -10, and a point drawn at 0 lands on pixel 10.
void OffsetOrigin(HDC DC, int DX, int DY) {
  POINT origin;
  GetWindowOrgEx(DC, &origin);
  SetWindowOrgEx(DC, origin.x - DX, origin.y - DY, nullptr);
}

bool Meets(const RECT& A, const RECT& B) {
  RECT meet;
  return IntersectRect(&meet, &A, &B) != 0;
}

}  // namespace

// --- TQuickGraphicControl ----------------------------------------------------------------------

TQuickGraphicControl::TQuickGraphicControl() {
  SetControlStyle(ControlStyle() | csOpaque);
  CalcClientRect();
}

void TQuickGraphicControl::CalcClientRect() { ClientRect_ = TRect{0, 0, Width(), Height()}; }

void TQuickGraphicControl::BoundsChanged() {
  TGraphicControl::BoundsChanged();
  CalcClientRect();
}

// The bitmap is only as large as R, and its window origin is set to R's corner, so `Paint` and the
// final copy go on using control coordinates. Target is in DC's own coordinates, which differ
// between the two callers.
void TQuickGraphicControl::PaintThroughBitmap(HDC DC, const RECT& R, POINT Target) {
  const int w = R.right - R.left, h = R.bottom - R.top;
  if (w <= 0 || h <= 0) return;
  HBITMAP bitmap = nullptr;
  {
    const TWindowDC screen(nullptr);
    bitmap = CreateCompatibleBitmap(screen.Get(), w, h);
  }
  const TBitmapDC memory(DC, bitmap);
  if (!memory.Get()) return;
  SetWindowOrgEx(memory.Get(), R.left, R.top, nullptr);
  if ((QuickFlags & qfParentBackground) && Parent()) {
    // The parent paints in its own coordinates: for a control at Left 30, the parent's point 30
    // has to land on the control's 0. The shift is taken back before the control paints over the
    // result.
    OffsetOrigin(memory.Get(), -Left(), -Top());
    Parent()->PaintWindow(memory.Get());
    OffsetOrigin(memory.Get(), Left(), Top());
  }
  {
    const TCanvasScope scope(Canvas(), memory.Get());
    Paint();
  }
  BitBlt(DC, Target.x, Target.y, w, h, memory.Get(), R.left, R.top, SRCCOPY);
}

void TQuickGraphicControl::PaintNow() {
  TWinControl* parent = Parent();
  if (!Visible() || !parent || !parent->HandleAllocated()) return;
  const TWindowDC window(parent->Handle());
  HDC dc = window.Get();
  if (!dc) return;
  RECT clip;
  if (GetClipBox(dc, &clip) == NULLREGION) return;
  if (!(QuickFlags & qfDoubleBuffered)) {
    const TSavedDC saved(dc);
    OffsetOrigin(dc, Left(), Top());
    if (IntersectClipRect(dc, 0, 0, Width(), Height()) != NULLREGION) {
      const TCanvasScope scope(Canvas(), dc);
      Paint();
    }
  } else {
    // The clip box is in the parent's coordinates. For a control of 80 by 20 at 100, 50 and a clip
    // of 0, 0 to 150, 60, r becomes 0, 0 to 50, 10 in control coordinates, and Target is 100, 50
    // in the parent's.
    RECT r = clip;
    OffsetRect(&r, -Left(), -Top());
    const RECT local{0, 0, Width(), Height()};
    if (IntersectRect(&r, &r, &local)) PaintThroughBitmap(dc, r, POINT{Left() + r.left, Top() + r.top});
  }
}

void TQuickGraphicControl::PaintBuffered(HDC DC) {
  RECT r;
  GetClipBox(DC, &r);
  const RECT local{0, 0, Width(), Height()};
  // DC already has its origin at the control's corner here, so Target equals the corner of r
  // without the offset that `PaintNow` adds.
  if (IntersectRect(&r, &r, &local)) PaintThroughBitmap(DC, r, POINT{r.left, r.top});
}

void TQuickGraphicControl::InvalidateArea(const TRect& R) {
  TWinControl* parent = Parent();
  if (!Visible() || !parent || !parent->HandleAllocated()) return;
  RECT r{R.Left + Left(), R.Top + Top(), R.Right + Left(), R.Bottom + Top()};
  InvalidateRect(parent->Handle(), &r, FALSE);
}

TDIB* TQuickGraphicControl::GetBackgroundDIB(const TRect& Area) {
  TScratchDIB image(Width(), Height());
  // Null when no image could be had; `PaintScratchDIB` accepts that and draws nothing, so callers
  // may pass the result on as it is.
  if (image.Get()) DrawParentBackground(Area, *image);
  return image.Release();
}

void TQuickGraphicControl::DrawParentBackground(const TRect& Area, TDIB& Image) {
  if (QuickFlags & qfCanvasBackground) {
    BitBlt(Image.GetDC(), Area.Left, Area.Top, Area.Right - Area.Left, Area.Bottom - Area.Top,
           Canvas().Handle(), Area.Left, Area.Top, SRCCOPY);
  } else if (Parent()) {
    HDC dc = Image.GetDC();
    const TSavedDC saved(dc);
    // The clip is set while the origin is still the control's; after the shift the same numbers
    // would mean the parent's corner. The whole control is filled here, not just Area.
    IntersectClipRect(dc, 0, 0, Width(), Height());
    OffsetOrigin(dc, -Left(), -Top());
    Parent()->PaintWindow(dc);
  }
}

void TQuickGraphicControl::PaintScratchDIB(const TRect& Area, TDIB* Image) {
  if (!Image) return;
  const TScratchDIB image(Image);
  // With `qfCanvasBackground` just Area was filled with background, so nothing outside it may be
  // copied to the canvas.
  if (QuickFlags & qfCanvasBackground)
    image->DrawToDC(Canvas().Handle(), Area.Left, Area.Top,
                    TDIBArea{Area.Left, Area.Top, Area.Right - Area.Left, Area.Bottom - Area.Top});
  else
    image->DrawToDC(Canvas().Handle(), 0, 0, TDIBArea{0, 0, Width(), Height()});
}

void TQuickGraphicControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_PAINT:
      if (HDC dc = reinterpret_cast<HDC>(Message.WParam)) {
        if (QuickFlags & qfDoubleBuffered) {
          PaintBuffered(dc);
        } else {
          const TCanvasScope scope(Canvas(), dc);
          Paint();
        }
      }
      Message.Result = 0;
      return;
    case CM_DESIGNHITTEST:
      Message.Result = (QuickFlags & qfDesignHit) ? 1 : 0;
      return;
    default:
      TGraphicControl::WndProc(Message);
  }
}

// --- TQuickWinControl --------------------------------------------------------------------------

void TQuickWinControl::InvalidateArea(const TRect& R) {
  if (!HandleAllocated()) return;
  const RECT r{R.Left, R.Top, R.Right, R.Bottom};
  InvalidateRect(Handle(), &r, FALSE);
}

// Works in two passes. The first collects the visible non-windowed children that meet the clip
// box, cuts the opaque ones out and paints the control itself in what remains, or not at all when
// they cover everything. Children that are not opaque stay in the clip and so get the control's
// painting under them.
void TQuickWinControl::PaintWithChildren(HDC DC) {
  RECT clip;
  GetClipBox(DC, &clip);
  std::vector<TControl*> children;
  {
    const TSavedDC saved(DC);
    for (int i = 0; i < ControlCount(); ++i) {
      TControl& child = Controls(i);
      if (!child.Visible() || dynamic_cast<TWinControl*>(&child)) continue;
      const RECT r{child.Left(), child.Top(), child.Left() + child.Width(), child.Top() + child.Height()};
      if (!Meets(r, clip)) continue;
      children.push_back(&child);
      if (child.ControlStyle() & csOpaque) ExcludeClipRect(DC, r.left, r.top, r.right, r.bottom);
    }
    RECT left;
    if (GetClipBox(DC, &left) != NULLREGION) PaintWindow(DC);
  }
  // The cut-outs ended with the scope above, so the children can draw in their places. They paint
  // in index order, a later one over an earlier one.
  for (TControl* child : children) {
    const TSavedDC saved(DC);
    OffsetOrigin(DC, child->Left(), child->Top());
    IntersectClipRect(DC, 0, 0, child->Width(), child->Height());
    child->Perform(WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
  }
}

void TQuickWinControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC dc = reinterpret_cast<HDC>(Message.WParam);
      // A DC in WParam belongs to the sender and must not be ended here. Without one, `BeginPaint`
      // is needed also to validate the update region, or Windows would go on sending paint
      // messages.
      const bool begun = !dc;
      if (begun) dc = BeginPaint(Handle(), &paint);
      bool anyChild = false;
      for (int i = 0; i < ControlCount() && !anyChild; ++i)
        anyChild = !dynamic_cast<TWinControl*>(&Controls(i));
      if (anyChild)
        PaintWithChildren(dc);
      else
        PaintWindow(dc);
      if (begun) EndPaint(Handle(), &paint);
      Message.Result = 0;
      return;
    }
    default:
      TWinControl::WndProc(Message);
  }
}

// --- TQuickCustomControl -----------------------------------------------------------------------

TQuickCustomControl::TQuickCustomControl() : Canvas_(*this) {}

void TQuickCustomControl::PaintWindow(HDC DC) {
  const TCanvasScope scope(Canvas_, DC);
  Paint();
}

// --- TExtraQuickCustomControl ------------------------------------------------------------------

void TExtraQuickCustomControl::SetOnDropFiles(TOnDropFilesEvent Value) {
  OnDropFiles_ = std::move(Value);
  DragAcceptFiles(Handle(), OnDropFiles_ ? TRUE : FALSE);
}

void TExtraQuickCustomControl::CreateHandle() {
  TQuickCustomControl::CreateHandle();
  // Accepting files is a property of the window, not of this object, so each newly made window has
  // to be told again.
  if (HandleAllocated()) DragAcceptFiles(Handle_, OnDropFiles_ ? TRUE : FALSE);
}

void TExtraQuickCustomControl::WndProc(TMessage& Message) {
  if (Message.Msg != WM_DROPFILES) {
    TQuickCustomControl::WndProc(Message);
    return;
  }
  HDROP drop = reinterpret_cast<HDROP>(Message.WParam);
  // Names of any length: the reader asks for each one's length first.
  std::vector<std::string> names = DroppedFileNames(drop);
  if (!names.empty() && OnDropFiles_) {
    TStringList list(std::move(names));
    POINT point{};
    DragQueryPoint(drop, &point);
    const TOnDropFilesEvent event = OnDropFiles_;  // the handler may replace it
    event(list, TPoint{point.x, point.y});
  }
  // Frees the memory of the drop, so it runs also when there were no names or no handler, and
  // after the last use of the handle.
  DragFinish(drop);
  Message.Result = 0;
}

}  // namespace orv
