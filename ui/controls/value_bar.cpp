/*
 * Lays out and paints a bar whose knob and arrows are child controls, and routes their input,
 * while derived classes supply the value. `Layout` turns the client size into a track and ends in
 * `FinishLayout`, so changes of size, options, orientation or enabled state come back to it. The
 * children keep a reference to their bar and hand it their painting and presses. A drag lasts from
 * `BeginDrag`, which captures the mouse and sets `DragMode_`, until `WM_CAPTURECHANGED` reports
 * the capture gone. The arrows of all bars share one repeat timer, and `RepeatingArrow` tells
 * which of them uses it.
 */
#include "ui/controls/value_bar.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {

namespace {

constexpr TColor Black = 0x000000;
// The knob without text: room for a grip, and the text's margin.
constexpr int PlainKnobSize = 22;
constexpr int KnobTextMargin = 16;
// Grip lines: every few pixels, from a distance to the knob's ends and inset at its sides.
constexpr int GripStep = 3;
constexpr int GripEnd = 4;
constexpr int GripInset = 3;
// The arrow heads, and the shade of their shadow.
constexpr int ArrowHeadSize = 7;
constexpr float ArrowShadowShade = 0.75f;
// The track's fill while the bar has the focus.
constexpr float FocusedTrackShade = -0.5f;
// Auto-repeat: the delay before the second step, then the steps' interval.
constexpr unsigned RepeatDelay = 250;
constexpr unsigned RepeatInterval = 50;

// The arrow that runs the auto-repeat timer: another bar's arrow may have taken it over since.
TBarArrowButton* RepeatingArrow = nullptr;

// Measures on the screen's device context, so the bar needs no window of its own yet. The old font
// goes back in before the context is released; without a context the width counts as 0.
int TextWidthOf(TFont& Font, std::string_view Text) {
  HDC dc = GetDC(nullptr);
  if (!dc) return 0;
  HGDIOBJ old = SelectObject(dc, Font.Handle());
  const std::wstring wide = Wide(Text);
  SIZE size{};
  GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return size.cx;
}

// Empty or reversed rectangles are skipped, so callers may pass what a very small bar yields.
void FillColor(TCanvas& Canvas, const TRect& R, TColor Color) {
  if (R.Right > R.Left && R.Bottom > R.Top) FillRectColor(Canvas.Handle(), R, Color);
}

void FrameBlack(TCanvas& Canvas, const TRect& R) {
  FillColor(Canvas, TRect{R.Left, R.Top, R.Right, R.Top + 1}, Black);
  FillColor(Canvas, TRect{R.Left, R.Bottom - 1, R.Right, R.Bottom}, Black);
  FillColor(Canvas, TRect{R.Left, R.Top, R.Left + 1, R.Bottom}, Black);
  FillColor(Canvas, TRect{R.Right - 1, R.Top, R.Right, R.Bottom}, Black);
}

}  // namespace

// --- TBarKnob --------------------------------------------------------------------------------------

TBarKnob::TBarKnob(TCustomValueBar& Bar) : Bar_(Bar) {
  QuickFlags |= qfDoubleBuffered;
  SetParent(&Bar);
}

void TBarKnob::Paint() { Bar_.PaintKnobOn(Canvas(), TRect{0, 0, Width(), Height()}); }

void TBarKnob::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TQuickGraphicControl::MouseDown(Button, Shift, X, Y);
  // Runs after the inherited handling, so the bar has the last word on who holds the mouse
  // capture.
  Bar_.KnobMouseDown(Button, Shift, X, Y);
}

// --- TBarArrowButton -------------------------------------------------------------------------------

TBarArrowButton::TBarArrowButton(TCustomValueBar& Bar) : Bar_(Bar) {
  StayDown = false;
  SetOptions(tbNoLostFocus);
  QuickFlags |= qfDesignHit;
  SetParent(&Bar);
}

// The timer must not tick into a destroyed arrow. An arrow that no longer owns the timer leaves it
// alone, since stopping it could cut off another arrow's repeat.
TBarArrowButton::~TBarArrowButton() {
  if (RepeatingArrow != this) return;
  RepeatingArrow = nullptr;
  StopRepeatTimerFor(MakeNotifyMethod<&TBarArrowButton::RepeatTick>(*this));
}

void TBarArrowButton::Paint() { Bar_.PaintArrowOn(*this, Canvas(), TRect{0, 0, Width(), Height()}); }

void TBarArrowButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button != mbLeft) {
    // The arrow's own origin is added because the bar expects the point in its coordinates, not
    // the button's.
    Bar_.ArrowDrag(Button, Shift, Left() + X, Top() + Y);
    return;
  }
  if (Bar_.TabStop() && Bar_.CanFocus()) Bar_.SetFocus();
  TQuickBtn::MouseDown(Button, Shift, X, Y);
  // The first step comes at once and the timer supplies the rest: held for 400 ms, the arrow steps
  // at about 0, 250, 300, 350 and 400 ms.
  Bar_.ArrowClick(*this);
  RepeatingArrow = this;
  StartRepeatTimer(RepeatDelay, MakeNotifyMethod<&TBarArrowButton::RepeatTick>(*this));
}

void TBarArrowButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TQuickBtn::MouseUp(Button, Shift, X, Y);
  // The repeat stops before `OnRelease` fires, so no further step follows the release.
  if (RepeatingArrow == this) {
    RepeatingArrow = nullptr;
    StopRepeatTimerFor(MakeNotifyMethod<&TBarArrowButton::RepeatTick>(*this));
  }
  Bar_.FireRelease(*this);
}

void TBarArrowButton::RepeatTick(TObject&) {
  // The first tick shortens the initial delay to the repeat interval; later ticks set the same
  // value again.
  if (TQuickTimer* timer = RepeatTimer()) timer->SetInterval(RepeatInterval);
  Bar_.ArrowClick(*this);
}

// --- TCustomValueBar: properties -------------------------------------------------------------------

TCustomValueBar::TCustomValueBar() {
  SetControlStyle((ControlStyle() & ~(csAcceptsControls | csSetCaption)) | csDesignInteractive);
  SetColor(clBtnFace);
  Font().SetStyle(Font().Style() | fsBold);
  InitColorShades(FaceShades_, ColorToRGB(Color()), BarShadeFactor);
}

TCustomValueBar::~TCustomValueBar() {
  // The children go first, while the bar is still whole.
  FirstArrow_.reset();
  SecondArrow_.reset();
  Knob_.reset();
}

void TCustomValueBar::SetKnob(std::unique_ptr<TBarKnob> Value) {
  Knob_ = std::move(Value);
  // Puts the new knob at the bar's start with its length unchanged; a later `Layout` gives it its
  // real size and place.
  SetKnobStart(0);
}

// Existing arrows are kept when they are still wanted. As the default options hide them, a new bar
// has none until this is called.
void TCustomValueBar::SetOptions(TNumBarOptions Value) {
  Options_ = Value;
  if (Options_ & nbHideArrows) {
    FirstArrow_.reset();
    SecondArrow_.reset();
  } else if (!FirstArrow_) {
    MakeArrows();
  }
  // An empty text makes `PaintKnobOn` draw grip lines, so a knob that no longer shows its number
  // must not keep the old one.
  Text_.clear();
  Layout();
}

void TCustomValueBar::MakeArrows() {
  FirstArrow_ = MakeArrow();
  SecondArrow_ = MakeArrow();
  ApplyArrowIndices();
}

void TCustomValueBar::ApplyArrowIndices() {
  if (!FirstArrow_) return;
  // A horizontal bar gets directions 0 and 1, a vertical one 2 and 3, which `PaintArrowOn` passes
  // on as the shape to draw.
  const int first = Orientation_ * 2;
  FirstArrow_->SetILIndex(first);
  SecondArrow_->SetILIndex(first + 1);
}

void TCustomValueBar::SetOrientation(TTrackBarOrientation Value) {
  Orientation_ = Value;
  ApplyArrowIndices();
  // The knob's old place along the bar is now its offset across it, and that has to be 0.
  if (Knob_) {
    if (Vertical())
      Knob_->SetLeft(0);
    else
      Knob_->SetTop(0);
  }
  Layout();
}

void TCustomValueBar::SetArrowsWidth(int Value) {
  ArrowsWidth_ = Value;
  Layout();
}

void TCustomValueBar::SetSmoothingTime(int Value) {
  SmoothingTime_ = Value;
  SmoothingTimeChanged();
}

void TCustomValueBar::SetKnobText(std::string Value) { Text_ = std::move(Value); }

// Handlers stay silent during destruction, when they would be given a bar that is partly gone.
void TCustomValueBar::FireChange() {
  if (OnChange && !Destroying()) OnChange(*this);
}

void TCustomValueBar::FireRelease(TObject& Sender) {
  if (OnRelease && !Destroying()) OnRelease(Sender);
}

// --- layout ----------------------------------------------------------------------------------------

int TCustomValueBar::ClientLength() const { return Vertical() ? ClientHeight() : ClientWidth(); }

int TCustomValueBar::ClientThickness() const { return Vertical() ? ClientWidth() : ClientHeight(); }

// Does nothing until `SetKnob` has run, so properties may be set earlier. The track must be known
// before `FinishLayout`, because the knob's size and place depend on it.
void TCustomValueBar::Layout() {
  if (!Knob_) return;
  const int length = ClientLength();
  const int thickness = ClientThickness();
  TrackStart_ = 1;
  // The track leaves one pixel at each end for the frame that `Paint` draws: a bar of 100 pixels
  // without arrows has its track at 1 with length 98.
  TrackLength_ = length - 2;
  if (FirstArrow_) {
    const int aw = ArrowsWidth_;
    // The arrows may overlap by one pixel, so a width of 23 needs a bar of 45. The track length is
    // then -1, and `ArrowsAlwaysShown` can push it lower still; painting and knob visibility both
    // cope with that.
    const bool shown = Enabled() && (ArrowsAlwaysShown() || 2 * aw - 1 <= length);
    FirstArrow_->SetVisible(shown);
    SecondArrow_->SetVisible(shown);
    if (shown) {
      if (Vertical()) {
        FirstArrow_->SetBounds(0, 0, thickness, aw);
        SecondArrow_->SetBounds(0, length - aw, thickness, aw);
      } else {
        FirstArrow_->SetBounds(0, 0, aw, thickness);
        SecondArrow_->SetBounds(length - aw, 0, aw, thickness);
      }
      TrackStart_ = aw;
      TrackLength_ = length - 2 * aw;
    }
  }
  if (Vertical())
    Knob_->SetBounds(0, Knob_->Top(), thickness, Knob_->Height());
  else
    Knob_->SetBounds(Knob_->Left(), 0, Knob_->Width(), thickness);
  FinishLayout();
}

void TCustomValueBar::SetKnobSpan(int Start, int Length) {
  if (!Knob_) return;
  if (Vertical())
    Knob_->SetBounds(Knob_->Left(), Start, Knob_->Width(), Length);
  else
    Knob_->SetBounds(Start, Knob_->Top(), Length, Knob_->Height());
}

void TCustomValueBar::SetKnobStart(int Start) {
  if (!Knob_) return;
  SetKnobSpan(Start, Vertical() ? Knob_->Height() : Knob_->Width());
}

int TCustomValueBar::KnobStart() const {
  if (!Knob_) return 0;
  return Vertical() ? Knob_->Top() : Knob_->Left();
}

void TCustomValueBar::UpdateKnobVisibility() {
  // A knob that fills the track has nowhere to go and is hidden, as it is when the arrows leave no
  // track.
  if (Knob_) Knob_->SetVisible(Enabled() && KnobTravel_ < TrackLength_);
}

void TCustomValueBar::ApplyKnobSize(int Size) {
  // The knob's outer pixel at each end may lie over the track's frame, so it counts two pixels
  // less than it measures: a size of 22 gives 20, and the knob shows from a track length of 21.
  // This has to be set before the visibility is worked out.
  KnobTravel_ = Size - 2;
  KnobLength_ = Size;
  UpdateKnobVisibility();
  SetKnobSpan(KnobStart(), Size);
}

int TCustomValueBar::MinimumKnobSize(long long Magnitude) {
  if (!(Options_ & nbShowNumber)) return PlainKnobSize;
  // The bar's own font is measured, sign included: a text 24 pixels wide gives a knob of 40.
  return TextWidthOf(Font(), std::to_string(Magnitude)) + KnobTextMargin;
}

void TCustomValueBar::InvalidateKnob() {
  if (Knob_) Knob_->Invalidate();
}

void TCustomValueBar::TakeMouse() {
  if (TabStop() && CanFocus()) SetFocus();
  SetMouseCapture(true);
}

void TCustomValueBar::BeginDrag(int Mode) {
  TakeMouse();
  // Stored only after the mouse is taken, so a capture change caused by `TakeMouse` itself does
  // not end a drag that has not begun.
  DragMode_ = Mode;
  InvalidateKnob();
}

void TCustomValueBar::Loaded() {
  TQuickBorderedControl::Loaded();
  Layout();
}

void TCustomValueBar::Resize() {
  TQuickBorderedControl::Resize();
  Layout();
}

void TCustomValueBar::EnabledChanged() {
  TQuickBorderedControl::EnabledChanged();
  // Both the arrows and the knob are hidden on a disabled bar, and the track grows into the
  // arrows' room.
  Layout();
}

void TCustomValueBar::ColorChanged() {
  TQuickBorderedControl::ColorChanged();
  InitColorShades(FaceShades_, ColorToRGB(Color()), BarShadeFactor);
}

// --- messages and keys -----------------------------------------------------------------------------

void TCustomValueBar::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case WM_SIZE:
      TQuickBorderedControl::WndProc(Message);
      Layout();
      return;
    case WM_GETDLGCODE:
      // Without this answer a dialog would use the arrow keys to move the focus between its
      // controls.
      Message.Result = DLGC_WANTARROWS;
      return;
    case WM_SETFOCUS:
      TQuickBorderedControl::WndProc(Message);
      if (TabStop()) Invalidate();
      KeyScrolling_ = false;
      return;
    case WM_KILLFOCUS:
      TQuickBorderedControl::WndProc(Message);
      if (TabStop()) Invalidate();
      // The key-up will go to another window, so the scrolling ends here and still reports its
      // release.
      if (KeyScrolling_) {
        KeyScrolling_ = false;
        FireRelease(*this);
      }
      return;
    // Releasing the capture sends this message too, with no window gaining it, so that also ends a
    // drag.
    case WM_CAPTURECHANGED:
      // A capture that moves to this window is the knob handing the drag to its bar.
      if (DragMode_ >= 0 && reinterpret_cast<HWND>(Message.LParam) != Handle_) EndDrag();
      break;
    default:
      break;
  }
  TQuickBorderedControl::WndProc(Message);
}

void TCustomValueBar::KeyDown(WORD& Key, TShiftState Shift) {
  TQuickBorderedControl::KeyDown(Key, Shift);
  // A key already set to 0 has been consumed by the inherited handling. Zeroing it below tells the
  // caller the same about a key that `KeyStep` took.
  if (Key == 0 || !KeyStep(Key)) return;
  Key = 0;
  KeyScrolling_ = true;
}

void TCustomValueBar::KeyUp(WORD& Key, TShiftState Shift) {
  TQuickBorderedControl::KeyUp(Key, Shift);
  switch (Key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_INSERT:
      KeyScrolling_ = false;
      // Fired as the key comes up and not at each auto-repeated `KeyDown`, so holding a key gives
      // many changes but one release.
      FireRelease(*this);
      break;
    default:
      break;
  }
}

// --- painting --------------------------------------------------------------------------------------

void TCustomValueBar::Paint() {
  const int thickness = ClientThickness();
  // The frame reaches one pixel beyond the track at each end, so it meets the outer edge of the
  // bar or slips under the edge of an arrow.
  const int from = TrackStart_ - 1;
  const int to = TrackStart_ + TrackLength_ + 1;
  const TRect r = Vertical() ? TRect{0, from, thickness, to} : TRect{from, 0, to, thickness};
  const bool focused = Focused();
  // This comes before the test for an empty rectangle, so a handler may be given one.
  if (OnPaintKnob && (Options_ & nbOnBackPaint)) {
    OnPaintKnob(*this, Canvas(), r, DrawTrack, focused ? 1 : 0);
    return;
  }
  if (r.Right <= r.Left || r.Bottom <= r.Top) return;
  FrameAndFillCanvasRect(Canvas(), r, Black,
                         focused ? ColorShade(FaceShades_, FocusedTrackShade) : FaceShades_.Dark);
}

void TCustomValueBar::PaintKnobFrame(TCanvas& Canvas, const TRect& R, bool Pressed) {
  // Pressed, the frame sits one pixel in from a black top and left edge.
  if (Pressed)
    FillColor(Canvas, R, Black);
  else
    FrameBlack(Canvas, R);
  // The inner frame shares the right and bottom edges of `R`; only the top and left pixel lines
  // stay outside it.
  const TRect inner{R.Left + 1, R.Top + 1, R.Right, R.Bottom};
  if (inner.Right > inner.Left && inner.Bottom > inner.Top)
    DrawBtnFrame(FS_Vek3D, Canvas, inner, FaceShades_, Pressed ? BtnStateDown : 0);
}

void TCustomValueBar::PaintKnobOn(TCanvas& Canvas, const TRect& R) {
  // The pressed look follows the drag mode and not a mouse button, so it lasts as long as the
  // drag, wherever the pointer is.
  const bool pressed = DragMode_ != NoBarDrag && !(Options_ & nbNotPressed);
  if (OnPaintKnob) {
    OnPaintKnob(*this, Canvas, R, DrawKnob, pressed ? 1 : 0);
    return;
  }
  PaintKnobFrame(Canvas, R, pressed);
  const int shift = pressed ? 1 : 0;
  const int w = R.Right - R.Left, h = R.Bottom - R.Top;
  if (!Text_.empty()) {
    Canvas.Font().Assign(Font());
    // A clear brush lets the knob's face show behind the letters; the solid style is put back for
    // later drawing on this canvas.
    Canvas.Brush().SetStyle(TBrushStyle::bsClear);
    const TPoint size = Canvas.TextExtent(Text_);
    Canvas.TextOut(R.Left + (w - size.X + 1) / 2 + shift, R.Top + (h - size.Y) / 2 + shift, Text_);
    Canvas.Brush().SetStyle(TBrushStyle::bsSolid);
    return;
  }
  // Grip lines across the knob, each with a highlight beside it while the knob is up.
  const int along = Vertical() ? h : w;
  const int across = Vertical() ? w : h;
  // A knob 22 pixels long gets dark lines at 4, 7, 10, 13 and 16 with highlights one pixel further
  // on. Pressed, the lines move to 5, 8, 11, 14 and 17, following the shifted frame.
  for (int p = GripEnd + shift; p < along - GripEnd; p += GripStep) {
    const int a0 = GripInset + shift, a1 = across - GripInset + shift;
    const auto line = [&](int At, TColor Color) {
      FillColor(Canvas,
                Vertical() ? TRect{R.Left + a0, R.Top + At, R.Left + a1, R.Top + At + 1}
                           : TRect{R.Left + At, R.Top + a0, R.Left + At + 1, R.Top + a1},
                Color);
    };
    line(p, FaceShades_.Dark);
    if (!pressed) line(p + 1, FaceShades_.Light);
  }
}

void TCustomValueBar::PaintArrowOn(TBarArrowButton& Button, TCanvas& Canvas, const TRect& R) {
  const bool pressed = Button.Down();
  if (OnPaintKnob) {
    // The handler receives the arrow's direction, 0 to 3, which cannot be mistaken for the
    // negative codes of track and knob.
    OnPaintKnob(*this, Canvas, R, Button.ILIndex(), pressed ? 1 : 0);
    return;
  }
  PaintKnobFrame(Canvas, R, pressed);
  const int shift = pressed ? 1 : 0;
  // Subtracting 1 first finds the middle pixel: a button 23 wide gives 11, with 11 pixels on
  // either side. Pressed, the head moves one pixel right and down with the frame.
  const int x = R.Left + ((R.Right - R.Left - 1) >> 1) + shift;
  const int y = R.Top + ((R.Bottom - R.Top - 1) >> 1) + shift;
  HDC dc = Canvas.Handle();
  // The shadow is drawn first, one pixel lower and further right, so the black head covers all but
  // its edge.
  DrawArrow(dc, x + 1, y + 1, ArrowHeadSize, Button.ILIndex(),
            static_cast<int>(ColorShade(FaceShades_, ArrowShadowShade)), 0);
  DrawArrow(dc, x, y, ArrowHeadSize, Button.ILIndex(), static_cast<int>(Black), 0);
}

}  // namespace orv
