// The script dialog the whole way: Ctrl+T through the sample menu, a script typed into the memo,
// the variables from wheels and edits, Run, the sample changed as the script says in one undo step
// that restores it exactly; compile and run-time errors that leave the sample alone; Run and closing
// ignored while a compile lets messages through; cancelling, and the last text on reopening.
#include "editor/tools/script_tool_win.h"

#include <atomic>
#include <thread>

#include "audio/base/progress.h"
#include "editor/tools/script_run.h"
#include "platform/os/wait_cursor.h"
#include "tool_fixture.h"

namespace orv::tooltest {
namespace {

// Takes the sample's values and the undo count before each test, for comparison afterwards, and
// checks after each one that no script form is still registered and no wait cursor is left on.
class ScriptToolTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    // The script text outlives the dialog. Without clearing it, a test that expects the default
    // script would be shown the text of an earlier test.
    ScriptText.clear();
    Before = FloatValues(Sample);
    UndoCount = Editor.GetUndoCount();
  }
  void TearDown() override {
    EXPECT_EQ(RunningScriptForm, nullptr);
    EXPECT_EQ(WaitCount(), 0);
    ScriptText.clear();
    ToolTest::TearDown();
  }
  // Opens the dialog from its shortcut and runs Inside in it.
  void WithScriptDialog(std::function<void(TMEScriptToolForm&)> Inside) {
    // The action is handed over before the shortcut opens the modal dialog. Locals captured by
    // reference in Inside can be read once this returns, and the cast throws if some other dialog
    // came up.
    WhileShown([Inside = std::move(Inside)](TMEBaseModalForm& Dialog) {
      Inside(dynamic_cast<TMEScriptToolForm&>(Dialog));
    });
    ASSERT_TRUE(Press("Ctrl+T"));
    ASSERT_TRUE(Shown);
  }
  void ExpectUnchanged() {
    EXPECT_EQ(FloatValues(Sample), Before);
    EXPECT_EQ(Editor.GetUndoCount(), UndoCount);
  }

  std::vector<float> Before;
  int UndoCount = 0;
};

TEST_F(ScriptToolTest, TheDefaultScriptScalesTheWholeSampleByAInOneUndoStep) {
  // A selection plays no part: the script sees the whole sample.
  Editor.SetSelection(Editor.FrameToTime(100), Editor.FrameToTime(200));
  std::vector<std::pair<std::string, int>> progress;
  // The hook refers to locals of this test, so it is taken out again below before they go.
  ProgressHook = [&](const void*, int Position, int Total) {
    progress.emplace_back(ProgressCaption, Position);
    EXPECT_EQ(Total, Sample.Length());
  };
  std::string caption, text;
  int wheel = -1;
  TModalResult afterEnter = -1, result = mrNone;
  std::size_t lines = 0;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    caption = Dialog.NewCaption.Caption();
    text = Dialog.ScriptEdit.Text();
    Dialog.aEdit.SetText("0.25");
    wheel = Dialog.aWheel.Value();
    // Enter in the memo makes a new line; it does not close the dialog.
    Dialog.ScriptEdit.SetFocus();
    // A sent message does not pass through the message loop, where a key press would be translated
    // into its character. The WM_CHAR that makes the new line therefore has to be sent as well.
    SendMessageW(Dialog.ScriptEdit.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(Dialog.ScriptEdit.Handle(), WM_CHAR, '\r', 0);
    afterEnter = Dialog.ModalResult();
    lines = Dialog.ScriptEdit.Lines().size();
    WriteDialogSheet(Dialog, "script.png");
    Dialog.OkBtn.Click();
    result = Dialog.ModalResult();
  });
  ProgressHook = nullptr;
  EXPECT_EQ(caption, "Script");
  EXPECT_EQ(text, DefaultScriptText);
  EXPECT_EQ(wheel, 25000);
  EXPECT_EQ(afterEnter, mrNone);
  // This counts the line that Enter added, so it has to follow a change in the length of the
  // default script.
  EXPECT_EQ(lines, 17u);
  EXPECT_EQ(result, mrOk);
  ASSERT_EQ(progress.size(), 1u);
  EXPECT_EQ(progress[0], (std::pair<std::string, int>{"Testing", 0}));
  EXPECT_TRUE(Hints.back().empty());

  const std::vector<float> after = FloatValues(Sample);
  ASSERT_EQ(after.size(), Before.size());
  // Exact comparison works because 0.25 is a power of two: the product needs no rounding in float.
  for (std::size_t i = 0; i < after.size(); ++i) ASSERT_EQ(after[i], Before[i] * 0.25f) << i;
  EXPECT_EQ(Editor.GetUndoCount(), UndoCount + 1);
  Editor.Undo();
  EXPECT_EQ(FloatValues(Sample), Before);
}

TEST_F(ScriptToolTest, EachVariableReachesTheScriptFromItsWheelOrEdit) {
  TWAVSample mono;
  mono.SetFormat(1, sfInt16);
  ASSERT_TRUE(mono.SetLength(4, true));
  // The editor holds the address of a local here, so the fixture's sample is attached again before
  // the test ends.
  Editor.AttachSample(&mono);
  std::string hint, aText, badHint;
  double a = 0, badC = -1;
  int aWheel = 0, bWheel = 0;
  TColor badColor = 0, goodColor = 0;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    // The wheel's value goes through the edit's three decimals and back: 12345 is 0.12345, shown
    // as 0.123, which makes the variable 0.123 and moves the wheel to 12300. The hint still comes
    // from the 12345 as turned.
    Dialog.aWheel.ChangeValue(12345, true);
    hint = Hints.back();
    aText = Dialog.aEdit.Text();
    a = Dialog.Vars[0];
    aWheel = Dialog.aWheel.Value();
    Dialog.bEdit.SetText("0.25");
    bWheel = Dialog.bWheel.Value();
    // A text that is no number reads as 0, and the box and the hint bar say so until it is mended.
    Dialog.cEdit.SetText("0.0000.5");
    badHint = Hints.back();
    badColor = Dialog.cEdit.Font().Color();
    badC = Dialog.Vars[2];
    // An edit reaches beyond the wheel: the wheel cannot go below 0, but the script still gets
    // -0.75.
    Dialog.cEdit.SetText("-0.75");
    goodColor = Dialog.cEdit.Font().Color();
    // Frames 0 to 2 take a, b and c; frame 3 is not written and has to stay 0.
    Dialog.ScriptEdit.SetText(
        "begin\r\n"
        "  Sample_SetSampleAt(EditorSample, 0, 0, a);\r\n"
        "  Sample_SetSampleAt(EditorSample, 1, 0, b);\r\n"
        "  Sample_SetSampleAt(EditorSample, 2, 0, c);\r\n"
        "end.");
    Dialog.OkBtn.Click();
  });
  EXPECT_EQ(hint, "12%");
  EXPECT_EQ(aText, "0.123");
  EXPECT_DOUBLE_EQ(a, 0.123);
  EXPECT_EQ(aWheel, 12300);
  EXPECT_EQ(bWheel, 25000);
  EXPECT_EQ(badHint, "c is 0: \"0.0000.5\" is not a number");
  EXPECT_EQ(badC, 0);
  EXPECT_NE(badColor, goodColor);
  // Any script turns 16-bit data into float.
  ASSERT_EQ(mono.Format(), sfFloat32);
  const auto v = mono.Values<float>();
  EXPECT_EQ(std::vector<float>(v.begin(), v.end()), (std::vector<float>{0.123f, 0.25f, -0.75f, 0.0f}));
  Editor.AttachSample(&Sample);
}

TEST_F(ScriptToolTest, ACompileErrorNamesItsLineAndChangesNothing) {
  std::vector<std::string> messages;
  TColor color = 0;
  TModalResult result = -1;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    Dialog.ScriptEdit.SetText("var i: integer;\r\nbegin\r\n  i := i + gian;\r\nend.");
    Dialog.CompileBtn.Click();
    messages = Dialog.DebugEdit.Lines();
    color = Dialog.DebugEdit.Font().Color();
    WriteDialogSheet(Dialog, "script-compile-error.png");
    // Run compiles the same text again and fails again, so the dialog stays open without a result
    // and has to be closed by its button.
    Dialog.OkBtn.Click();
    result = Dialog.ModalResult();
    Dialog.CloseBtn.Click();
  });
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].find(" at line 3:   i := i + gian;"), std::string::npos) << messages[0];
  // The low byte of a Windows colour is red.
  EXPECT_EQ(color, 0x0000FFu);
  EXPECT_EQ(result, mrNone);
  ExpectUnchanged();
}

TEST_F(ScriptToolTest, AScriptThatFailsHalfWayLeavesTheSampleAndTellsTheUser) {
  std::vector<std::string> messages;
  TModalResult result = -1;
  int depth = -1;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    // The sample needs more than 4000 frames, or the division by z, which is never assigned, is
    // not reached. By then 4001 frames of channel 0 have been written to the working copy.
    Dialog.ScriptEdit.SetText(
        "var i, z: integer;\r\n"
        "begin\r\n"
        "  for i := 0 to Sample_GetLength(EditorSample) - 1 do begin\r\n"
        "    Sample_SetSampleAt(EditorSample, i, 0, 1.0);\r\n"
        "    if i = 4000 then z := i div z;\r\n"
        "  end;\r\n"
        "end.");
    Dialog.OkBtn.Click();
    result = Dialog.ModalResult();
    messages = Dialog.DebugEdit.Lines();
    depth = Depth;
    WriteDialogSheet(Dialog, "script-run-error.png");
    Dialog.CloseBtn.Click();
  });
  EXPECT_EQ(result, mrNone);
  EXPECT_EQ(depth, 0);
  ASSERT_GE(messages.size(), 4u);
  // Lines are counted from the end, since other messages come before them: the heading is third
  // from last and the error's own text follows it. The size check above keeps these indices from
  // wrapping below zero.
  EXPECT_EQ(messages[messages.size() - 3], "Error while running:");
  EXPECT_FALSE(messages[messages.size() - 2].empty());
  ExpectUnchanged();  // and no step that would restore the same sample
  EXPECT_TRUE(Hints.back().empty());
}

// The compile lets messages through: a second Run, the close button and Enter that arrive meanwhile
// are ignored, and the script runs once.
TEST_F(ScriptToolTest, RunAndClosingDuringACompileAreIgnored) {
  std::string script = "var i: integer; s: single;\r\nbegin\r\n";
  // The many statements make the compile long enough to let messages through.
  for (int i = 0; i < 600; ++i) script += "  s := s + 1;\r\n";
  script +=
      "  for i := 0 to Sample_GetLength(EditorSample) - 1 do\r\n"
      "    Sample_SetSampleAt(EditorSample, i, 0, 2 * Sample_GetSampleAt(EditorSample, i, 0));\r\n"
      "end.";
  bool busyInside = false, pumped = false;
  TModalResult result = mrNone;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    Dialog.ScriptEdit.SetText(script);
    // The callback is queued now but runs when the compile inside the Run click below lets
    // messages through.
    Application().Post([&] {
      pumped = true;
      busyInside = Dialog.Busy();
      Dialog.OkBtn.Click();
      Dialog.CompileBtn.Click();
      Dialog.CloseBtn.Click();
      SendMessageW(Dialog.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    });
    Dialog.OkBtn.Click();
    result = Dialog.ModalResult();
  });
  // Without this check the test would also pass if the compile let no messages through and nothing
  // had been clicked.
  EXPECT_TRUE(pumped);
  EXPECT_TRUE(busyInside);
  EXPECT_EQ(result, mrOk);
  const std::vector<float> after = FloatValues(Sample);
  // A step of 2 visits channel 0, which is the one the script writes. A second run on the result
  // would give four times the value, and a second undo step.
  for (std::size_t i = 0; i < after.size(); i += 2) ASSERT_EQ(after[i], 2 * Before[i]) << i;
  EXPECT_EQ(Editor.GetUndoCount(), UndoCount + 1);
}

TEST_F(ScriptToolTest, ClosingChangesNothingAndTheNextDialogShowsTheLastText) {
  constexpr char mine[] = "// mine\r\nbegin\r\nend.";
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    Dialog.ScriptEdit.SetText(mine);
    // This sets a to 0.7, but the variables are not kept with the text: the next dialog starts
    // with a at 0.
    Dialog.aWheel.ChangeValue(70000, true);
    Dialog.CompileBtn.Click();
    Dialog.CloseBtn.Click();
  });
  ExpectUnchanged();

  // Over an empty sample too.
  TWAVSample empty;
  Editor.AttachSample(&empty);
  std::string text, aText;
  double a = -1;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    text = Dialog.ScriptEdit.Text();
    a = Dialog.Vars[0];
    aText = Dialog.aEdit.Text();
  });
  // The empty sample is a local, so the editor must let go of it before the test ends.
  Editor.AttachSample(&Sample);
  EXPECT_EQ(text, mine);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(aText, "0.000");
}

// Our bars take over the memo's ranges and scroll it.
TEST_F(ScriptToolTest, TheScrollBarsFollowAndScrollTheMemo) {
  int max = 0, first = -1, position = -1, horizontalMax = 0;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    std::string text;
    // A hundred lines of over 200 characters each overflow the memo in both directions, so both
    // bars get a range.
    for (int i = 0; i < 100; ++i) text += "// line " + std::to_string(i) + std::string(200, '-') + "\r\n";
    Dialog.ScriptEdit.SetText(text);
    Dialog.SyncScrollers(false);
    max = Dialog.VerticalScroller.Max();
    horizontalMax = Dialog.HorizontalScroller.Max();
    Dialog.VerticalScroller.MoveTo(40, true, false);
    first = static_cast<int>(SendMessageW(Dialog.ScriptEdit.Handle(), EM_GETFIRSTVISIBLELINE, 0, 0));
    SendMessageW(Dialog.ScriptEdit.Handle(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 10), 0);
    Dialog.SyncScrollers(false);
    position = Dialog.VerticalScroller.Position();
  });
  EXPECT_GE(max, 99);
  EXPECT_GT(horizontalMax, 0);
  EXPECT_EQ(first, 40);
  EXPECT_EQ(position, 10);
}

// Waits on another thread for the box with that caption, reads it and presses its OK button.
std::thread CloseBox(const wchar_t* Caption, std::wstring& Text, HWND& Owner) {
  return std::thread([Caption, &Text, &Owner] {
    // Gives up after 500 tries 20 ms apart, about ten seconds, so that the caller's join returns
    // even if no box comes up. Text and Owner then keep their old values.
    for (int i = 0; i < 500; ++i) {
      // #32770 is the window class of the system's dialogs, message boxes included.
      if (const HWND box = FindWindowW(L"#32770", Caption)) {
        wchar_t text[256] = {};
        // A message box gives its text control the id 0xFFFF.
        GetDlgItemTextW(box, 0xFFFF, text, 256);
        Text = text;
        Owner = GetWindow(box, GW_OWNER);
        // Posted and not sent, so this thread does not wait while the box closes.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        return;
      }
      Sleep(20);
    }
  });
}

TEST_F(ScriptToolTest, AScriptsMessagesGoToABoxAboveTheDialogAndToItsMessages) {
  std::wstring boxText;
  HWND boxOwner = nullptr, dialog = nullptr;
  std::vector<std::string> messages;
  WithScriptDialog([&](TMEScriptToolForm& Dialog) {
    dialog = Dialog.Handle();
    Dialog.ScriptEdit.SetText("begin\r\n  RunningMsg('halfway');\r\n  ShowMessage('left|right');\r\nend.");
    // The closer has to be running before the click, because the click does not return until the
    // box is closed. Joining it before the checks makes sure that its writes to boxText and
    // boxOwner are finished.
    std::thread closer = CloseBox(L"Script", boxText, boxOwner);
    Dialog.OkBtn.Click();
    closer.join();
    messages = Dialog.DebugEdit.Lines();
  });
  EXPECT_EQ(boxText, L"left|right");
  EXPECT_EQ(boxOwner, dialog);
  // The text of ShowMessage goes to the box and is not repeated here, while that of RunningMsg is
  // listed.
  EXPECT_EQ(messages, (std::vector<std::string>{"Compiled ok", "Running...", "halfway"}));
}

}  // namespace
}  // namespace orv::tooltest
