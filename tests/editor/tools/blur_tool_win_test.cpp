// The blur dialog from its shortcut: the shipped curve, the wheels' hints, accepting and undoing,
// cancelling, and the curve that stays edited from one use to the next.
#include "editor/tools/blur_tool_win.h"

#include "editor/frame/data_folder.h"
#include "tool_fixture.h"

namespace orv::tooltest {
namespace {

class BlurDialogTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The first use of the curve reads the installed default; later ones keep what the tests did.
    SetDataFolder(ORV_DATA_DIR);
    BlurMap();
    SetDataFolder("");
  }
};

TEST_F(BlurDialogTest, TheShippedCurveRisesAndFallsSmoothly) {
  const TMMap& map = BlurMap();
  ASSERT_GE(map.Points.size(), 5u);
  EXPECT_NEAR(map.ValueAt(0), 0.0, 1e-6);
  EXPECT_NEAR(map.ValueAt(0.5), 1.0, 1e-6);
  EXPECT_NEAR(map.ValueAt(1), 0.0, 1e-6);
  EXPECT_NEAR(map.ValueAt(0.25), map.ValueAt(0.75), 1e-6);
}

// Ctrl+B, the shortest smear fully wet, accept: the selection changes at about its level, the rest
// stays, and one undo step brings the sample back exactly.
TEST_F(BlurDialogTest, AcceptingBlursTheSelectionInOneUndoStep) {
  Editor.SetSelection(Editor.FrameToTime(2000), Editor.FrameToTime(6000));
  const std::vector<float> before = FloatValues(Sample);
  const float rms = Sample.GetRMS(2000, 5999);
  std::vector<std::string> hints;
  bool outsideEnabled = false;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& blur = dynamic_cast<TMEBlurToolForm&>(Dialog);
    outsideEnabled = blur.UseOutsideBox.Enabled();
    blur.AmountWheel.ChangeValue(0, true);
    blur.DelayWheel.ChangeValue(-500, true);
    blur.MixWheel.ChangeValue(128, true);
    blur.MixWheel.ChangeValue(256, true);
    blur.DelayWheel.ChangeValue(0, true);
    hints = Hints;
    WriteDialogSheet(Dialog, "blur.png");
    blur.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+B"));
  ASSERT_TRUE(Shown);
  EXPECT_TRUE(outsideEnabled);
  ASSERT_GE(hints.size(), 4u);
  EXPECT_EQ(hints[0], "50ms");
  EXPECT_EQ(hints[1], "-50%");
  EXPECT_EQ(hints[2], "50%");

  const std::vector<float> after = FloatValues(Sample);
  EXPECT_EQ(after[2 * 1999], before[2 * 1999]);
  EXPECT_EQ(after[2 * 6000 + 1], before[2 * 6000 + 1]);
  EXPECT_NE(after[2 * 4000], before[2 * 4000]);
  EXPECT_NEAR(Sample.GetRMS(2000, 5999), rms, 0.1 * rms);

  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
}

TEST_F(BlurDialogTest, CancellingChangesNothing) {
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  bool outsideEnabled = true;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& blur = dynamic_cast<TMEBlurToolForm&>(Dialog);
    outsideEnabled = blur.UseOutsideBox.Enabled();
    blur.AmountWheel.ChangeValue(0, true);
    SendMessageW(Dialog.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
    if (Dialog.ModalResult() == mrNone) Dialog.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+B"));
  ASSERT_TRUE(Shown);
  // Nothing is selected: there is no audio outside.
  EXPECT_FALSE(outsideEnabled);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
}

TEST_F(BlurDialogTest, AnEditedCurveOutlivesTheDialog) {
  std::size_t points = 0;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& blur = dynamic_cast<TMEBlurToolForm&>(Dialog);
    EXPECT_EQ(blur.EnvEditor.GetEnvelope(), &BlurMap());
    BlurMap().InsertPoint(0.1, 0.9f);
    points = BlurMap().Points.size();
  });
  ASSERT_TRUE(Press("Ctrl+B"));
  std::size_t again = 0;
  WhileShown([&](TMEBaseModalForm&) { again = BlurMap().Points.size(); });
  ASSERT_TRUE(Press("Ctrl+B"));
  EXPECT_EQ(again, points);
  BlurMap().DeletePoint(BlurMap().IndexAtTime(0.1));
}

}  // namespace
}  // namespace orv::tooltest
