// The spectrum matching dialog from its hidden item's shortcut: profiles taken from two selections,
// the curves drawn, Apply that moves the selection's spectrum to the source's in one undo step, the
// profiles that outlive the dialog, Apply without a correction, and a silent target at a threshold of 0.
#include "editor/tools/spectrum_match_tool_win.h"

#include "platform/os/wait_cursor.h"
#include "tool_fixture.h"
#include "tool_signals.h"

namespace orv::tooltest {
namespace {

// Three seconds of stereo: dull noise, brighter noise, silence.
constexpr int Part = test::Rate;
constexpr int DullFirst = 0, BrightFirst = Part, SilentFirst = 2 * Part;
constexpr int Bins = 131073;

// White noise through a one-pole low-pass with coefficient A: the smaller A, the duller.
std::vector<float> LowPassNoise(int Frames, unsigned Seed, float A) {
  std::vector<float> x = test::Noise(static_cast<std::size_t>(Frames), Seed);
  float state = 0;
  for (float& v : x) v = state += A * (v - state);
  return x;
}

// Low band over high band: large for a dull sound.
double Tilt(const std::vector<double>& Values) {
  return test::BandLevel(Values, 300, 600) / test::BandLevel(Values, 8000, 12000);
}

// The middle half of a part of channel 0, away from the filter's edges.
std::vector<double> Middle(const TWAVSample& Sample, int First) {
  return test::Channel(Sample, 0, First + Part / 4, First + 3 * Part / 4);
}

class SpecMatchDialogTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    const std::vector<float> parts[] = {LowPassNoise(Part, 1, 0.1f), LowPassNoise(Part, 2, 0.1f),
                                        LowPassNoise(Part, 3, 0.4f), LowPassNoise(Part, 4, 0.4f)};
    std::vector<float> values(static_cast<std::size_t>(6 * Part), 0.0f);
    for (int i = 0; i < Part; ++i)
      for (int c = 0; c < 2; ++c) {
        values[2 * (DullFirst + i) + c] = parts[c][i];
        values[2 * (BrightFirst + i) + c] = parts[2 + c][i];
      }
    test::Fill(Sample, 2, test::Rate, values);
    Sample.Title = "Noise take";
    Editor.AttachSample(&Sample);
    SourceProfile().FreeData();
    TargetProfile().FreeData();
  }

  void Select(int First) { Editor.SetSelection(Editor.FrameToTime(First), Editor.FrameToTime(First + Part)); }
  // Both profiles, as the user takes them: a selection, its button, the other selection, the other button.
  void Learn(TMESpecMatchToolForm& Dialog, int SourceFirst, int TargetFirst) {
    Select(SourceFirst);
    Dialog.GetProfBtn.Click();
    Select(TargetFirst);
    Dialog.ApplyProfBtn.Click();
  }
  // A drag of Wheel by DY pixels downward with the real mouse, then its release.
  static void DragWheel(TCircleWheel& Wheel, int DY) {
    HWND window = Wheel.Parent()->Handle();
    const int x = Wheel.Left() + Wheel.Width() / 2, y = Wheel.Top() + Wheel.Height() / 2;
    POINT screen{x, y};
    ClientToScreen(window, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    for (int moved = 0; moved < DY; moved += 10) {
      POINT p{};
      GetCursorPos(&p);
      SetCursorPos(p.x, p.y + 10);
      SendMessageW(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, y + 10));
    }
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  }
};

// The pixels of the picture above its labels whose colour leans to one channel (in pixel order).
int PixelsLeaningTo(const TDIB& Picture, int Channel) {
  int count = 0;
  for (int y = 36; y < Picture.Height() - 12; ++y)
    for (int x = 0; x < Picture.Width(); ++x) {
      const std::uint32_t p = Picture.GetPixel24(x, y);
      const int c[3] = {static_cast<int>(p & 0xFF), static_cast<int>(p >> 8 & 0xFF),
                        static_cast<int>(p >> 16 & 0xFF)};
      if (c[Channel] > c[(Channel + 1) % 3] + 40 && c[Channel] > c[(Channel + 2) % 3] + 40) ++count;
    }
  return count;
}

// Ctrl+M on the hidden item; dull noise as the source, brighter noise as the target, Apply on the
// brighter noise: its balance of low to high becomes the dull one's at about its level, the rest of
// the sample stays, and one undo step brings it all back exactly.
TEST_F(SpecMatchDialogTest, ApplyGivesTheSelectionTheSourceSpectrumInOneUndoStep) {
  ASSERT_FALSE(Editor.SpecMatchMenu->Visible());
  const std::vector<float> before = FloatValues(Sample);
  const double tiltBefore = Tilt(Middle(Sample, BrightFirst));
  const double want = Tilt(Middle(Sample, DullFirst));
  const double rms = test::Rms(Middle(Sample, BrightFirst));
  const int undoCount = Editor.GetUndoCount();
  std::string caption;
  int correction = -1, columns = 0, blue = 0, red = 0, green = 0;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& match = dynamic_cast<TMESpecMatchToolForm&>(Dialog);
    caption = match.NewCaption.Caption();
    Learn(match, DullFirst, BrightFirst);
    correction = match.Curves.Correction.Length();
    columns = match.Picture.Width();
    blue = PixelsLeaningTo(match.Picture, 0);
    green = PixelsLeaningTo(match.Picture, 1);
    red = PixelsLeaningTo(match.Picture, 2);
    WriteDialogSheet(Dialog, "spectrum_match.png");
    match.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+M"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(caption, "Spectrum matching");
  EXPECT_EQ(SourceProfile().Length(), Bins);
  EXPECT_EQ(correction, Bins);
  // Source, target and correction are all drawn.
  EXPECT_GT(blue, columns / 2);
  EXPECT_GT(red, columns / 2);
  EXPECT_GT(green, columns / 2);

  const std::vector<double> after = Middle(Sample, BrightFirst);
  EXPECT_NEAR(std::log2(Tilt(after) / want), 0, 0.5) << Tilt(after) << " " << want << " " << tiltBefore;
  EXPECT_NEAR(test::Rms(after) / rms, 1, 0.05);
  const std::vector<float> values = FloatValues(Sample);
  EXPECT_TRUE(std::equal(values.begin(), values.begin() + 2 * BrightFirst, before.begin()));
  EXPECT_TRUE(std::equal(values.begin() + 2 * SilentFirst, values.end(), before.begin() + 2 * SilentFirst));
  EXPECT_EQ(Editor.GetUndoCount(), undoCount + 1);

  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

// Closing leaves sample and history alone; the profiles stay for the next use, which shows them.
TEST_F(SpecMatchDialogTest, CancellingChangesNothingAndTheProfilesStay) {
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  WhileShown([&](TMEBaseModalForm& Dialog) {
    Learn(dynamic_cast<TMESpecMatchToolForm&>(Dialog), DullFirst, BrightFirst);
    Dialog.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+M"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  EXPECT_EQ(WaitCount(), 0);

  int correction = 0;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    correction = dynamic_cast<TMESpecMatchToolForm&>(Dialog).Curves.Correction.Length();
  });
  ASSERT_TRUE(Press("Ctrl+M"));
  EXPECT_EQ(correction, Bins);
}

// Without both profiles there is no correction: Apply leaves the sample and the history as they were,
// and nothing is left open.
TEST_F(SpecMatchDialogTest, ApplyWithoutACorrectionChangesNothing) {
  for (const bool withSource : {false, true}) {
    SCOPED_TRACE(withSource);
    const std::vector<float> before = FloatValues(Sample);
    const int undoCount = Editor.GetUndoCount();
    int correction = -1;
    WhileShown([&](TMEBaseModalForm& Dialog) {
      auto& match = dynamic_cast<TMESpecMatchToolForm&>(Dialog);
      if (withSource) match.GetProfBtn.Click();
      correction = match.Curves.Correction.Length();
      SendMessageW(Dialog.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    });
    ASSERT_TRUE(Press("Ctrl+M"));
    ASSERT_TRUE(Shown);
    EXPECT_EQ(correction, 0);
    EXPECT_EQ(FloatValues(Sample), before);
    EXPECT_EQ(Editor.GetUndoCount(), undoCount);
    EXPECT_EQ(WaitCount(), 0);
    EXPECT_TRUE(Editor.Errors.empty());
  }
}

// The threshold wheel turned down to 0 and a silent target: its empty bins are left uncorrected
// instead of divided by, so the correction is flat and the audio comes out finite at its level.
// Letting go of the smoothing wheel recomputes the curves.
TEST_F(SpecMatchDialogTest, ASilentTargetAtThresholdZeroLeavesTheAudioFinite) {
  const double rms = test::Rms(Middle(Sample, BrightFirst));
  int threshold = -1;
  std::string hint;
  bool finite = false, resmoothed = false;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& match = dynamic_cast<TMESpecMatchToolForm&>(Dialog);
    DragWheel(match.ThresWheel, 300);
    threshold = match.ThresWheel.Value();
    hint = Hints.empty() ? "" : Hints.back();
    Learn(match, BrightFirst, SilentFirst);
    finite = match.Curves.Correction.Length() == Bins;
    for (const float v : match.Curves.Correction.Values<float>()) finite = finite && std::isfinite(v);
    const std::vector<float> smoothed = FloatValues(match.Curves.Source);
    DragWheel(match.SmoothWheel, 300);
    resmoothed = match.SmoothWheel.Value() == 0 && FloatValues(match.Curves.Source) != smoothed;
    Select(BrightFirst);
    match.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+M"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(threshold, 0);
  EXPECT_EQ(hint, "0%");
  EXPECT_TRUE(finite);
  EXPECT_TRUE(resmoothed);
  for (const float v : Sample.Values<float>()) ASSERT_TRUE(std::isfinite(v));
  EXPECT_NEAR(test::Rms(Middle(Sample, BrightFirst)) / rms, 1, 0.05);
}

}  // namespace
}  // namespace orv::tooltest
