// The convolution reverb dialog from its shortcut, with the shipped room as the impulse: a click rings
// out as a room does, past the selection; cancelling changes nothing but keeps the settings; the
// envelopes drawn over the impulse shape it; the impulse loaded last opens next time.
#include "editor/tools/reverb_tool_win.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/formats/wav_writer.h"
#include "editor/frame/data_folder.h"
#include "editor/undo/undo_folder.h"
#include "tool_fixture.h"

namespace orv::tooltest {
namespace {

constexpr int Rate = 44100;
constexpr int Click = Rate / 10;  // the frame of the click in a second of silence
constexpr int RoomFrames = 2 * Rate;
constexpr int RoomPredelay = Rate * 12 / 1000;  // the room's first wall

class ReverbDialogTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    SavedRecent = RecentFiles();
    RecentFiles().clear();
    // The installed data: the first dialog opens the shipped room and shows it in the installed
    // spectrum colours. Undo audio stays in memory, out of the installed folder.
    ImpulseFileName().clear();
    SetDataFolder(ORV_DATA_DIR);
    SetUndoFolder("");
  }
  void TearDown() override {
    SetDataFolder("");
    RecentFiles() = SavedRecent;
    ImpulseFileName().clear();
    ToolTest::TearDown();
  }

  // A second of stereo silence with a full-scale click in both channels.
  void MakeClick() {
    Sample.SetFormat(2, sfFloat32);
    ASSERT_TRUE(Sample.SetLength(Rate, true));
    Sample.SetSampleRate(Rate, 0);
    auto values = Sample.WritableValues<float>();
    values[2 * Click] = values[2 * Click + 1] = 1.0f;
    Sample.Changed();
    Editor.AttachSample(&Sample);
  }
  float RMS(int First, int Last) const { return Sample.GetRMS(First, Last); }

  std::vector<std::string> SavedRecent;
};

TMEReverbToolForm& Reverb(TMEBaseModalForm& Dialog) { return dynamic_cast<TMEReverbToolForm&>(Dialog); }

// Ctrl+R on the first half second, delayed by 100 ms at half the dry level: the click stays at half
// its level, the room enters 100 ms plus its predelay later and decays over two seconds, added past
// the selection and the sample's end. One undo step brings the sample back exactly.
TEST_F(ReverbDialogTest, AClickRingsOutAsTheShippedRoomPastTheSelection) {
  MakeClick();
  constexpr int Selected = Rate / 2, Delay = Rate / 10;
  Editor.SetSelection(Editor.FrameToTime(0), Editor.FrameToTime(Selected));
  const std::vector<float> before = FloatValues(Sample);
  std::string caption;
  int impulseFrames = 0, visMode = -1;
  bool outsideEnabled = false;
  std::vector<std::string> hints;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    TMEReverbToolForm& reverb = Reverb(Dialog);
    caption = reverb.ImpulsePanel.Caption();
    impulseFrames = reverb.ImpulseSample.Length();
    visMode = reverb.WAVEditor.GetVisMode();
    outsideEnabled = reverb.UseOutsideBox.Enabled();
    Hints.clear();
    reverb.DelayWheel.ChangeValue(100, true);
    reverb.DryWheel.ChangeValue(128, true);
    reverb.WetWheel.ChangeValue(100, true);
    reverb.WetWheel.ChangeValue(64, true);
    hints = Hints;
    WriteDialogSheet(Dialog, "reverb.png");
    reverb.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(caption, "Impulse: Default");
  EXPECT_EQ(impulseFrames, RoomFrames);
  EXPECT_EQ(visMode, vmSpectrum);
  EXPECT_TRUE(outsideEnabled);
  EXPECT_EQ(hints, (std::vector<std::string>{"100ms", "50%", "39%", "25%"}));

  EXPECT_NEAR(Sample.Values<float>()[2 * Click], 0.5f, 1e-4f);
  const int wet = Click + Delay + RoomPredelay;
  const float gap = RMS(Click + 1, wet - 20), early = RMS(wet, wet + Rate / 20);
  const float soon = RMS(wet + Rate / 5, wet + Rate / 2), late = RMS(wet + Rate, wet + Rate * 3 / 2);
  RecordProperty("early_dB", std::to_string(20 * std::log10(early)));
  RecordProperty("gap_dB", std::to_string(20 * std::log10(gap)));
  RecordProperty("decay_dB", std::to_string(20 * std::log10(soon / late)));
  EXPECT_LT(gap, 1e-5f);
  EXPECT_GT(early, 1e-3f);
  EXPECT_GT(soon, 10 * late) << "the room decays";
  EXPECT_GT(late, 10 * gap) << "and still stands above the silence a second on";
  EXPECT_NEAR(Sample.Length(), Selected + Delay + RoomFrames, Rate / 20.0);
  EXPECT_GT(RMS(Rate, Sample.Length() - 1), 0.0f) << "the tail passes the sample's end";

  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

// Closing without accepting leaves the sample and its history, and the dialog opens with what was
// set: there, without the tail, the reverb stops at the end of the selection.
TEST_F(ReverbDialogTest, CancellingChangesNothingAndTheNextUseKeepsTheSettings) {
  MakeClick();
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  bool outsideEnabled = true;
  TReverbSettings first, second;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    TMEReverbToolForm& reverb = Reverb(Dialog);
    first = reverb.Settings();
    outsideEnabled = reverb.UseOutsideBox.Enabled();
    reverb.WetWheel.ChangeValue(256, true);
    reverb.AddTailBox.SetChecked(false);
    SendMessageW(Dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (Dialog.ModalResult() == mrNone) Dialog.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(first.Delay, 0);
  EXPECT_EQ(first.Dry, 256);
  EXPECT_EQ(first.Wet, 64);
  EXPECT_FALSE(first.UseOutside);
  EXPECT_TRUE(first.AddTail);
  EXPECT_FALSE(outsideEnabled) << "nothing is selected: there is no audio outside";
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);

  constexpr int Selected = Rate / 4;
  Editor.SetSelection(Editor.FrameToTime(0), Editor.FrameToTime(Selected));
  WhileShown([&](TMEBaseModalForm& Dialog) {
    second = Reverb(Dialog).Settings();
    Dialog.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  EXPECT_EQ(second.Wet, 256);
  EXPECT_FALSE(second.AddTail);
  ASSERT_EQ(Sample.Length(), Rate);
  EXPECT_GT(RMS(Click + RoomPredelay, Selected - 1), 1e-3f);
  const std::vector<float> after = FloatValues(Sample);
  EXPECT_TRUE(std::equal(after.begin() + 2 * Selected, after.end(), before.begin() + 2 * Selected));
}

// A volume envelope over the impulse that ends the room after 200 ms is rendered into it before the
// reverb: nothing rings beyond that, and the tail is as short.
TEST_F(ReverbDialogTest, EnvelopesDrawnOverTheImpulseShapeTheRoom) {
  MakeClick();
  constexpr int Cut = Rate / 5;
  bool mapped = false;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    TMEReverbToolForm& reverb = Reverb(Dialog);
    TVolMap* volume = reverb.WAVEditor.GetVolMap(VolMapVolume);
    if (!volume) return;
    mapped = true;
    const double cut = reverb.WAVEditor.FrameToTime(Cut);
    volume->InsertPoint(cut, 0.5f);
    volume->InsertPoint(reverb.WAVEditor.FrameToTime(Cut + 1), 0.0f);
    volume->Points.back().Value = 0.0f;
    volume->Changed();
    reverb.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  ASSERT_TRUE(mapped);
  EXPECT_GT(RMS(Click + RoomPredelay, Click + Cut - 1), 1e-3f);
  EXPECT_LT(RMS(Click + Cut + 2, Rate - 1), 1e-5f);
  EXPECT_NEAR(Sample.Length(), Rate + Cut, 2);
}

// An impulse file that cannot be read is told in the hint bar while the dialog is open; accepting
// with no impulse leaves the audio as it was.
TEST_F(ReverbDialogTest, AMissingImpulseIsToldAndChangesNothing) {
  MakeClick();
  ImpulseFileName() = testing::TempDir() + "No such room.wav";
  const std::vector<float> before = FloatValues(Sample);
  int frames = -1;
  std::vector<std::string> hints;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    frames = Reverb(Dialog).ImpulseSample.Length();
    hints = Hints;
    Dialog.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  EXPECT_EQ(frames, 0);
  EXPECT_NE(std::find(hints.begin(), hints.end(), "Error while loading the file."), hints.end());
  ASSERT_EQ(Editor.Errors.size(), 1u);
  EXPECT_EQ(Editor.Errors[0], "Convolution reverb|Cannot open file \"" + ImpulseFileName() + "\"");
  EXPECT_EQ(FloatValues(Sample), before);
}

// The impulse is named on its panel by its title; loaded in the dialog, it opens the next time. With
// no recent files to go by, the dialog keeps the impulse it had.
TEST_F(ReverbDialogTest, TheImpulseLoadedLastOpensNextTime) {
  RecentFiles().assign(RecentFileCount, "");
  const std::string plate = testing::TempDir() + "Reverb plate.wav";
  {
    TWAVSample s;
    MakeTones(s, Rate / 10);
    s.Title = "Small plate";
    ASSERT_TRUE(SaveWAVFile(s, plate));
  }
  std::string loaded, reopened;
  int frames = 0;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    TMEReverbToolForm& reverb = Reverb(Dialog);
    reverb.WAVEditor.LoadSampleFile(plate);
    loaded = reverb.ImpulsePanel.Caption();
    Dialog.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  EXPECT_EQ(loaded, "Impulse: Small plate");
  EXPECT_EQ(ImpulseFileName(), plate);

  RecentFiles().clear();
  WhileShown([&](TMEBaseModalForm& Dialog) {
    reopened = Reverb(Dialog).ImpulsePanel.Caption();
    frames = Reverb(Dialog).ImpulseSample.Length();
  });
  ASSERT_TRUE(Press("Ctrl+R"));
  EXPECT_EQ(reopened, "Impulse: Small plate");
  EXPECT_EQ(frames, Rate / 10);
  EXPECT_EQ(ImpulseFileName(), plate);
  std::remove(plate.c_str());
}

}  // namespace
}  // namespace orv::tooltest
