#include "ui/scopes/volumeter.h"

#include <gtest/gtest.h>

#include "../controls/controls_support.h"
#include "platform/forms/form.h"

namespace orv {
namespace {

constexpr std::uint32_t Unlit = 0x0000FF;  // pixel order: blue
constexpr std::uint32_t Lit = 0xFF0000;    // red

class VolumeterTest : public ::testing::Test {
 protected:
  void SetUp() override { Meter.SetBounds(0, 0, 60, 16); }

  // A strip of an unlit and a lit frame, each Width x Height.
  void MakeStrip(int Width, int Height) {
    TDIBmp strip(2 * Width, Height, 24, true);
    strip.SetILCount(2);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < 2 * Width; ++x) strip.SetPixel24(x, y, x < Width ? Unlit : Lit);
    List.SetGlyph(strip);
    List.DefaultWidth = Width;
    List.DefaultHeight = Height;
    Meter.SetBmpList(&List);
  }

  TDIBmpList List;
  TWAVVolumeter Meter;
};

TEST_F(VolumeterTest, LevelsBecomeWholeSnapsOfTheBar) {
  ASSERT_EQ(Meter.BarLength(), 60);
  const struct {
    int Level;
    bool ClampFull;
    int Pixels;
  } cases[] = {
      {32767, true, 60}, {40000, true, 60}, {32767, false, 60},      {16384, false, 30},
      {16383, true, 30}, {819, false, 0},   {820, false, 3},         {1, true, 0},
      {0, true, 0},      {-5000, true, 0},  {2147483647, false, 63},
  };
  for (const auto& c : cases) EXPECT_EQ(Meter.LevelToPixels(c.Level, c.ClampFull), c.Pixels) << c.Level;
  Meter.SetSnap(0);  // a snap of nothing would divide by zero
  EXPECT_EQ(Meter.Snap(), 1);
  Meter.Max = 0;
  EXPECT_EQ(Meter.LevelToPixels(10, false), 60);
  EXPECT_EQ(Meter.LevelToPixels(0, false), 0);
}

TEST_F(VolumeterTest, PeakMarkHoldsForItsUpdatesThenDrops) {
  Meter.HoldDuration = 3;
  Meter.SetLevel(0, 16384);
  EXPECT_EQ(Meter.PeakMark(0), 30);
  EXPECT_EQ(Meter.HoldCount(0), 3);
  Meter.SetLevel(0, 0);
  Meter.SetLevel(0, 8000);  // below the mark: the hold runs on
  EXPECT_EQ(Meter.PeakMark(0), 30);
  EXPECT_EQ(Meter.HoldCount(0), 1);
  Meter.SetLevel(0, 16384);  // at the mark again: the hold starts over
  EXPECT_EQ(Meter.HoldCount(0), 3);
  for (int i = 0; i < 3; ++i) Meter.SetLevel(0, 0);
  EXPECT_EQ(Meter.PeakMark(0), 0);
  EXPECT_EQ(Meter.HoldCount(0), 0);
  // Channels keep their own marks.
  EXPECT_EQ(Meter.PeakMark(1), 0);
}

TEST_F(VolumeterTest, HeldLevelsDecayEachUpdate) {
  Meter.SetLevel(0, 20000);
  Meter.SetLevel(0, 10000);  // the larger level is held
  Meter.SetLevel(1, 32767);
  Meter.UpdateAndDecay();
  EXPECT_EQ(Meter.Bar(0), Meter.LevelToPixels(20000, true));
  EXPECT_EQ(Meter.Bar(1), 60);
  EXPECT_EQ(Meter.HeldLevel(0), 20000 - 3276);
  for (int i = 0; i < 10; ++i) Meter.UpdateAndDecay();
  EXPECT_EQ(Meter.Bar(0), 0);
  EXPECT_LT(Meter.HeldLevel(0), 0);
  // A level fed after the decay counts from where the held level is, below zero included.
  Meter.SetLevel(1, 100);
  Meter.UpdateBars();
  EXPECT_EQ(Meter.Bar(1), 0);
  Meter.Reset();
  EXPECT_EQ(Meter.HeldLevel(0), 0);
  EXPECT_EQ(Meter.Bar(1), 0);
}

TEST_F(VolumeterTest, BarLengthFollowsTheOrientationAndTheSize) {
  Meter.SetOrientation(trVertical);
  EXPECT_EQ(Meter.BarLength(), 16);
  Meter.SetBounds(0, 0, 10, 90);
  EXPECT_EQ(Meter.BarLength(), 90);
  Meter.SetOrientation(trHorizontal);
  EXPECT_EQ(Meter.BarLength(), 10);
}

TEST_F(VolumeterTest, PaintsLitAndUnlitPartsOfEachBar) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(30, 30, 120, 100);
  form.Show();
  test::Pump();
  Meter.SetParent(&form);

  // Horizontal, two bars of 8 rows: the first half lit.
  MakeStrip(60, 8);
  Meter.SetLevel(0, 16384);
  Meter.UpdateBars();
  TDIB shot;
  test::Capture(form.Handle(), shot);
  EXPECT_EQ(shot.GetPixel24(10, 2), Lit);
  EXPECT_EQ(shot.GetPixel24(29, 2), Lit);
  EXPECT_EQ(shot.GetPixel24(30, 2), Unlit);
  EXPECT_EQ(shot.GetPixel24(59, 7), Unlit);
  EXPECT_EQ(shot.GetPixel24(10, 12), Unlit);

  // Vertical, two bars of 8 columns: the bar from below, the held peak one line above it.
  Meter.SetBounds(0, 0, 16, 60);
  Meter.SetOrientation(trVertical);
  Meter.Reset();
  MakeStrip(8, 60);
  Meter.HoldDuration = 5;
  Meter.SetLevel(0, 24576);  // peak mark 45
  Meter.UpdateAndDecay();
  Meter.SetLevel(0, 0);
  Meter.UpdateAndDecay();  // bar 39
  ASSERT_EQ(Meter.Bar(0), 39);
  test::Capture(form.Handle(), shot);
  const struct {
    int X, Y;
    std::uint32_t Color;
  } pixels[] = {{3, 5, Unlit}, {3, 14, Unlit}, {3, 15, Lit},   {3, 16, Unlit}, {3, 20, Unlit},
                {3, 21, Lit},  {7, 59, Lit},   {8, 15, Unlit}, {12, 40, Unlit}};
  for (const auto& p : pixels) EXPECT_EQ(shot.GetPixel24(p.X, p.Y), p.Color) << p.X << "," << p.Y;

  // A paint message shows the same.
  test::Paint(form.Handle());
  TDIB again;
  test::Capture(form.Handle(), again);
  for (const auto& p : pixels) EXPECT_EQ(again.GetPixel24(p.X, p.Y), p.Color) << p.X << "," << p.Y;
  Meter.SetParent(nullptr);
}

}  // namespace
}  // namespace orv
