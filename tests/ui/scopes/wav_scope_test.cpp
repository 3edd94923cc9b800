#include "ui/scopes/wav_scope.h"

#include <gtest/gtest.h>

#include "../controls/controls_support.h"
#include "audio/base/colors.h"
#include "platform/forms/form.h"
#include "scope_support.h"

namespace orv {
namespace {

constexpr std::uint32_t Background = 0x403020;  // the scope's back colour in pixel order

// Rows of the scope (at 10..49 on the form) in columns X0..X1 that show neither background nor centre.
test::TLitSpan WaveRows(const TDIB& Shot, int X0, int X1) {
  test::TLitSpan span;
  for (int y = 10; y < 50; ++y)
    for (int x = X0; x <= X1; ++x) {
      const std::uint32_t p = Shot.GetPixel24(x, y);
      if (p == Background || p == 0x00FF00) continue;
      if (span.First < 0) span.First = y;
      span.Last = y;
    }
  return span;
}

TEST(WAVScope, PaintsBackgroundCentreAndWaveOrHandsThePaintOver) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(30, 30, 160, 80);
  form.Show();
  test::Pump();
  auto sample = test::MakeSample(1, 4000, [](int i, int) { return i % 400 < 200 ? 0.5f : -0.5f; });
  THQWAVScope scope;
  EXPECT_TRUE(scope.ControlStyle() & csOpaque);
  scope.SetParent(&form);
  scope.SetBounds(10, 10, 100, 40);
  scope.BackColor = 0x203040;  // TColor: red lowest
  scope.CenterColor = 0x00FF00;
  scope.SetLineColor(0x0000FF);
  EXPECT_EQ(scope.ChannelColor(1, true), 0x0000FFu);
  scope.SetSample(sample.get());
  test::Paint(form.Handle());
  TDIB shot;
  test::Capture(form.Handle(), shot);
  EXPECT_EQ(shot.GetPixel24(15, 12), Background);
  EXPECT_EQ(shot.GetPixel24(12, 30), 0x00FF00u);  // the centre line, between the steps
  // A steady +0.5 a quarter down the scope; where the wave steps, from +0.5 to -0.5.
  EXPECT_NEAR(WaveRows(shot, 11, 11).First, 20, 1);
  EXPECT_NEAR(WaveRows(shot, 11, 11).Last, 20, 1);
  EXPECT_NEAR(WaveRows(shot, 14, 16).First, 20, 1);
  EXPECT_NEAR(WaveRows(shot, 14, 16).Last, 40, 1);

  // Two lanes, each channel in its own, coloured from its centre to its edge.
  auto stereo = test::MakeSample(2, 4000, [](int i, int c) { return c ? -0.5f : (i % 2 ? 1.0f : -1.0f); });
  scope.SetSample(stereo.get());
  scope.Stereo = true;
  scope.SetChannelColors(0, 0x0000FF, 0xFF0000);  // red at the centre, blue at the edge
  test::Paint(form.Handle());
  test::Capture(form.Handle(), shot);
  EXPECT_EQ(WaveRows(shot, 20, 20).First, 10);  // the left channel fills its lane, rows 10..29
  EXPECT_EQ(shot.GetPixel24(20, 20), 0xFF0000u);
  EXPECT_EQ(shot.GetPixel24(20, 10), 0x0000FFu);
  EXPECT_EQ(shot.GetPixel24(20, 29), BlendColors(0x0000FF, 0xFF0000, 256 * 9 / 10));
  for (int y = 30; y < 50; ++y) {
    const bool wave = y == 10 + 35;  // the right channel's steady -0.5, below its centre
    const std::uint32_t p = shot.GetPixel24(20, y);
    EXPECT_EQ(p != Background && p != 0x00FF00, wave) << y;
  }
  scope.Stereo = false;

  int handed = 0;
  scope.OnPaint = [&](TObject&) { ++handed; };
  HDC dc = GetDC(form.Handle());
  const RECT r{10, 10, 110, 50};
  FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ReleaseDC(form.Handle(), dc);
  test::Paint(form.Handle());
  EXPECT_GT(handed, 0);
  test::Capture(form.Handle(), shot);
  EXPECT_EQ(shot.GetPixel24(15, 12), 0xFFFFFFu);
  scope.SetParent(nullptr);
}

}  // namespace
}  // namespace orv
