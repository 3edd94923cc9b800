#include "ui/controls/wallpaper.h"

#include <algorithm>

#include "audio/base/colors.h"
#include "platform/forms/dc_scopes.h"
#include "platform/forms/saved_dc.h"
#include "ui/base/frame_painters.h"

namespace orv {

namespace {

// The shades of a frame face drawn without a wallpaper.
constexpr int kFrameShadeFactor = 86;

// One run of tiles along an axis: the first from the origin, then the middle repeated, then the far
// margin. A middle without width repeats the whole bitmap instead, so that the run always ends.
struct TTileRun {
  int Size;     // the painted length
  int BmpSize;  // the bitmap's length
  int Near;     // the margin at 0
  int Far;      // the margin at the end
  int Origin;

  int Pos = 0, Src = 0, Len = 0;

  void First() {
    Pos = 0;
    Src = -Origin;
    Len = std::min(BmpSize + Origin, Size) - Far;
  }
  void Next() {
    Pos += std::max(Len, 0);
    const int inner = Size - Far;
    if (Pos >= inner) {
      Src = BmpSize - Far;
      Len = Far;
      return;
    }
    const int middle = BmpSize - Far - Near;
    if (middle > 0) {
      Src = Near;
      Len = std::min(middle, inner - Pos);
    } else {
      Src = 0;
      Len = std::min(BmpSize, inner - Pos);
    }
  }
};

}  // namespace

void TWallPaper::Paint(HDC DC, int Width, int Height) const {
  RECT clip;
  GetClipBox(DC, &clip);
  if (!Bmp || Bmp->Width() <= 0 || Bmp->Height() <= 0) {
    if (Owner) FillRect(DC, &clip, Owner->Brush().Handle());
    return;
  }
  const int xEnd = std::min<int>(clip.right, Width);
  const int yEnd = std::min<int>(clip.bottom, Height);
  if (yEnd <= 0) return;
  TTileRun rows{Height, Bmp->Height(), Margins.Top, Margins.Bottom, Origin.Y};
  for (rows.First(); rows.Pos < yEnd; rows.Next()) {
    if (rows.Len <= 0) {
      if (rows.Pos >= Height - Margins.Bottom) break;  // an empty far margin: the end
      continue;
    }
    TTileRun columns{Width, Bmp->Width(), Margins.Left, Margins.Right, Origin.X};
    for (columns.First(); columns.Pos < xEnd; columns.Next()) {
      if (columns.Len <= 0) {
        if (columns.Pos >= Width - Margins.Right) break;
        continue;
      }
      Bmp->DrawToDC(DC, columns.Pos, rows.Pos, TDIBArea{columns.Src, rows.Src, columns.Len, rows.Len});
    }
  }
}

void PaintNonClient(TWinControl& Control, const TWallPaper& WallPaper, TColor FaceColor) {
  HWND window = Control.Handle();
  const TWindowDC windowDC(window, true);
  HDC dc = windowDC.Get();
  if (!dc) return;
  RECT wd, c;
  GetWindowRect(window, &wd);
  GetClientRect(window, &c);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&c), 2);
  OffsetRect(&c, -wd.left, -wd.top);
  OffsetRect(&wd, -wd.left, -wd.top);
  if (WallPaper.Bmp && WallPaper.Bmp->Width() > 0) {
    ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
    TWallPaper paper = WallPaper;
    paper.Origin = TPoint{};
    paper.Paint(dc, wd.right, wd.bottom);
  } else {
    FrameRect(dc, &wd, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (c.left >= 2) {
      const TSavedDC saved(dc);
      ExcludeClipRect(dc, c.left, c.top, c.right, c.bottom);
      TColorShades shades;
      InitColorShades(shades, FaceColor, kFrameShadeFactor);
      const int r = wd.right, b = wd.bottom;
      FillRectColor(dc, TRect{1, 1, r - 2, 2}, shades.Light);
      FillRectColor(dc, TRect{1, 1, 2, b - 2}, shades.Light);
      FillRectColor(dc, TRect{1, b - 2, r - 1, b - 1}, shades.Dark);
      FillRectColor(dc, TRect{r - 2, 1, r - 1, b - 1}, shades.Dark);
      FillRectColor(dc, TRect{2, 2, r - 2, b - 2}, FaceColor);
    }
  }
}

// --- TWPControl --------------------------------------------------------------------------------

TWPControl::TWPControl() : Paper_(this) {
  Paper_.Bmp = &WallPaper_;
  // Whatever changes the strip, through `SetWallPaper` or loaded into it, shows at once.
  WallPaper_.OnChange = [this](TObject&) { Invalidate(); };
  SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
  SetParentShowHint(false);
  SetShowHint(true);
  SetColor(0);
}

TWPControl::~TWPControl() { WallPaper_.OnChange = nullptr; }

void TWPControl::SetWallPaper(TDIBmp& Value) { WallPaper_.Assign(&Value); }

void TWPControl::PaintWindow(HDC DC) {
  if (OnPaint) {
    const TCanvasScope scope(Canvas(), DC);
    OnPaint(*this);
    return;
  }
  const TRect r = GetClientRect();
  Paper_.Paint(DC, r.Right - r.Left, r.Bottom - r.Top);
}

void TWPControl::CreateParams(TCreateParams& Params) {
  TExtraQuickCustomControl::CreateParams(Params);
  Params.ClassStyle &= ~static_cast<UINT>(CS_HREDRAW | CS_VREDRAW);
}

void TWPControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_NCHITTEST:
      Message.Result = HTCLIENT;
      return;
    case WM_NCPAINT:
      PaintNonClient(*this, Paper_, Color());
      Message.Result = 0;
      return;
    case WM_MOVE:
      TExtraQuickCustomControl::WndProc(Message);
      if (OnMove && !Destroying()) OnMove(*this);
      return;
    default:
      TExtraQuickCustomControl::WndProc(Message);
  }
}

// --- TWPControlForm ----------------------------------------------------------------------------

void TWPControlForm::KeyDown(WORD& Key, TShiftState Shift) {
  TWPControl::KeyDown(Key, Shift);
  KeyLeft_ = Key != 0;
}

void TWPControlForm::KeyUp(WORD& Key, TShiftState Shift) {
  TWPControl::KeyUp(Key, Shift);
  KeyLeft_ = Key != 0;
}

void TWPControlForm::ForwardKey(const TMessage& Message) {
  if (HWND parent = GetParent(Handle())) SendMessageW(parent, Message.Msg, Message.WParam, Message.LParam);
}

bool TWPControlForm::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  TWPControl::DoMouseWheel(Shift, WheelDelta, MousePos);
  return true;
}

void TWPControlForm::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      KeyLeft_ = false;
      TWPControl::WndProc(Message);
      if (KeyLeft_) ForwardKey(Message);
      KeyLeft_ = false;
      return;
    default:
      TWPControl::WndProc(Message);
  }
}

}  // namespace orv
