// Renders a sheet of the selectors and wheels in their states, for looking at: set ORV_SHEET_DIR to
// the folder that receives "wheels.png". Without it the case is skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "../graphics/sheet_png.h"
#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/base/mouse_capture.h"
#include "ui/controls/selectors.h"
#include "ui/controls/wheels.h"

namespace orv {
namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Makes SetPressed public, so the sheet can show the pressed state without a mouse.
class TSheetCircle : public TCircleWheel {
 public:
  using TCircleWheel::SetPressed;
};

class TSheetDigi : public TDigiWheel {
 public:
  using TDigiWheel::SetPressed;
};

// A knob seen from above in Count positions: a dark cap with a light rim and a pointer line.
void MakeKnobStrip(TDIBmp& Strip, int Size, int Count) {
  Strip.CreateSize(Size * Count, Size, 24, false);
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size * Count; ++x) Strip.SetPixel24(x, y, 0x303030);
  // The radius stays 3 pixels inside the frame, which leaves room for the rim drawn 1.5 wider and
  // its soft edge.
  const float c = Size / 2.0f, r = Size / 2.0f - 3;
  for (int i = 0; i < Count; ++i) {
    const float cx = c + static_cast<float>(i * Size);
    // The discs are painted from back to front: each smaller one covers the middle of the last and
    // leaves a border of it. The top disc sits one pixel higher, which makes the cap look lit from
    // above.
    Strip.DiscAA(0x686868, cx, c, 0, r + 1.5f, 1.0f);
    Strip.DiscAA(0x262626, cx, c, 0, r, 1.0f);
    Strip.DiscAA(0x3A3A3A, cx, c - 1, 0, r - 3, 1.0f);
    // The pointer sweeps 270 degrees clockwise, from 225 at the first frame to -45 at the last.
    // With 61 frames, frame 30 gives 1.25 pi - 0.75 pi = pi / 2, straight up. Count must be at
    // least 2, as it is divided by Count - 1.
    const float a = 1.25f * Pi - 1.5f * Pi * static_cast<float>(i) / static_cast<float>(Count - 1);
    // The sine is subtracted because rows grow downward while angles grow upward.
    Strip.LineAAFloat(2, 0xF0F0F0, cx + std::cos(a) * (r * 0.25f), c - std::sin(a) * (r * 0.25f),
                      cx + std::cos(a) * (r - 2), c - std::sin(a) * (r - 2));
  }
  Strip.SetILCount(Count);
}

// A ring mask between two radii, soft at its edges.
void MakeRing(TDIBmp& Mask, int Size, float Inner, float Outer) {
  Mask.CreateSize(Size, Size, 8, true);
  const float c = Size / 2.0f;
  for (int y = 0; y < Size; ++y)
    for (int x = 0; x < Size; ++x) {
      // Adding 0.5 measures from the pixel's centre, which keeps the ring symmetric in the frame.
      const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
      // Coverage falls over one pixel at each edge: with Inner 15, a distance of 15 gives 0.5 and
      // 15.5 gives 1.
      const float cover = std::clamp(std::min(d - Inner, Outer - d) + 0.5f, 0.0f, 1.0f);
      *Mask.PixelAddr8(x, y) = static_cast<std::uint8_t>(std::lround(cover * 255));
    }
}

// Digits drawn with the system's font: frame 0 blank, 1 to 10 the digits, 11 a minus sign.
void MakeDigitStrip(TDIBmp& Strip) {
  constexpr int W = 10, H = 16;
  Strip.CreateSize(W * 12, H, 24, false);
  HDC dc = Strip.GetDC();
  const RECT all{0, 0, W * 12, H};
  HBRUSH back = CreateSolidBrush(RGB(16, 28, 20));
  FillRect(dc, &all, back);
  DeleteObject(back);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(90, 255, 140));
  HFONT font = CreateFontW(15, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Liberation Mono");
  HGDIOBJ old = SelectObject(dc, font);
  const wchar_t glyphs[] = L" 0123456789-";
  // The index into `glyphs` is also the frame number, so 1 draws the digit 0 and 11 the minus.
  // Frame 0 is skipped and keeps the bare background.
  for (int i = 1; i < 12; ++i) {
    RECT r{i * W, 0, i * W + W, H};
    DrawTextW(dc, &glyphs[i], 1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  }
  // The font is taken out of the device context before it is deleted, as GDI requires of a
  // selected object.
  SelectObject(dc, old);
  DeleteObject(font);
  // Finishes batched GDI drawing before the strip's pixels are used.
  GdiFlush();
  Strip.SetILCount(12);
}

// A 4 x 2 grid of cells: plain on the left half, lit on the right.
void MakeGridGlyph(TDIBmp& Glyph) {
  constexpr int Cell = 18, Cols = 4, Rows = 2;
  Glyph.CreateSize(Cell * Cols * 2, Cell * Rows, 24, true);
  for (int half = 0; half < 2; ++half)
    for (int row = 0; row < Rows; ++row)
      for (int col = 0; col < Cols; ++col)
        for (int y = 0; y < Cell; ++y)
          for (int x = 0; x < Cell; ++x) {
            const bool edge = x == 0 || y == 0 || x == Cell - 1 || y == Cell - 1;
            // The mark widens with the column and grows taller with the row, so each cell can be
            // told apart: 3 x 3 pixels in the first cell, 9 x 7 in the last.
            const bool mark = std::abs(x - Cell / 2) <= 1 + col && std::abs(y - Cell / 2) <= 1 + row * 2;
            std::uint32_t p = edge ? 0x101010 : half ? 0x2A6FB0 : 0x3C3C3C;
            if (!edge && mark) p = half ? 0xFFE080 : 0x909090;
            Glyph.SetPixel24(half * Cell * Cols + col * Cell + x, row * Cell + y, p);
          }
}

TEST(WheelsSheet, RendersEveryWheelInItsStates) {
  if (!test::SheetFolder()) GTEST_SKIP() << "ORV_SHEET_DIR names the folder for the sheet";
  InitializeMouseCapture();
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 560, 330);
  form.SetColor(0x403A36);

  // The wheels are given pointers to these lists, so the lists are declared before `controls` and
  // outlive them.
  TDIBmpList knobs, ring, digits;
  {
    TDIBmp strip;
    MakeKnobStrip(strip, 44, 61);
    knobs.SetGlyph(strip);
    TDIBmp mask;
    MakeRing(mask, 48, 15, 21);
    ring.SetGlyph(mask);
    TDIBmp digitStrip;
    MakeDigitStrip(digitStrip);
    digits.SetGlyph(digitStrip);
  }
  std::vector<std::unique_ptr<TControl>> controls;
  // Puts the new control into the owning vector first, then places it on the form. It returns the
  // pointer with its concrete type, so callers can go on with settings that TControl lacks.
  auto place = [&](auto* C, int X, int Y) {
    controls.emplace_back(C);
    C->SetParent(&form);
    C->SetLeft(X);
    C->SetTop(Y);
    return C;
  };
  const int fractions[] = {0, 13, 50, 87, 100};
  for (int i = 0; i < 5; ++i) {
    auto* w = place(new TWAVWheel, 10 + i * 54, 10);
    w->SetBmpList(&knobs);
    w->Max = 100;
    // 13 of 100 falls at 7.8 on the strip's frames 0 to 60, so this knob also shows how
    // neighbouring frames mix.
    w->SetValue(fractions[i]);
  }
  for (int i = 0; i < 5; ++i) {
    auto* w = place(new TSheetCircle, 10 + i * 54, 64);
    w->SetMask(&ring);
    w->Max = 100;
    w->SetValue(fractions[i]);
  }
  for (int i = 0; i < 3; ++i) {
    auto* w = place(new TSheetCircle, 290 + i * 54, 64);
    w->SetMask(&ring);
    // The range comes before the value, since SetValue clamps: with the default Min of 0, -30
    // would end up as 0.
    w->Min = -50;
    w->Max = 50;
    w->SetOptions(w->Options() | wwCentered);
    w->SetValue(i == 0 ? -30 : i == 1 ? 0 : 40);
  }
  auto* glowing = place(new TSheetCircle, 452, 64);
  glowing->SetMask(&ring);
  glowing->Max = 100;
  glowing->SetValue(70);
  glowing->CirclePressedColor = 0x60FFFF;
  const int segments[] = {0, 3, 7};
  for (int i = 0; i < 3; ++i) {
    auto* w = place(new TSheetCircle, 10 + i * 54, 118);
    w->SetMask(&ring);
    w->Max = 7;
    // The ring is cut into one piece for each value, so the mask and Max have to be set already.
    w->BuildSegmentMask(0.12f);
    w->SetValue(segments[i]);
  }
  const int shown[] = {0, 42, -7, 999};
  for (int i = 0; i < 4; ++i) {
    auto* w = place(new TSheetDigi, 10 + i * 64, 176);
    w->SetBmpList(&digits);
    w->Min = -99;
    w->Max = 999;
    w->SetBounds(w->Left(), w->Top(), 40, 24);
    w->SetValue(shown[i]);
  }
  auto* bare = place(new TSheetDigi, 266, 176);
  bare->SetBmpList(&digits);
  // 30 x 16 is exactly three digit frames of 10 x 16, so this wheel has no border, unlike the
  // taller ones.
  bare->SetBounds(bare->Left(), bare->Top(), 30, 16);
  bare->Max = 999;
  bare->SetValue(128);
  auto* blank = place(new TSheetDigi, 306, 176);
  blank->SetBmpList(&digits);
  // -1 has to lie within the range to be kept; it is then drawn as blank digits instead of a
  // number.
  blank->Min = -1;
  blank->SetBounds(blank->Left(), blank->Top(), 40, 24);
  blank->SetValue(-1);
  auto* pressed = place(new TSheetDigi, 356, 176);
  pressed->SetBmpList(&digits);
  pressed->Max = 999;
  pressed->SetBounds(pressed->Left(), pressed->Top(), 40, 24);
  pressed->SetValue(250);
  // No digit strip is given, so this wheel writes its value with its font.
  auto* text = place(new TDigiWheel, 410, 176);
  text->SetBounds(text->Left(), text->Top(), 60, 22);
  text->SetParentColor(false);
  text->SetColor(0x5A524C);
  text->Font().SetColor(0xE8E8E8);
  text->Max = 100000;
  text->SetValue(44100);
  for (int i = 0; i < 3; ++i) {
    auto* s = place(new TSelector, 10 + i * 160, 220);
    TDIBmp glyph;
    MakeGridGlyph(glyph);
    s->SetNumCols(4);
    s->SetNumRows(2);
    s->SetGlyph(glyph);
    s->SetValue(i == 0 ? 0 : i == 1 ? 5 : 3);
  }
  form.Show();
  test::Pump();
  pressed->SetPressed(true);
  glowing->SetPressed(true);
  MSG msg;
  // The glow advances while messages are dispatched, so the loop runs until it is full. The limit
  // of 200 rounds keeps a stalled glow from hanging the sheet.
  for (int i = 0; i < 200 && glowing->FXLevel() < WheelFXFull; ++i) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    Sleep(5);
  }
  test::Paint(form.Handle());
  TDIB shot;
  test::Capture(form.Handle(), shot);
  test::WriteSheetPng(shot, "wheels.png");
}

}  // namespace
}  // namespace orv
