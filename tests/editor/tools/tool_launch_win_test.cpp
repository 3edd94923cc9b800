// The launch of a tool from its shortcut through to the undo step, the settings kept across launches,
// the empty sample that opens nothing, and a tool that runs out of memory half-way.
#include "editor/tools/tool_launch_win.h"

#include <new>

#include "audio/dsp/value_texts.h"
#include "editor/tools/amp_tool_win.h"
#include "platform/forms/reg_ini_file.h"
#include "platform/os/wait_cursor.h"
#include "tool_fixture.h"

namespace orv::tooltest {
namespace {

using LaunchTest = ToolTest;

// Alt+A, the volume wheel turned to inverted polarity, Enter: the selection is inverted, the rest
// untouched, in one undo step that restores the sample exactly.
TEST_F(LaunchTest, AmpFromItsShortcutInvertsTheSelectionInOneUndoStep) {
  Editor.SetSelection(Editor.FrameToTime(1000), Editor.FrameToTime(3000));
  Dispatched.clear();
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  std::string caption;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& amp = dynamic_cast<TMEAmpToolForm&>(Dialog);
    caption = amp.NewCaption.Caption();
    amp.VolWheel.ChangeValue(-256, true);
    amp.PanWheel.ChangeValue(0, true);
    WriteDialogSheet(Dialog, "amp.png");
    // Enter accepts, as the accept button does.
    SendMessageW(Dialog.Handle(), WM_KEYDOWN, VK_RETURN, 0);
  });
  ASSERT_TRUE(Press("Alt+A"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(caption, "Amp");
  EXPECT_EQ(Dispatched.front(), MEDispatch_StopRecording);
  EXPECT_FALSE(Hints.empty());

  const std::vector<float> after = FloatValues(Sample);
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after[2 * 999], before[2 * 999]);
  EXPECT_FLOAT_EQ(after[2 * 1000], -before[2 * 1000]);
  EXPECT_FLOAT_EQ(after[2 * 2999 + 1], -before[2 * 2999 + 1]);
  EXPECT_EQ(after[2 * 3000], before[2 * 3000]);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount + 1);

  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

// Closing leaves sample and history alone but keeps the wheels' values for the next launch.
TEST_F(LaunchTest, CancellingChangesNothingAndTheNextLaunchShowsTheLastValues) {
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  WhileShown([](TMEBaseModalForm& Dialog) {
    auto& amp = dynamic_cast<TMEAmpToolForm&>(Dialog);
    amp.PanWheel.ChangeValue(-100, true);
    amp.CircPanBox.SetChecked(false);
    amp.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Alt+A"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  EXPECT_EQ(WaitCount(), 0);

  TRegIniFile reg(TestKey);
  EXPECT_EQ(reg.ReadInteger("Tools\\MEAmpToolForm", "PanWheel", 0), -100);

  int pan = 0;
  bool circular = true;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& amp = dynamic_cast<TMEAmpToolForm&>(Dialog);
    pan = amp.PanWheel.Value();
    circular = amp.CircPanBox.Checked();
  });
  ASSERT_TRUE(Press("Alt+A"));
  EXPECT_EQ(pan, -100);
  EXPECT_FALSE(circular);
}

TEST_F(LaunchTest, AnEmptySampleOpensNoDialog) {
  TWAVSample empty;
  Editor.AttachSample(&empty);
  Dispatched.clear();
  Press("Alt+A");
  EXPECT_TRUE(Dispatched.empty());
  EXPECT_EQ(Application().ModalForm(), nullptr);
  Editor.AttachSample(&Sample);
}

// A tool whose work runs out of memory after it began.
class TFailingTool : public TMEBaseModalForm {
 public:
  TFailingTool() : TMEBaseModalForm("FailingTool", "Failing", 200, 100) {}

 protected:
  std::string_view UndoName() const override { return "fail"; }
  void ProcessRange(TWAVSample&, int, int) override { throw EOutOfMemory(); }
};

TEST_F(LaunchTest, AToolOutOfMemoryLeavesTheSampleAndReleasesLockAndHourglass) {
  const std::vector<float> before = FloatValues(Sample);
  WhileShown([](TMEBaseModalForm& Dialog) { Dialog.OkBtn.Click(); });
  EXPECT_TRUE(LaunchTool<TFailingTool>(Editor, TToolNeeds::Frames));
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(WaitCount(), 0);
  ASSERT_EQ(Editor.Errors.size(), 1u);
  EXPECT_NE(Editor.Errors[0].find("memory"), std::string::npos);
  EXPECT_TRUE(Hints.empty() || Hints.back().empty());
}

// The dialog's hint bar texts, with the gain of the volume curve in decibels.
TEST_F(LaunchTest, TheVolumeHintShowsDecibelsAndPercent) {
  TMEAmpToolForm amp;
  amp.VolWheel.SetValue(512);
  EXPECT_EQ(amp.WheelHint(amp.VolWheel), "^^" + GainToText(4.0) + "^200%");
  amp.PanWheel.SetValue(-128);
  EXPECT_EQ(amp.WheelHint(amp.PanWheel), PanToText(-0.5));
}

}  // namespace
}  // namespace orv::tooltest
