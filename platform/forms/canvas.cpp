/*
 * Wraps a GDI device context and keeps the canvas's font, pen and brush selected in it. Methods
 * reach the context through `Handle`, which calls `CreateHandle` when there is none, and do
 * nothing or return zeros if that yields none. `SetHandle` is where tools go in and out, so a
 * context gets back the objects it came with. Drawing is bracketed by `Changing` and `Changed`;
 * reading and measuring are not.
 */
#include "platform/forms/canvas.h"

#include <vector>

#include "platform/forms/graphic.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {

TCanvas::TCanvas() {
  // A tool that changes while selected is selected again at once, so its old object can go.
  Font_.OnChange = [this](TObject&) {
    // Without a context there is nothing to do: `SelectTools` takes the tool as it is then.
    if (DC_) SelectObject(DC_, Font_.Handle());
  };
  Pen_.OnChange = [this](TObject&) {
    if (DC_) SelectObject(DC_, Pen_.Handle());
  };
  Brush_.OnChange = [this](TObject&) {
    if (DC_) SelectObject(DC_, Brush_.Handle());
  };
}

// Puts the context's own objects back while the tools still exist; GDI does not delete an object
// properly while it is selected.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
  if (!DC_) CreateHandle();
  return DC_;
}

void TCanvas::SetHandle(HDC DC) {
  // Setting the same context again must not select the tools twice, or the saved objects would be
  // the canvas's own.
  if (DC == DC_) return;
  // Must come before `DC_` changes, as the old objects belong to the old context.
  if (DC_) DeselectTools();
  DC_ = DC;
  if (DC_) SelectTools();
}

void TCanvas::SelectTools() {
  // `SelectObject` returns the object it replaces, which `DeselectTools` puts back later.
  OldFont_ = SelectObject(DC_, Font_.Handle());
  OldPen_ = SelectObject(DC_, Pen_.Handle());
  OldBrush_ = SelectObject(DC_, Brush_.Handle());
}

void TCanvas::DeselectTools() {
  SelectObject(DC_, OldFont_);
  SelectObject(DC_, OldPen_);
  SelectObject(DC_, OldBrush_);
  OldFont_ = OldPen_ = OldBrush_ = nullptr;
}

void TCanvas::Changing() {
  if (OnChanging) OnChanging(*this);
}

void TCanvas::Changed() {
  if (OnChange) OnChange(*this);
}

// Text colours belong to the context and not to the selected font or brush, so they are set before
// each output. A clear brush leaves the background showing between the letters; another style
// fills it with the brush colour.
void TCanvas::PrepareText() {
  SetTextColor(DC_, ColorToRGB(Font_.Color()));
  if (Brush_.Style() == TBrushStyle::bsClear) {
    SetBkMode(DC_, TRANSPARENT);
  } else {
    SetBkMode(DC_, OPAQUE);
    SetBkColor(DC_, ColorToRGB(Brush_.Color()));
  }
}

TPoint TCanvas::PenPos() {
  POINT p{};
  if (Handle()) GetCurrentPositionEx(DC_, &p);
  return FromPOINT(p);
}

void TCanvas::MoveTo(int X, int Y) {
  if (Handle()) MoveToEx(DC_, X, Y, nullptr);
}

void TCanvas::LineTo(int X, int Y) {
  if (!Handle()) return;
  Changing();
  ::LineTo(DC_, X, Y);
  Changed();
}

namespace {
std::vector<POINT> ToPOINTs(std::span<const TPoint> Points) {
  std::vector<POINT> points;
  points.reserve(Points.size());
  for (const TPoint& p : Points) points.push_back(ToPOINT(p));
  return points;
}
}  // namespace

void TCanvas::Polyline(std::span<const TPoint> Points) {
  // An empty list returns before `Changing`, so no change is announced.
  if (!Handle() || Points.empty()) return;
  Changing();
  const std::vector<POINT> points = ToPOINTs(Points);
  ::Polyline(DC_, points.data(), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points) {
  if (!Handle() || Points.empty()) return;
  Changing();
  const std::vector<POINT> points = ToPOINTs(Points);
  ::Polygon(DC_, points.data(), static_cast<int>(points.size()));
  Changed();
}

void TCanvas::Rectangle(const TRect& R) {
  if (!Handle()) return;
  Changing();
  ::Rectangle(DC_, R.Left, R.Top, R.Right, R.Bottom);
  Changed();
}

void TCanvas::Ellipse(const TRect& R) {
  if (!Handle()) return;
  Changing();
  ::Ellipse(DC_, R.Left, R.Top, R.Right, R.Bottom);
  Changed();
}

void TCanvas::FillRect(const TRect& R) {
  // A clear brush paints nothing, so no change is announced either.
  if (!Handle() || Brush_.Style() == TBrushStyle::bsClear) return;
  Changing();
  const RECT r = ToRECT(R);
  ::FillRect(DC_, &r, Brush_.Handle());
  Changed();
}

void TCanvas::FrameRect(const TRect& R) {
  if (!Handle() || Brush_.Style() == TBrushStyle::bsClear) return;
  Changing();
  const RECT r = ToRECT(R);
  ::FrameRect(DC_, &r, Brush_.Handle());
  Changed();
}

void TCanvas::TextOut(int X, int Y, std::string_view Text) {
  if (!Handle()) return;
  Changing();
  PrepareText();
  const std::wstring text = Wide(Text);
  ExtTextOutW(DC_, X, Y, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

void TCanvas::TextRect(const TRect& R, int X, int Y, std::string_view Text) {
  if (!Handle()) return;
  Changing();
  PrepareText();
  const std::wstring text = Wide(Text);
  const RECT r = ToRECT(R);
  // The text is cut off at the rectangle in both cases; with a brush that is not clear, the whole
  // rectangle is filled first, not just the part behind the text.
  const UINT options = ETO_CLIPPED | (Brush_.Style() == TBrushStyle::bsClear ? 0 : ETO_OPAQUE);
  ExtTextOutW(DC_, X, Y, options, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  Changed();
}

TPoint TCanvas::TextExtent(std::string_view Text) {
  SIZE size{};
  if (Handle()) {
    const std::wstring text = Wide(Text);
    GetTextExtentPoint32W(DC_, text.c_str(), static_cast<int>(text.size()), &size);
  }
  return TPoint{size.cx, size.cy};
}

int TCanvas::TextWidth(std::string_view Text) { return TextExtent(Text).X; }

int TCanvas::TextHeight(std::string_view Text) { return TextExtent(Text).Y; }

int TCanvas::DrawText(std::string_view Text, TRect& R, UINT Flags) {
  if (!Handle()) return 0;
  // With DT_CALCRECT the call only measures, so the change events stay silent.
  const bool drawing = (Flags & DT_CALCRECT) == 0;
  if (drawing) Changing();
  PrepareText();
  std::wstring text = Wide(Text);
  RECT r = ToRECT(R);
  // DT_MODIFYSTRING may write into the text, so it gets room of its own.
  text.reserve(text.size() + 4);
  const int height = ::DrawTextW(DC_, text.data(), static_cast<int>(text.size()), &r, Flags);
  // When measuring, this hands the computed rectangle back to the caller.
  R = FromRECT(r);
  if (drawing) Changed();
  return height;
}

TColor TCanvas::Pixel(int X, int Y) { return Handle() ? GetPixel(DC_, X, Y) : 0; }

void TCanvas::SetPixel(int X, int Y, TColor Color) {
  if (!Handle()) return;
  Changing();
  SetPixelV(DC_, X, Y, ColorToRGB(Color));
  Changed();
}

void TCanvas::Draw(int X, int Y, TGraphic& Graphic) {
  // The graphic is tested first, so an empty one does not make the canvas create a context.
  if (Graphic.Empty() || !Handle()) return;
  Changing();
  Graphic.Draw(*this, Bounds(X, Y, Graphic.Width(), Graphic.Height()));
  Changed();
}

void TCanvas::StretchDraw(const TRect& Dest, TGraphic& Graphic) {
  if (Graphic.Empty() || !Handle()) return;
  Changing();
  Graphic.Draw(*this, Dest);
  Changed();
}

void TCanvas::CopyRect(const TRect& Dest, TCanvas& Source, const TRect& SourceRect) {
  if (!Handle() || !Source.Handle()) return;
  Changing();
  // `StretchBlt` takes widths and heights: edges 10 and 110 give 100. Unequal sizes are stretched,
  // and only the target announces a change.
  StretchBlt(DC_, Dest.Left, Dest.Top, Dest.Right - Dest.Left, Dest.Bottom - Dest.Top, Source.DC_,
             SourceRect.Left, SourceRect.Top, SourceRect.Right - SourceRect.Left,
             SourceRect.Bottom - SourceRect.Top, CopyMode_);
  Changed();
}

TRect TCanvas::ClipRect() {
  RECT r{};
  if (Handle()) GetClipBox(DC_, &r);
  return FromRECT(r);
}

TCanvasScope::TCanvasScope(TCanvas& Canvas, HDC DC) : Canvas_(Canvas), Previous_(nullptr) {
  // A handle that the canvas took on demand is given back rather than restored later.
  Previous_ = Canvas_.HandleAllocated() ? Canvas_.Handle() : nullptr;
  Canvas_.SetHandle(DC);
}

// Scopes may nest, each putting back what it found. After a null one the canvas has no context,
// and the next use creates one.
TCanvasScope::~TCanvasScope() { Canvas_.SetHandle(Previous_); }

}  // namespace orv
