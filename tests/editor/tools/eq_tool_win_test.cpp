// The equalizer dialog from its shortcut: a drawn curve boosts and cuts at its frequencies, undo is
// exact, cancel changes nothing; the warp keeps the points' frequencies from one use to the next, the
// spectrogram shows the tones where the curve's axis puts them, reset brings the shipped curve back
// as an undo step of the frame, and a missing spectrum picture opens nothing.
#include "editor/tools/eq_tool_win.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

#include "audio/base/progress.h"
#include "audio/dsp/value_texts.h"
#include "editor/frame/data_folder.h"
#include "editor/undo/undo_folder.h"
#include "platform/forms/reg_ini_file.h"
#include "tool_fixture.h"
#include "tool_signals.h"

namespace orv::tooltest {
namespace {

using THzPoints = std::vector<std::pair<double, float>>;

constexpr int Rate = 44100;
constexpr double LowHz = 1000, HighHz = 10000;
// +12 dB up to 2 kHz, unity from 3 to 4 kHz, silence from 6 kHz up.
const THzPoints Shelves = {{0, 1.0f}, {2000, 1.0f}, {3000, 0.5f}, {4000, 0.5f}, {6000, 0.0f}, {22050, 0.0f}};

// Times in Hz, as the map holds them between dialogs.
void SetHzPoints(TMEQMap& Map, const THzPoints& Points) {
  Map.ClearPoints();
  double previous = 0;
  for (const auto& [hz, value] : Points) {
    Map.AddPoint(hz - previous, value, 0);
    previous = hz;
  }
  Map.Changed();
}

std::vector<double> PointTimes(const TMEQMap& Map) {
  std::vector<double> times;
  for (int i = 0; i <= Map.Last(); ++i) times.push_back(Map.PointTime(i));
  return times;
}

double ToneDb(const TWAVSample& Sample, int Channel, double Hz, double Level) {
  const auto middle = test::Channel(Sample, Channel, Sample.Length() / 4, Sample.Length() * 3 / 4);
  return 20 * std::log10(test::ToneAmplitude(middle, Hz, Sample.SampleRate()) / Level);
}

class EQDialogTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    UseDataFolder(ORV_DATA_DIR);
    // The first dialog of the process loads the shipped curve; the tests then set their own.
    static const bool loaded = (TMEEQToolForm(), true);
    (void)loaded;
    MakeTones(Sample, Rate, LowHz, HighHz, 0.25f, Rate);
    Editor.AttachSample(&Sample);
    SetHzPoints(EQMap(), Shelves);
  }
  void TearDown() override {
    ProgressHook = nullptr;
    SetDataFolder("");
    ToolTest::TearDown();
    EXPECT_EQ(EQMap().Owner, nullptr) << "the map was left in a dialog's positions";
  }
  static void UseDataFolder(const std::string& Folder) {
    SetDataFolder(Folder);
    // Undo audio stays in memory rather than land beside the installed data.
    SetUndoFolder("");
  }
};

// Ctrl+Q on a warped axis, full mix, accept: the low tone comes out 12 dB up and the high one is gone;
// the impulse's progress names the dialog; one undo step brings the sample back exactly.
TEST_F(EQDialogTest, AcceptingBoostsAndCutsAtTheCurvesFrequencies) {
  const std::vector<float> before = FloatValues(Sample);
  std::vector<std::pair<const void*, std::string>> progress;
  ProgressHook = [&](const void* Sender, int, int) { progress.emplace_back(Sender, ProgressCaption); };
  const void* shown = nullptr;
  std::vector<std::string> hints;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    shown = &eq;
    EXPECT_EQ(eq.EnvEditor.GetEnvelope(), &EQMap());
    eq.ScaleWheel.ChangeValue(160, true);
    eq.MixWheel.ChangeValue(128, true);
    eq.MixWheel.ChangeValue(256, true);
    hints = Hints;
    WriteDialogSheet(Dialog, "eq.png");
    eq.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
  ASSERT_GE(hints.size(), 2u);
  EXPECT_EQ(hints[hints.size() - 2], "50%");
  EXPECT_EQ(hints.back(), "100%");

  EXPECT_NEAR(ToneDb(Sample, 0, LowHz, 0.25), 12.04, 0.1);
  EXPECT_LT(ToneDb(Sample, 1, HighHz, 0.25), -40);
  bool named = false;
  for (const auto& [sender, caption] : progress)
    if (caption == "Computing impulse...") named = sender == shown;
  EXPECT_TRUE(named) << "the impulse's progress comes from the dialog";
  EXPECT_EQ(Hints.back(), "") << "the progress text is cleared";

  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

TEST_F(EQDialogTest, CancellingChangesNothing) {
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  const std::vector<double> times = PointTimes(EQMap());
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    eq.ScaleWheel.ChangeValue(256, true);
    SendMessageW(Dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (Dialog.ModalResult() == mrNone) Dialog.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  const std::vector<double> after = PointTimes(EQMap());
  ASSERT_EQ(after.size(), times.size());
  for (std::size_t i = 0; i < times.size(); ++i) EXPECT_NEAR(after[i], times[i], 1e-6) << i;
}

// The points sit at their frequencies on every warp, also on the warp restored with the settings of
// the last use; the map is back in Hz after each.
TEST_F(EQDialogTest, TheWarpKeepsEveryPointAtItsFrequency) {
  const auto expectPositions = [](const TMEEQToolForm& Eq, const char* When) {
    const TMEQMap& map = EQMap();
    for (int i = 1; i < static_cast<int>(Shelves.size()) - 1; ++i)
      EXPECT_NEAR(map.PointTime(i), Eq.RelToPosition(2 * Shelves[i].first / Rate), 1e-9) << When << " " << i;
  };
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    EXPECT_EQ(eq.FreqScale(), 0);
    EXPECT_NEAR(EQMap().PointTime(1), 2000.0 / 22050, 1e-9) << "linear at 0";
    eq.ScaleWheel.ChangeValue(256, true);
    EXPECT_NEAR(eq.FreqScale(), 1000, 1e-9);
    expectPositions(eq, "warped");
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
  for (std::size_t i = 0; i < Shelves.size(); ++i)
    EXPECT_NEAR(EQMap().PointTime(static_cast<int>(i)), Shelves[i].first, 1e-6) << i;

  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    EXPECT_EQ(eq.ScaleWheel.Value(), 256);
    expectPositions(eq, "restored");
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
}

// What the curve view's axes read, through the frame's own value texts.
TEST_F(EQDialogTest, TheAxesReadAsGainsNotesAndFrequencies) {
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    eq.ScaleWheel.ChangeValue(200, true);
    TToolEnvEditor& frame = eq.EnvEditor;
    EXPECT_EQ(frame.FormatValue(TimeAxis, 0), "DC");
    EXPECT_EQ(frame.FormatValue(TimeAxis, 1), "Nyquist");
    EXPECT_EQ(frame.FormatValue(TimeAxis, eq.RelToPosition(880.0 / Rate)), "A4 / 440Hz");
    EXPECT_EQ(frame.FormatValue(ValueAxis, 1), GainToText(4));
    EXPECT_EQ(frame.FormatValue(ValueAxis, 0.5), GainToText(1));
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
}

// How dark the spectrogram behind the curve is near a frequency: the picture darkens with the level,
// and a tone may fall on either side of a column's rounding.
int SpectrumLevel(TMEEQToolForm& Eq, double Hz, int Y) {
  TDIBmp& image = Eq.SpectrumImage;
  const int column = static_cast<int>(std::lround(Eq.RelToPosition(2 * Hz / Rate) * image.Width()));
  int most = 0;
  for (int x = std::max(column - 2, 0); x <= std::min(column + 2, image.Width() - 1); ++x) {
    const std::uint32_t c = image.GetPixel24(x, Y);
    most = std::max(most, 3 * 255 - static_cast<int>((c & 0xFF) + (c >> 8 & 0xFF) + (c >> 16 & 0xFF)));
  }
  return most;
}

// The two tones stand out of the spectrogram at the columns of their frequencies on the warped axis,
// over the whole height between the label bands.
TEST_F(EQDialogTest, TheSpectrogramShowsTheTonesAtTheirFrequencies) {
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    eq.ScaleWheel.ChangeValue(128, true);
    const TDIBmp& image = eq.SpectrumImage;
    ASSERT_EQ(image.Width(), eq.EnvEditor.EnvVisual.Width());
    ASSERT_EQ(image.Height(), eq.EnvEditor.EnvVisual.Height());
    for (const int y : {20, image.Height() / 2 + 5, image.Height() - 20}) {
      const int quiet = std::max(SpectrumLevel(eq, 3000, y), SpectrumLevel(eq, 18000, y));
      EXPECT_GT(SpectrumLevel(eq, LowHz, y), quiet + 100) << y;
      // Higher up a row averages more bins, so the tone shows fainter.
      EXPECT_GT(SpectrumLevel(eq, HighHz, y), quiet + 30) << y;
    }
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
}

// The selection fills the picture's height: of a low tone followed by a high one, selecting the
// second shows only the high tone; so does a single frame of it in a sample too long for the columns'
// arithmetic to stretch the whole sample over.
TEST_F(EQDialogTest, TheSelectionFillsTheSpectrogram) {
  struct TCase {
    int Frames;
    int First, Last;
  };
  constexpr int Long = 9000000;
  for (const TCase c : {TCase{2 * Rate, Rate, 2 * Rate - 1}, TCase{Long, Long / 2, Long / 2}}) {
    Editor.AttachSample(nullptr);
    Sample.SetFormat(1, sfFloat32);
    ASSERT_TRUE(Sample.SetLength(c.Frames, true));
    Sample.SetSampleRate(Rate, 0);
    const std::span<float> values = Sample.WritableValues<float>();
    const int high = c.First - Rate / 2;  // the low tone ends half a second before the selection
    for (int i = std::max(high - Rate, 0); i < std::min(c.Last + Rate, c.Frames); ++i)
      values[static_cast<std::size_t>(i)] =
          0.25f * static_cast<float>(std::sin(2 * std::numbers::pi * (i < high ? LowHz : HighHz) * i / Rate));
    Sample.Changed();
    Editor.AttachSample(&Sample);
    Editor.SetSelection(Editor.FrameToTime(c.First), Editor.FrameToTime(c.Last + 1));
    WhileShown([&](TMEBaseModalForm& Dialog) {
      auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
      const int y = eq.SpectrumImage.Height() / 2 + 5;
      const int quiet = SpectrumLevel(eq, 3000, y);
      EXPECT_GT(SpectrumLevel(eq, HighHz, y), quiet + 30) << c.Frames;
      EXPECT_LE(SpectrumLevel(eq, LowHz, y), quiet + 10) << c.Frames;
    });
    ASSERT_TRUE(Press("Ctrl+Q"));
    ASSERT_TRUE(Shown);
  }
}

// Reset puts the wheels back and loads the shipped flat curve as one step of the frame's history,
// which undoes to the drawn curve.
TEST_F(EQDialogTest, ResetLoadsTheShippedCurveAsAnUndoStep) {
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& eq = dynamic_cast<TMEEQToolForm&>(Dialog);
    eq.ScaleWheel.ChangeValue(100, true);
    eq.MixWheel.ChangeValue(30, true);
    const int steps = eq.EnvEditor.GetUndoCount();
    eq.ResetBtn.Click();
    EXPECT_EQ(eq.ScaleWheel.Value(), 0);
    EXPECT_EQ(eq.MixWheel.Value(), 256);
    EXPECT_EQ(eq.EnvEditor.GetUndoCount(), steps + 1);
    for (const double x : {0.0, 0.1, 0.5, 1.0}) EXPECT_FLOAT_EQ(EQMap().ValueAt(x), 0.5f) << x;
    eq.EnvEditor.Undo();
    EXPECT_NEAR(EQMap().ValueAt(eq.RelToPosition(2 * 1000.0 / Rate)), 1.0f, 1e-6);
    EXPECT_NEAR(EQMap().ValueAt(eq.RelToPosition(2 * 10000.0 / Rate)), 0.0f, 1e-6);
  });
  ASSERT_TRUE(Press("Ctrl+Q"));
  ASSERT_TRUE(Shown);
}

// Without its spectrum picture the dialog does not open: the user is told, nothing changes.
TEST_F(EQDialogTest, AMissingSpectrumPictureOpensNothing) {
  UseDataFolder(ORV_TOOL_DATA_DIR);  // the kept data files: the curve, but no artwork
  {
    TRegIniFile reg(TestKey);
    reg.WriteInteger("Tools\\MEEQToolForm", "MixWheel", 100);
  }
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  WhileShown([&](TMEBaseModalForm&) {});
  EXPECT_TRUE(Press("Ctrl+Q"));
  Application().ProcessMessages();
  EXPECT_FALSE(Shown);
  ASSERT_EQ(Editor.Errors.size(), 1u);
  EXPECT_NE(Editor.Errors[0].find("EQ.bmp"), std::string::npos) << Editor.Errors[0];
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  EXPECT_NEAR(EQMap().PointTime(1), 2000, 1e-9);
  // The dialog never restored the stored settings, so it wrote none over them.
  TRegIniFile reg(TestKey);
  EXPECT_EQ(reg.ReadInteger("Tools\\MEEQToolForm", "MixWheel", 0), 100);
}

}  // namespace
}  // namespace orv::tooltest
