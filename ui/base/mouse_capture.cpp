#include "ui/base/mouse_capture.h"

#include <array>
#include <cstdint>

#include "audio/base/rects.h"
#include "platform/forms/application.h"
#include "platform/forms/canvas.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

TPoint Origin{NoMouseCapture, 0};
TPoint Last;
TPoint Delta;
TRect Wrap;
bool Stylus = false;

// Stylus motion counts double: a pen covers the screen in one sweep.
constexpr int StylusScale = 2;

// The selection cursors: 32 x 32 monochrome, hot spot (9, 9), a black arrow with its stem on column 9
// and a white outline, the rest transparent.
constexpr int CursorSize = 32;
constexpr int CursorHotSpot = 9;
constexpr int StemColumn = 9;
constexpr int HeadRows = 4;  // the black head widens from 1 to 7 pixels over these rows
constexpr int TipToStemEnd = 10;
constexpr int DownTipRow = 18;

enum class TCursorPixel : std::uint8_t { Clear, Black, White };
using TCursorImage = std::array<std::array<TCursorPixel, CursorSize>, CursorSize>;

void Put(TCursorImage& Image, int Row, int Column, TCursorPixel Pixel) {
  Image[static_cast<std::size_t>(Row)][static_cast<std::size_t>(Column)] = Pixel;
}

// An arrow head with its tip at TipRow, pointing up (Step 1, rows grow downwards) or down (Step -1).
void DrawHead(TCursorImage& Image, int TipRow, int Step) {
  Put(Image, TipRow, StemColumn, TCursorPixel::White);
  for (int i = 1; i <= HeadRows; ++i) {
    const int row = TipRow + i * Step;
    const int half = i - 1;
    Put(Image, row, StemColumn - half - 1, TCursorPixel::White);
    Put(Image, row, StemColumn + half + 1, TCursorPixel::White);
    for (int c = StemColumn - half; c <= StemColumn + half; ++c) Put(Image, row, c, TCursorPixel::Black);
  }
  const int barRow = TipRow + (HeadRows + 1) * Step;
  for (int c = StemColumn - HeadRows - 1; c <= StemColumn + HeadRows + 1; ++c)
    Put(Image, barRow, c, TCursorPixel::White);
}

// The stem from FirstRow to LastRow (inclusive), black with a white border.
void DrawStem(TCursorImage& Image, int FirstRow, int LastRow) {
  for (int row = FirstRow; row <= LastRow; ++row) {
    Put(Image, row, StemColumn - 1, TCursorPixel::White);
    Put(Image, row, StemColumn, TCursorPixel::Black);
    Put(Image, row, StemColumn + 1, TCursorPixel::White);
  }
}

void CloseStem(TCursorImage& Image, int Row) {
  for (int c = StemColumn - 1; c <= StemColumn + 1; ++c) Put(Image, Row, c, TCursorPixel::White);
}

TCursorImage SelUpImage() {
  TCursorImage image{};
  DrawHead(image, 0, 1);
  DrawStem(image, HeadRows + 1, TipToStemEnd);
  CloseStem(image, TipToStemEnd + 1);
  return image;
}

TCursorImage SelDownImage() {
  TCursorImage image{};
  DrawHead(image, DownTipRow, -1);
  DrawStem(image, DownTipRow - TipToStemEnd, DownTipRow - HeadRows - 1);
  CloseStem(image, DownTipRow - TipToStemEnd - 1);
  return image;
}

TCursorImage SelUpDownImage() {
  TCursorImage image{};
  DrawHead(image, 0, 1);
  DrawHead(image, DownTipRow, -1);
  DrawStem(image, HeadRows + 1, DownTipRow - HeadRows - 1);
  return image;
}

HCURSOR MakeCursor(const TCursorImage& Image) {
  // One bit a pixel, rows of 4 bytes: AND 1 keeps the screen, XOR 1 over AND 0 is white.
  constexpr int RowBytes = CursorSize / 8;
  std::array<BYTE, RowBytes * CursorSize> andMask{};
  std::array<BYTE, RowBytes * CursorSize> xorMask{};
  for (int y = 0; y < CursorSize; ++y) {
    for (int x = 0; x < CursorSize; ++x) {
      const auto pixel = Image[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
      const auto byte = static_cast<std::size_t>(y * RowBytes + x / 8);
      const auto bit = static_cast<BYTE>(0x80 >> (x % 8));
      if (pixel == TCursorPixel::Clear) andMask[byte] |= bit;
      if (pixel == TCursorPixel::White) xorMask[byte] |= bit;
    }
  }
  return CreateCursor(Application().Instance(), CursorHotSpot, CursorHotSpot, CursorSize, CursorSize,
                      andMask.data(), xorMask.data());
}

std::array<HCURSOR, 3> Cursors{};

}  // namespace

TPoint MouseCaptureOrigin() { return Origin; }
void SetMouseCaptureOrigin(TPoint Value) { Origin = Value; }
bool MouseCaptureActive() { return Origin.X != NoMouseCapture; }
TPoint MouseDelta() { return Delta; }
TRect MouseWrapRect() { return Wrap; }

void BeginMouseCapture(TPoint P) {
  if (MouseCaptureActive()) return;
  ShowCursor(FALSE);
  Origin = P;
  Last = P;
}

void GetMouseDelta() {
  POINT c{};
  GetCursorPos(&c);
  const TPoint current = FromPOINT(c);
  Delta = TPoint{Last.X - current.X, Last.Y - current.Y};
  Last = current;
  if (Stylus) {
    Delta = TPoint{StylusScale * Delta.X, StylusScale * Delta.Y};
    return;
  }
  const int width = Wrap.Right - Wrap.Left;
  const int height = Wrap.Bottom - Wrap.Top;
  if (Last.X < Wrap.Left) {
    Last.X += width;
  } else if (Last.X > Wrap.Right) {
    Last.X -= width;
  }
  if (Last.Y < Wrap.Top) {
    Last.Y += height;
  } else if (Last.Y > Wrap.Bottom) {
    Last.Y -= height;
  }
  if (Last != current) SetCursorPos(Last.X, Last.Y);
}

bool EndMouseCapture() {
  if (!MouseCaptureActive()) return false;
  if (!Stylus) SetCursorPos(Origin.X, Origin.Y);
  ShowCursor(TRUE);
  Origin.X = NoMouseCapture;
  return true;
}

bool StylusMode() { return Stylus; }
void SetStylusMode(bool Value) { Stylus = Value; }

void ReadStylusSetting() {
  const TQuickRegIniFile settings(StylusSettingKey);
  SetStylusMode(settings.ReadBool("", StylusSettingValue, Stylus));
}

void LoadSelectionCursors() {
  const std::array<TCursorImage, 3> images{SelDownImage(), SelUpDownImage(), SelUpImage()};
  for (std::size_t i = 0; i < images.size(); ++i) {
    if (Cursors[i]) DestroyCursor(Cursors[i]);
    Cursors[i] = MakeCursor(images[i]);
    Screen().SetCursorHandle(crSelDown + static_cast<int>(i), Cursors[i]);
  }
}

void InitializeMouseCapture() {
  ReadStylusSetting();
  Origin.X = NoMouseCapture;
  RECT clip{};
  if (!GetClipCursor(&clip)) clip = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  Wrap = FromRECT(clip);
  RectInflate(Wrap, -MouseWrapMargin, -MouseWrapMargin);
  LoadSelectionCursors();
}

void FinalizeMouseCapture() {
  EndMouseCapture();
  for (std::size_t i = 0; i < Cursors.size(); ++i) {
    if (!Cursors[i]) continue;
    Screen().SetCursorHandle(crSelDown + static_cast<int>(i), nullptr);
    DestroyCursor(Cursors[i]);
    Cursors[i] = nullptr;
  }
}

}  // namespace orv
