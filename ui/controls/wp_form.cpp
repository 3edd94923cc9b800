/*
 * Replaces the system's handling of a form's frame by answering the window messages that govern
 * it. `WndProc` hands each message to a helper: the hit test names the edge under the pointer,
 * `Sizing` corrects the rectangle being dragged, `PositionChanging` the final place, and
 * `CalcSize` cuts the client area out of it. All of them share `Border`, the difference between
 * window and client size, so every conversion must use its current value. The collapsed state is
 * not stored but read from the client size, with the last uncollapsed size kept for the way back.
 * `TWPForm` adds the painting and keeps its caption bar informed.
 */
#include "ui/controls/wp_form.h"

#include <algorithm>

#include "ui/base/window_utils.h"

namespace orv {

namespace {

// How far a top-level form may leave the desktop: 32 pixels stay visible at the sides, the top may
// rise 16 above it and 16 stay above the bottom.
constexpr int kKeepSide = 32;
constexpr int kKeepEdge = 16;
// The corners of the sizing zones reach this far along an edge.
constexpr int kCornerSize = 10;

// Grows the rectangle passed through Data to cover one more monitor; returning TRUE keeps the
// enumeration going.
BOOL CALLBACK AddMonitor(HMONITOR, HDC, LPRECT Bounds, LPARAM Data) {
  RECT& area = *reinterpret_cast<RECT*>(Data);
  UnionRect(&area, &area, Bounds);
  return TRUE;
}

bool IsLeftEdge(int Edge) { return Edge == WMSZ_LEFT || Edge == WMSZ_TOPLEFT || Edge == WMSZ_BOTTOMLEFT; }
bool IsTopEdge(int Edge) { return Edge == WMSZ_TOP || Edge == WMSZ_TOPLEFT || Edge == WMSZ_TOPRIGHT; }

// The new length of a side being dragged to Length: the nearest step at or above the minimum, or the
// caption's when dragged below half the minimum.
int SteppedLength(int Length, int Frame, int Min, int Caption, int Step) {
  // With a frame of 10, a minimum of 100, a caption of 20 and a step of 8, the limit is 40 + 10 +
  // 20 = 70: a length of 69 collapses to 30, while 80 goes up to the minimum, 110. For 137, n is
  // 137 + 4 - 110 = 31, cut to 24, which gives 134.
  if (Length < (Min - Caption) / 2 + Frame + Caption) return Frame + Caption;
  // A step of 0 or less counts as 1, which also keeps the remainder below from dividing by zero.
  const int step = std::max(Step, 1);
  const int n = Length + step / 2 - Frame - Min;
  return Frame + Min + std::max(0, n - n % step);
}

}  // namespace

// Starts from the primary screen and widens to the rectangle round all monitors. A single screen
// of 1920 x 1080 gives 32, -16, 1888, 1064. The result is kept for the life of the program, so a
// later change of monitors does not alter it.
const TRect& DesktopArea() {
  static const TRect area = [] {
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&r));
    return TRect{r.left + kKeepSide, r.top - kKeepEdge, r.right - kKeepSide, r.bottom - kKeepEdge};
  }();
  return area;
}

// --- TCustomWPForm -----------------------------------------------------------------------------

TCustomWPForm::TCustomWPForm() { SetBorderStyle(TFormBorderStyle::bsNone); }

void TCustomWPForm::CreateParams(TCreateParams& Params) {
  TForm::CreateParams(Params);
  Params.Style |= WS_THICKFRAME;  // the sizing frame is the custom border
}

// Before there is a window to ask, the client size follows from the bounds: a width of 200 with
// borders of 4 gives 192. Borders wider than the form give 0, not a negative size.
TRect TCustomWPForm::GetClientRect() const {
  if (HandleAllocated() || Parent() || ParentWindow()) return TForm::GetClientRect();
  return TRect{0, 0, std::max(0, Width() - Border.Left - Border.Right),
               std::max(0, Height() - Border.Top - Border.Bottom)};
}

void TCustomWPForm::SetClientSize(int AWidth, int AHeight) {
  SetBounds(Left(), Top(), AWidth + Border.Left + Border.Right, AHeight + Border.Top + Border.Bottom);
}

void TCustomWPForm::SetBorder(const TRect& R) {
  // Must be measured before `Border` changes, because without a window the client rectangle is
  // computed from it.
  const TRect before = GetClientRect();
  Border = R;
  // A size change makes the system ask for the client area again.
  SetWidth(Width() + 1);
  SetWidth(Width() - 1);
  const TRect after = GetClientRect();
  // A maximized form keeps its window rectangle, and the client area absorbs the change of border.
  if (Maximized()) return;
  // When the borders grow from 4 to 10 on both sides, the client area loses 12 pixels of width:
  // the form then widens by 12 and moves 6 to the left.
  const int dW = (before.Right - before.Left) - (after.Right - after.Left);
  const int dH = (before.Bottom - before.Top) - (after.Bottom - after.Top);
  SetBounds(Left() - dW / 2, Top() - dH / 2, Width() + dW, Height() + dH);
}

// Equal limits are the sign for a fixed direction: the hit test offers no edge where minimum and
// maximum agree.
void TCustomWPForm::FixClientSize() {
  MinClientWidth = MaxClientWidth = ClientWidth();
  MinClientHeight = MaxClientHeight = ClientHeight();
}

void TCustomWPForm::SetClientBounds(int ALeft, int ATop, int AClientWidth, int AClientHeight) {
  SetBounds(ALeft, ATop, AClientWidth + Border.Left + Border.Right,
            AClientHeight + Border.Top + Border.Bottom);
}

// A direction counts only where the caption is smaller than the minimum, and one such direction is
// enough. With a caption of 200 x 20 and a minimum of 200 x 100, only the height decides.
bool TCustomWPForm::Captionized() const {
  return (CaptionWidth < MinClientWidth && ClientWidth() <= CaptionWidth) ||
         (CaptionHeight < MinClientHeight && ClientHeight() <= CaptionHeight);
}

// The client size is saved before the form shrinks, since it is what the way back restores. The
// top left corner stays where it is both ways.
void TCustomWPForm::SetCaptionized(bool Value) {
  if (Value == Captionized()) return;
  if (Value) {
    SavedClientWidth = ClientWidth();
    SavedClientHeight = ClientHeight();
    SetClientBounds(Left(), Top(), CaptionWidth, CaptionHeight);
  } else {
    SetClientBounds(Left(), Top(), SavedClientWidth, SavedClientHeight);
  }
}

// The parent is picked once, so that hiding and showing its region act on the same window; one
// without a handle is passed over. The system's minimize animation is off during the change and
// comes back only if it was on before.
void TCustomWPForm::SetMaximized(bool Value) {
  if (Value == Maximized()) return;
  TWinControl* parent = Parent() && Parent()->HandleAllocated() ? Parent() : nullptr;
  if (parent) HideWindowRgn(*parent);
  const bool animate = GetMinAnimate();
  if (animate) SetMinAnimate(false);
  SetWindowState(Value ? wsMaximized : wsNormal);
  if (animate) SetMinAnimate(true);
  if (parent) ShowWindowRgn(*parent);
}

bool TCustomWPForm::PlacementMaximized() {
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  return HandleAllocated() && GetWindowPlacement(Handle(), &placement) &&
         placement.showCmd == SW_SHOWMAXIMIZED;
}

// The system passes the new window rectangle and takes the client rectangle back in the same
// place. With a nonzero WParam it is the first one of an NCCALCSIZE_PARAMS, otherwise LParam
// points to it directly.
void TCustomWPForm::CalcSize(TMessage& Message) {
  // Kept up to date here for the hit test, which offers no sizing edges while the form is
  // maximized.
  Sizable = !PlacementMaximized();
  WINDOWPLACEMENT placement{};
  placement.length = sizeof(placement);
  GetWindowPlacement(Handle(), &placement);
  RECT& r = Message.WParam ? reinterpret_cast<NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                           : *reinterpret_cast<RECT*>(Message.LParam);
  TRect client{r.left + Border.Left, r.top + Border.Top, r.right - Border.Right, r.bottom - Border.Bottom};
  // A window smaller than its borders gets an empty client area instead of an inverted one. The
  // handler comes after this and has the last word on the rectangle.
  client.Right = std::max(client.Right, client.Left);
  client.Bottom = std::max(client.Bottom, client.Top);
  if (OnCalcBorder && !Destroying()) OnCalcBorder(*this, placement.showCmd, client);
  r = RECT{client.Left, client.Top, client.Right, client.Bottom};
  Message.Result = 0;
}

// The corner codes are reached by adding to the edge codes, relying on their values in the Windows
// headers: HTTOP is 12, its left and right corners 13 and 14; HTLEFT is 10, its top and bottom
// corners 13 and 16.
LRESULT TCustomWPForm::NonClientHitTest(TPoint Screen) {
  if (!Sizable || Align() != alNone) return HTCLIENT;
  const TPoint c = ScreenToClient(Screen);
  // The borders lie outside the client area, so the point is moved to window coordinates, where
  // (0, 0) is the window's corner.
  const TPoint p{c.X + Border.Left, c.Y + Border.Top};
  const bool fixedHeight = MinClientHeight == MaxClientHeight;
  LRESULT hit = HTCLIENT;
  if (!fixedHeight) {
    if (p.Y < Border.Top)
      hit = HTTOP;
    else if (p.Y >= Height() - Border.Bottom)
      hit = HTBOTTOM;
  }
  if (MinClientWidth == MaxClientWidth) return hit;
  if (hit == HTTOP || hit == HTBOTTOM) {
    if (p.X < Border.Left + kCornerSize)
      hit += 1;
    else if (p.X >= Width() - kCornerSize)
      hit += 2;
    return hit;
  }
  if (p.X < Border.Left)
    hit = HTLEFT;
  else if (p.X >= Width() - Border.Right)
    hit = HTRIGHT;
  if ((hit == HTLEFT || hit == HTRIGHT) && !fixedHeight) {
    if (p.Y < Border.Top + kCornerSize)
      hit += 3;
    else if (p.Y >= Height() - kCornerSize)
      hit += 6;
  }
  return hit;
}

// Corrects the system's proposed rectangle in place. The dragged side moves and the opposite one
// stays, or the form would creep along while it is sized.
void TCustomWPForm::Sizing(int Edge, RECT& R) {
  const bool widthEdge = Edge != WMSZ_TOP && Edge != WMSZ_BOTTOM;
  const bool heightEdge = Edge != WMSZ_LEFT && Edge != WMSZ_RIGHT;
  const bool changeWidth = R.right - R.left != Width() && widthEdge;
  const bool changeHeight = R.bottom - R.top != Height() && heightEdge;
  const int fx = Border.Left + Border.Right;
  const int fy = Border.Top + Border.Bottom;
  bool collapsed = false;
  if (changeWidth) {
    const int w = SteppedLength(R.right - R.left, fx, MinClientWidth, CaptionWidth, SizeStepX);
    // Reaching the caption's width is a collapse only if that lies below the minimum; otherwise it
    // is an ordinary width.
    collapsed = w == fx + CaptionWidth && CaptionWidth < MinClientWidth;
    if (IsLeftEdge(Edge))
      R.left = R.right - w;
    else
      R.right = R.left + w;
  }
  if (changeHeight) {
    const int h = SteppedLength(R.bottom - R.top, fy, MinClientHeight, CaptionHeight, SizeStepY);
    if (IsTopEdge(Edge))
      R.top = R.bottom - h;
    else
      R.bottom = R.top + h;
  } else if (!collapsed) {  // the limits would undo a collapse
    // The upper bound is never below the lower one, which `std::clamp` requires, even when the
    // maximum is set under the minimum.
    R.right = std::clamp<LONG>(R.right, R.left + fx + MinClientWidth,
                               R.left + fx + std::max(MinClientWidth, MaxClientWidth));
  }
  if ((Options & wpNoFlickerSizing) && Parent() && Parent()->HandleAllocated() &&
      (R.right - R.left != Width() || R.bottom - R.top != Height())) {
    // The unlocking is posted, not sent, so that it is handled after this message has returned and
    // the sizing has gone on.
    LockWindowUpdate(Parent()->Handle());
    PostMessageW(Handle(), WM_WPUNLOCKUPDATE, 0, 0);
  }
}

// Under a parent 800 wide, a form of width 300 may have X from -268 to 768, so 32 pixels stay
// inside. The inner minimum keeps the bounds in order when the parent is very small.
void TCustomWPForm::KeepOnScreen(int& X, int& Y, int AWidth) const {
  if (Parent()) {
    const TRect c = Parent()->GetClientRect();
    X = std::clamp(X, std::min(kKeepSide - AWidth, c.Right - kKeepSide), c.Right - kKeepSide);
    Y = std::clamp(Y, std::min(-kKeepEdge, c.Bottom - kKeepEdge), c.Bottom - kKeepEdge);
    return;
  }
  if (ParentWindow()) return;  // a host's window places it
  const TRect& d = DesktopArea();
  X = std::clamp(X, d.Left - AWidth, std::max(d.Left - AWidth, d.Right));
  Y = std::clamp(Y, d.Top, std::max(d.Top, d.Bottom));
}

void TCustomWPForm::PositionChanging(WINDOWPOS& Pos) {
  const bool moves = !(Pos.flags & SWP_NOMOVE);
  const bool sizes = !(Pos.flags & SWP_NOSIZE);
  // Fields that the flags declare unused are filled with the current values, so that the steps
  // below can treat every request alike.
  if (!moves) {
    Pos.x = Left();
    Pos.y = Top();
  }
  if (!sizes) {
    Pos.cx = Width();
    Pos.cy = Height();
  }
  int x = Pos.x, y = Pos.y, cx = Pos.cx, cy = Pos.cy;
  KeepOnScreen(x, y, cx);
  // A maximized form is laid out so that its client area fills the target and the border falls
  // outside: for a target 1920 wide and borders of 4, x is -4 and cx 1928. This replaces the place
  // found by `KeepOnScreen`.
  if (moves && sizes && PlacementMaximized()) {
    RECT target;
    if (Parent() && Parent()->HandleAllocated()) {
      ::GetClientRect(Parent()->Handle(), &target);
    } else {
      MONITORINFO info{};
      info.cbSize = sizeof(info);
      GetMonitorInfoW(MonitorFromWindow(Handle(), MONITOR_DEFAULTTONEAREST), &info);
      target = info.rcWork;
      RECT work, meet;
      // The system's work area is that of the primary monitor. A form on another one finds no
      // overlap and keeps its own monitor's area.
      if (SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) && IntersectRect(&meet, &target, &work))
        target = meet;
    }
    x = target.left - Border.Left;
    y = target.top - Border.Top;
    cx = target.right - target.left + Border.Left + Border.Right;
    cy = target.bottom - target.top + Border.Top + Border.Bottom;
  }
  // A corrected value takes effect only if its flag is cleared, even where the caller asked for no
  // move or no sizing. Unchanged values leave the flags alone.
  if (x != Left() || y != Top()) Pos.flags &= ~static_cast<UINT>(SWP_NOMOVE);
  if (cx != Width() || cy != Height()) Pos.flags &= ~static_cast<UINT>(SWP_NOSIZE);
  Pos.x = x;
  Pos.y = y;
  Pos.cx = cx;
  Pos.cy = cy;
}

void TCustomWPForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCCALCSIZE:
      CalcSize(Message);
      return;
    case WM_NCHITTEST:
      Message.Result = NonClientHitTest(PointFromLParam(Message.LParam));
      return;
    case WM_SIZING:
      Sizing(static_cast<int>(Message.WParam), *reinterpret_cast<RECT*>(Message.LParam));
      TForm::WndProc(Message);
      return;
    case WM_WPUNLOCKUPDATE:
      LockWindowUpdate(nullptr);
      if (Parent() && Parent()->HandleAllocated()) UpdateWindow(Parent()->Handle());
      return;
    // The smallest window is the caption's size, not the minimum client size; otherwise the system
    // would stop the drag before `Sizing` could collapse the form.
    case WM_GETMINMAXINFO: {
      TForm::WndProc(Message);
      auto& info = *reinterpret_cast<MINMAXINFO*>(Message.LParam);
      const int fx = Border.Left + Border.Right, fy = Border.Top + Border.Bottom;
      info.ptMinTrackSize = POINT{CaptionWidth + fx, CaptionHeight + fy};
      info.ptMaxTrackSize = POINT{MaxClientWidth + fx, MaxClientHeight + fy};
      return;
    }
    case WM_WINDOWPOSCHANGING:
      PositionChanging(*reinterpret_cast<WINDOWPOS*>(Message.LParam));
      TForm::WndProc(Message);
      return;
    case WM_WINDOWPOSCHANGED:
      // A collapsed size is not recorded, or expanding would lead back to the caption.
      if (!Captionized()) {
        RECT r;
        ::GetClientRect(Handle(), &r);
        SavedClientWidth = r.right;
        SavedClientHeight = r.bottom;
      }
      TForm::WndProc(Message);
      return;
    // Reports the background as erased, which avoids a flash before `PaintWindow` fills it.
    case WM_ERASEBKGND:
      Message.Result = 1;
      return;
    default:
      TForm::WndProc(Message);
  }
}

// --- TWPForm -----------------------------------------------------------------------------------

void TWPForm::SetBmp(TDIBmp* Value) {
  WallPaper.Bmp = Value;
  Invalidate();
}

// Seen from the client area, the window's corner lies at minus the border, and the wallpaper
// starts there so that it runs on from border to client. It is set first because the base changes
// the window's size.
void TWPForm::SetBorder(const TRect& R) {
  WallPaper.Origin = TPoint{-R.Left, -R.Top};
  TCustomWPForm::SetBorder(R);
}

void TWPForm::SetUniformBorder(int Margin, int AWidth) {
  WallPaper.SetMargins(TRect{Margin, Margin, Margin, Margin});
  SetBorder(TRect{AWidth, AWidth, AWidth, AWidth});
}

void TWPForm::PaintWindow(HDC DC) {
  RECT clip;
  if (GetClipBox(DC, &clip) == NULLREGION) return;
  if (Options & wpPlainBackground) {
    HBRUSH brush = CreateSolidBrush(Color());
    FillRect(DC, &clip, brush);
    DeleteObject(brush);
  } else {
    // The margins are replaced on a copy, so the form's own wallpaper margins stay as set.
    TWallPaper paper = WallPaper;
    paper.Margins = Border;
    paper.Paint(DC, Width(), Height());
  }
  TForm::PaintWindow(DC);  // OnPaint
}

void TWPForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCPAINT:
      PaintNonClient(*this, WallPaper, CaptionBar ? CaptionBar->ActiveColor() : Color());
      Message.Result = 0;
      return;
    case WM_NCACTIVATE:
      // The base handles the activation first; the caption bar hears of it afterwards.
      TCustomWPForm::WndProc(Message);
      if (CaptionBar) CaptionBar->FormActiveChanged(Message.WParam != 0);
      return;
    default:
      TCustomWPForm::WndProc(Message);
  }
}

}  // namespace orv
