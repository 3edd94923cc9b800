// The stretch tool through the engine library built beside this executable: every method keeps the
// pitch while it changes the length, and shifts the pitch while it keeps the length.
#include "editor/tools/stretch_tool_win.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "audio/engines/stretch_binding.h"
#include "audio/formats/wav_clipboard.h"
#include "audio/formats/wav_reader.h"
#include "editor/tools/stretch_tool.h"
#include "tool_fixture.h"
#include "tool_signals.h"

namespace orv {
namespace {

std::string BesideTheExecutable(const std::string& name) {
  wchar_t module[MAX_PATH];
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  const std::u8string path = (std::filesystem::path(module).parent_path() / name).u8string();
  return std::string(path.begin(), path.end());
}

class StretchEngineTool : public ::testing::Test {
 protected:
  void SetUp() override { StretchLibraryPath = BesideTheExecutable(StretchLibraryName); }
  void TearDown() override {
    UnloadStretchLibrary();
    StretchLibraryPath = StretchLibraryName;
  }
};

TEST_F(StretchEngineTool, LengthAndPitchApart) {
  constexpr int Frames = 44100;
  constexpr double Tone = 441.0;
  struct Case {
    int timeMul, coarse;
    double wantLength, wantPitch;
  };
  for (int method = 1; method <= StretchModeCount; ++method) {
    for (const Case c :
         {Case{10000, 0, 2.0, 1.0}, {-10000, 0, 0.5, 1.0}, {0, 12, 1.0, 2.0}, {0, -12, 1.0, 0.5}}) {
      TWAVSample sample;
      test::Fill(sample, 2, test::Rate, test::Sine(Frames, 2, Tone, 0.5));
      TStretchSettings settings;
      settings.Method = method;
      settings.TimeMul = c.timeMul;
      settings.PitchCoarse = c.coarse;
      const TStretchResult result = StretchSample(sample, nullptr, 0, Frames - 1, false, settings);
      ASSERT_EQ(result.Outcome, TStretchOutcome::Done) << method;
      EXPECT_EQ(sample.Length(), static_cast<int>(Frames * c.wantLength)) << method;
      const double hz = test::ToneFrequency(test::Channel(sample, 0, 0, sample.Length() - 1));
      EXPECT_NEAR(hz / Tone, c.wantPitch, 0.02)
          << "method " << method << " time " << c.timeMul << " pitch " << c.coarse;
    }
  }
}

}  // namespace
}  // namespace orv

// The dialog from its menu items, through the same engine library: stretching the selection, pasting
// the clipboard's audio stretched into it, cancelling, the controls' own buttons, and a missing engine.
namespace orv::tooltest {
namespace {

class StretchDialogTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    InstallWAVClipboard();
    StretchLibraryPath = BesideTheExecutable(StretchLibraryName);
  }
  void TearDown() override {
    UnloadStretchLibrary();
    StretchLibraryPath = StretchLibraryName;
    ToolTest::TearDown();
  }

  // A mono tone of Hz at Rate on the clipboard, with the paste item enabled as the menu would.
  void PutToneOnClipboard(int Frames, double Hz, int Rate) {
    TWAVSample clip;
    test::Fill(clip, 1, Rate, test::Sine(Frames, 1, Hz, 0.5, Rate));
    clip.CopyToClipboard(0, Frames - 1);
    ASSERT_TRUE(ClipboardHasWAV());
    Editor.UpdateEditMenus();
  }
  void Select(int First, int Last) {
    Editor.SetSelection(Editor.FrameToTime(First), Editor.FrameToTime(Last + 1));
  }
};

// Alt+T, a typed length of twice the selection's and an octave up through the engine: the selection
// becomes the longer result at the higher pitch, the audio around it moves aside unchanged, and one
// undo step brings the sample back exactly.
TEST_F(StretchDialogTest, StretchingTheSelectionInOneUndoStep) {
  constexpr int First = 1000, Frames = 4410;  // 100 ms
  Select(First, First + Frames - 1);
  const std::vector<float> before = FloatValues(Sample);
  const int steps = Editor.GetUndoCount();
  std::string method, pitchHint, timeHint;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& stretch = dynamic_cast<TMEStretchToolForm&>(Dialog);
    EXPECT_EQ(stretch.Name(), "MEStretchToolForm");
    method = stretch.StretchModeSelect.Caption();
    stretch.PitchCoarseWheel.ChangeValue(12, true);
    pitchHint = Hints.back();
    stretch.TimeMulWheel.ChangeValue(10000, true);
    timeHint = Hints.back();
    stretch.TimeMulWheel.ChangeValue(0, true);
    stretch.TimeEdit.SetText("200");
    WriteDialogSheet(Dialog, "stretch.png");
    stretch.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Alt+T"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(method, "Pro default");
  EXPECT_EQ(pitchHint, "+12 semitones");
  EXPECT_EQ(timeHint, "200.00%");
  EXPECT_EQ(Hints.back(), "");

  ASSERT_EQ(Sample.Length(), 8192 + Frames);
  int first = 0, last = 0;
  ASSERT_TRUE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, First);
  EXPECT_EQ(last, First + 2 * Frames - 1);
  const std::vector<float> after = FloatValues(Sample);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * First, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 2 * (First + Frames), before.end(),
                         after.begin() + 2 * (First + 2 * Frames)));
  EXPECT_NEAR(test::ToneFrequency(test::Channel(Sample, 0, first, last)), 882, 882 * 0.02);

  ASSERT_EQ(Editor.GetUndoCount(), steps + 1);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "time stretch / pitch shift");
  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

// Ctrl+Alt+V with a selection: the clipboard's tone, at half the sample's rate, is brought to its rate,
// fitted to the selection's length and inserted there at its own pitch; the pasted range is selected.
TEST_F(StretchDialogTest, PasteStretchFitsTheClipboardIntoTheSelection) {
  PutToneOnClipboard(3000, 1000, 22050);
  constexpr int First = 2000, Frames = 2000;
  Select(First, First + Frames - 1);
  const std::vector<float> before = FloatValues(Sample);
  const int steps = Editor.GetUndoCount();
  int clipFrames = 0, clipRate = 0;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& stretch = dynamic_cast<TMEStretchToolForm&>(Dialog);
    EXPECT_EQ(stretch.Name(), "MEPasteStretchToolForm");
    EXPECT_EQ(stretch.NewCaption.Caption(), "Paste stretch");
    ASSERT_NE(stretch.ClipboardSample(), nullptr);
    clipFrames = stretch.ClipboardSample()->Length();
    clipRate = stretch.ClipboardSample()->SampleRate();
    WriteDialogSheet(Dialog, "paste_stretch.png");
    stretch.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+Alt+V"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(clipRate, 44100);
  EXPECT_NEAR(clipFrames, 6000, 1);

  ASSERT_EQ(Sample.Length(), 8192 + Frames);
  EXPECT_EQ(Sample.SampleRate(), 44100);
  int first = 0, last = 0;
  ASSERT_TRUE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, First);
  EXPECT_EQ(last, First + Frames - 1);
  for (int channel : {0, 1})
    EXPECT_NEAR(test::ToneFrequency(test::Channel(Sample, channel, first, last)), 1000, 1000 * 0.02)
        << channel;
  const std::vector<float> after = FloatValues(Sample);
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + 2 * First, after.begin()));
  EXPECT_TRUE(std::equal(before.begin() + 2 * First, before.end(), after.begin() + 2 * (First + Frames)));

  ASSERT_EQ(Editor.GetUndoCount(), steps + 1);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "paste stretch");
  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

// An empty sample takes the clipboard's audio whole, at the time multiplier's length, and selects it.
TEST_F(StretchDialogTest, PasteStretchIntoAnEmptySample) {
  PutToneOnClipboard(3000, 1000, 44100);
  Editor.AttachSample(nullptr);
  ASSERT_TRUE(Sample.SetLength(0, false));
  Editor.AttachSample(&Sample);
  Editor.UpdateEditMenus();
  WhileShown([](TMEBaseModalForm& Dialog) {
    dynamic_cast<TMEStretchToolForm&>(Dialog).TimeMulWheel.ChangeValue(10000, true);
    Dialog.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+Alt+V"));
  ASSERT_TRUE(Shown);
  ASSERT_EQ(Sample.Length(), 6000);
  int first = 0, last = 0;
  EXPECT_TRUE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 5999);
  EXPECT_NEAR(test::ToneFrequency(test::Channel(Sample, 0, 0, 5999)), 1000, 1000 * 0.02);
}

// Cancelling changes nothing and stores no step; the two modes keep their settings apart, and what
// was set is there the next time, whether accepted or not.
TEST_F(StretchDialogTest, CancellingChangesNothingAndEachModeKeepsItsSettings) {
  PutToneOnClipboard(3000, 1000, 44100);
  const std::vector<float> before = FloatValues(Sample);
  const int steps = Editor.GetUndoCount();
  const auto turnAndCancel = [&](int Value) {
    WhileShown([Value](TMEBaseModalForm& Dialog) {
      dynamic_cast<TMEStretchToolForm&>(Dialog).PitchFineWheel.ChangeValue(Value, true);
      Dialog.CloseBtn.Click();
    });
  };
  int seen[2] = {};
  const auto look = [&](int& Seen) {
    WhileShown([&Seen](TMEBaseModalForm& Dialog) {
      Seen = dynamic_cast<TMEStretchToolForm&>(Dialog).PitchFineWheel.Value();
      Dialog.CloseBtn.Click();
    });
  };
  turnAndCancel(30);
  ASSERT_TRUE(Press("Alt+T"));
  turnAndCancel(-40);
  ASSERT_TRUE(Press("Ctrl+Alt+V"));
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), steps);

  look(seen[0]);
  ASSERT_TRUE(Press("Alt+T"));
  look(seen[1]);
  ASSERT_TRUE(Press("Ctrl+Alt+V"));
  EXPECT_EQ(seen[0], 30);
  EXPECT_EQ(seen[1], -40);
}

// Copy from pitch, the method's dimming of the formant wheels, and Reset.
TEST_F(StretchDialogTest, CopyFromPitchMethodAndReset) {
  WhileShown([](TMEBaseModalForm& Dialog) {
    auto& s = dynamic_cast<TMEStretchToolForm&>(Dialog);
    s.PitchCoarseWheel.ChangeValue(-5, true);
    s.PitchFineWheel.ChangeValue(20, true);
    s.PitchMulWheel.ChangeValue(10000, true);
    s.CopyFromPitchBtn.Click();
    EXPECT_EQ(s.FPCoarseWheel.Value(), -5);
    EXPECT_EQ(s.FPFineWheel.Value(), 20);
    EXPECT_EQ(s.FPMulWheel.Value(), 10000);

    struct Case {
      const char* caption;
      float alpha;
    };
    for (const Case c : {Case{"Resample", 1.0f / 3}, {"Pro transient", 1.0f}, {"Tonal", 1.0f / 3}}) {
      const int item = s.StretchModeSelect.Items().IndexOf(c.caption);
      s.StretchModeSelect.ChangeValue(item, true);
      EXPECT_FLOAT_EQ(s.FPOrderWheel.Alpha(), c.alpha) << c.caption;
      EXPECT_FLOAT_EQ(s.FPCoarseWheel.Alpha(), c.alpha) << c.caption;
    }

    s.FPOrderWheel.ChangeValue(300, true);
    s.InsBox.SetChecked(false);
    s.TimeEdit.SetText("500");
    s.ResetBtn.Click();
    EXPECT_EQ(Dialog.ModalResult(), mrNone);
    for (const TCircleWheel* wheel : {&s.PitchCoarseWheel, &s.PitchFineWheel, &s.PitchMulWheel,
                                      &s.FPCoarseWheel, &s.FPFineWheel, &s.FPMulWheel})
      EXPECT_EQ(wheel->Value(), 0) << wheel->Name();
    EXPECT_EQ(s.FPOrderWheel.Value(), 128);
    EXPECT_TRUE(s.InsBox.Checked());
    EXPECT_EQ(s.StretchModeSelect.Caption(), "Pro default");
    EXPECT_FLOAT_EQ(s.FPOrderWheel.Alpha(), 1.0f);
    EXPECT_EQ(s.TimeEdit.Text(), "");
    Dialog.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Alt+T"));
  ASSERT_TRUE(Shown);
}

// Without the engine library the sample stays as it was, the hint bar says why and no step is stored;
// clipboard audio without frames pastes nothing and stores no step either.
TEST_F(StretchDialogTest, NoEngineOrNoClipboardFramesLeavesTheSample) {
  StretchLibraryPath = BesideTheExecutable("missing-engine.dll");
  const std::vector<float> before = FloatValues(Sample);
  const int stepsBefore = Editor.GetUndoCount();
  WhileShown([](TMEBaseModalForm& Dialog) {
    auto& s = dynamic_cast<TMEStretchToolForm&>(Dialog);
    s.TimeMulWheel.ChangeValue(10000, true);
    s.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Alt+T"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Sample.Length(), 8192);
  ASSERT_FALSE(Hints.empty());
  EXPECT_NE(Hints.back().find("engine"), std::string::npos) << Hints.back();
  EXPECT_EQ(Editor.Errors.size(), 0u);
  EXPECT_EQ(Editor.GetUndoCount(), stepsBefore);

  TWAVSample empty;
  empty.SetFormat(1, sfInt16);
  empty.SetSampleRate(44100, 0);
  empty.CopyToClipboard(0, -1);
  if (!ClipboardHasWAV()) GTEST_SKIP() << "no clipboard image of an empty sample";
  Editor.UpdateEditMenus();
  const int steps = Editor.GetUndoCount();
  WhileShown([](TMEBaseModalForm& Dialog) { dynamic_cast<TMEStretchToolForm&>(Dialog).OkBtn.Click(); });
  ASSERT_TRUE(Press("Ctrl+Alt+V"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), steps);
}

}  // namespace
}  // namespace orv::tooltest
