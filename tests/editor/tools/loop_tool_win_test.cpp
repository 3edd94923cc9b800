// The loop tuner from its shortcut: the live preview while it is open, accepting in one undo step,
// cancelling after previews, a sample without a loop, and memory running out during a preview and
// during the accept.
#include "editor/tools/loop_tool_win.h"

#include <new>

#include "audio/base/notes.h"
#include "editor/tools/tool_edit.h"
#include "editor/tools/tool_launch_win.h"
#include "platform/os/wait_cursor.h"
#include "tool_fixture.h"

namespace orv::tooltest {
namespace {

constexpr int LoopStart = 2000;
constexpr int LoopEnd = 6049;

class LoopDialogTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    Sample.SetLoop(LoopStart, LoopEnd);
  }
  // What the arithmetic makes of a copy of From for these settings; NewStart gets the loop's start.
  static std::vector<float> Tuned(TWAVSample& From, int Start, int End, double RootPeriod,
                                  const TLoopTunerSettings& Settings, int& NewStart) {
    TWAVSample copy;
    copy.Assign(From, saEverything | saCopyData);
    NewStart = TuneLoop(copy, Start, End, RootPeriod, Settings);
    return FloatValues(copy);
  }
};

// Ctrl+L plays the loop and previews the tuning at once; every wheel tunes the untouched sample
// afresh; Accept keeps the last preview in one undo step, and the launcher selects the new loop.
TEST_F(LoopDialogTest, AcceptingKeepsThePreviewInOneUndoStep) {
  const std::vector<float> before = FloatValues(Sample);
  TWAVSample untouched;
  untouched.Assign(Sample, saEverything | saCopyData);
  const int undoCount = Editor.GetUndoCount();
  std::string caption;
  int firstPreviewStart = -1, undoWhileOpen = -1;
  std::vector<int> dispatchedOnOpen;
  double viewStart = -1, viewEnd = -1;
  TLoopTunerSettings settings;
  double rootPeriod = 0;
  std::vector<float> preview;
  Editor.SetViewPointsOn(false);
  Editor.ViewLoopMenu->SetChecked(false);
  bool loopShown = false;
  Dispatched.clear();
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& loop = dynamic_cast<TMELoopToolForm&>(Dialog);
    loopShown = Editor.ViewPointsBtn.Down() && Editor.ViewLoopMenu->Checked();
    caption = loop.NewCaption.Caption();
    dispatchedOnOpen = Dispatched;
    viewStart = Editor.GetViewStart();
    viewEnd = Editor.GetViewEnd();
    firstPreviewStart = Sample.Loop.Start;
    loop.CFWheel.ChangeValue(5000, true);
    loop.SnapWheel.ChangeValue(1, true);
    loop.BlurOrderWheel.ChangeValue(1, true);
    loop.BlurOrderWheel.ChangeValue(4, true);
    loop.AmpWheel.ChangeValue(96, true);
    undoWhileOpen = Editor.GetUndoCount();
    settings = loop.Settings();
    rootPeriod = loop.RootPeriod;
    preview = FloatValues(Sample);
    WriteDialogSheet(Dialog, "loop.png");
    loop.OkBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+L"));
  ASSERT_TRUE(Shown);
  EXPECT_TRUE(loopShown);
  EXPECT_EQ(caption, "Loop tuner - " + NoteName(Sample.RootNote));
  EXPECT_EQ(dispatchedOnOpen, (std::vector<int>{MEDispatch_StopRecording, MEDispatch_NoAutoScroll,
                                                MEDispatch_Play, MEDispatch_Loop}));
  EXPECT_DOUBLE_EQ(viewStart, Editor.FrameToTime(LoopStart));
  EXPECT_DOUBLE_EQ(viewEnd, Editor.FrameToTime(LoopEnd + 1));
  // The default crossfade shortens the loop before any wheel turns; the history waits for Accept.
  EXPECT_GT(firstPreviewStart, LoopStart);
  EXPECT_EQ(undoWhileOpen, undoCount);
  ASSERT_GE(Hints.size(), 5u);
  EXPECT_EQ(std::vector<std::string>(Hints.begin(), Hints.begin() + 5),
            (std::vector<std::string>{"50%", "None", "None", "3", "75%"}));

  // Half the loop's 4050 frames, whole frames without snapping.
  int start = -1;
  const std::vector<float> want = Tuned(untouched, LoopStart, LoopEnd, rootPeriod, settings, start);
  EXPECT_EQ(start, LoopEnd - 2025 + 1);
  EXPECT_EQ(preview, want);
  EXPECT_EQ(FloatValues(Sample), want);
  EXPECT_EQ(Sample.Loop.Start, start);
  EXPECT_EQ(Sample.Loop.End, LoopEnd);
  int first = 0, last = 0;
  ASSERT_TRUE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, start);
  EXPECT_EQ(last, LoopEnd);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount + 1);

  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Sample.Loop.Start, LoopStart);
  EXPECT_EQ(Sample.Loop.End, LoopEnd);
  EXPECT_EQ(Dispatched.back(), MEDispatch_Play);
}

// Cancel after several previews: the data in its own format, the loop and the history are exactly as
// they were, and the launcher stops playback and selects the loop.
TEST_F(LoopDialogTest, CancellingAfterPreviewsRestoresTheSampleExactly) {
  Sample.ConvertFormat(2, sfInt16, false, false);
  const auto values = Sample.Values<std::int16_t>();
  const std::vector<std::int16_t> before(values.begin(), values.end());
  const int undoCount = Editor.GetUndoCount();
  bool previewed = false;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& loop = dynamic_cast<TMELoopToolForm&>(Dialog);
    loop.CFWheel.ChangeValue(4000, true);
    loop.BlurWheel.ChangeValue(700, true);
    previewed = Sample.Format() == sfFloat32 && Sample.Loop.Start > LoopStart;
    loop.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("Ctrl+L"));
  ASSERT_TRUE(Shown);
  EXPECT_TRUE(previewed);
  ASSERT_EQ(Sample.Format(), sfInt16);
  const auto after = Sample.Values<std::int16_t>();
  EXPECT_EQ(std::vector<std::int16_t>(after.begin(), after.end()), before);
  EXPECT_EQ(Sample.Loop.Start, LoopStart);
  EXPECT_EQ(Sample.Loop.End, LoopEnd);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  EXPECT_EQ(Dispatched.back(), MEDispatch_Play);
  int first = 0, last = 0;
  ASSERT_TRUE(Editor.GetSelection(first, last));
  EXPECT_EQ(first, LoopStart);
  EXPECT_EQ(last, LoopEnd);
}

// Without a loop the selection, or the whole sample without one, is tuned as the loop and becomes it.
TEST_F(LoopDialogTest, WithoutALoopTheSelectionIsTuned) {
  struct Case {
    int first, last;  // the selection; -1 none
    int wantFirst, wantLast;
  };
  for (const Case c : {Case{1000, 5000, 1000, 5000}, Case{-1, -1, 0, 8191}}) {
    MakeTones(Sample, 8192);
    Sample.DeleteRegion(-1);
    Editor.SampleChanged();
    Editor.SetSelection(c.first < 0 ? -1 : Editor.FrameToTime(c.first),
                        c.first < 0 ? -1 : Editor.FrameToTime(c.last + 1));
    TWAVSample untouched;
    untouched.Assign(Sample, saEverything | saCopyData);
    TLoopTunerSettings settings;
    double rootPeriod = 0;
    WhileShown([&](TMEBaseModalForm& Dialog) {
      auto& loop = dynamic_cast<TMELoopToolForm&>(Dialog);
      EXPECT_EQ(loop.OriginalLoop.Start, c.wantFirst);
      EXPECT_EQ(loop.OriginalLoop.End, c.wantLast);
      settings = loop.Settings();
      rootPeriod = loop.RootPeriod;
      loop.OkBtn.Click();
    });
    ASSERT_TRUE(Press("Ctrl+L"));
    int start = -1;
    const std::vector<float> want = Tuned(untouched, c.wantFirst, c.wantLast, rootPeriod, settings, start);
    EXPECT_EQ(FloatValues(Sample), want) << c.first;
    EXPECT_GT(start, c.wantFirst);
    EXPECT_EQ(Sample.Loop.Start, start);
    EXPECT_EQ(Sample.Loop.End, c.wantLast);
  }
}

// A tuner whose work runs out of memory once Fail is set.
class TFailingLoopTool : public TMELoopToolForm {
 public:
  bool Fail = false;

 protected:
  void ProcessRange(TWAVSample& Sample, int First, int Last) override {
    if (Fail) throw EOutOfMemory();
    TMELoopToolForm::ProcessRange(Sample, First, Last);
  }
};

// A preview that fails keeps the last one; an accept that fails leaves the untouched sample and no
// undo step. Both are told, with the lock released.
TEST_F(LoopDialogTest, RunningOutOfMemoryLeavesTheSampleAndTellsTheUser) {
  const std::vector<float> before = FloatValues(Sample);
  const int undoCount = Editor.GetUndoCount();
  std::vector<float> preview, afterFailedPreview;
  std::size_t errorsWhileOpen = 0;
  int depthWhileOpen = -1;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& loop = dynamic_cast<TFailingLoopTool&>(Dialog);
    preview = FloatValues(Sample);
    loop.Fail = true;
    loop.CFWheel.ChangeValue(100, true);
    afterFailedPreview = FloatValues(Sample);
    errorsWhileOpen = Editor.Errors.size();
    depthWhileOpen = Depth;
    loop.OkBtn.Click();
  });
  EXPECT_TRUE(LaunchTool<TFailingLoopTool>(Editor, TToolNeeds::Frames));
  EXPECT_NE(preview, before);
  EXPECT_EQ(afterFailedPreview, preview);
  EXPECT_EQ(errorsWhileOpen, 1u);
  EXPECT_EQ(depthWhileOpen, 0);
  EXPECT_EQ(FloatValues(Sample), before);
  EXPECT_EQ(Sample.Loop.Start, LoopStart);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  EXPECT_EQ(WaitCount(), 0);
  ASSERT_EQ(Editor.Errors.size(), 2u);
  EXPECT_NE(Editor.Errors[1].find("memory"), std::string::npos);
}

}  // namespace
}  // namespace orv::tooltest
