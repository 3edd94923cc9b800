#include <algorithm>
#include <cstdint>

#include "command_table.h"

namespace orv::commandtest {
namespace {

bool HasLoop(const TCommandFrame& Editor) { return Editor.GetSample()->Loop.Start >= 0; }
bool Never(const TCommandFrame&) { return false; }

const TCommandRow FormatAndEditRows[] = {
    {"cut", &TMEnvEditor::WCutMenu, "Ctrl+X", "cut", HasFrames},
    {"copy", &TMEnvEditor::WCopyMenu, "Ctrl+C", "", HasFrames},
    {"paste insert", &TMEnvEditor::WPasteMenu, "Ctrl+V", "paste insert", HasClipboardWAV, true},
    {"paste replace", &TMEnvEditor::WRPasteMenu, "Alt+V", "paste replace", HasClipboardWAV, true},
    {"paste mix", &TMEnvEditor::WMPasteMenu, "Shift+V", "paste mix", HasClipboardWAV, true},
    {"trim", &TMEnvEditor::WTrimMenu, "Ctrl+Del", "trim", HasSelection},
    {"insert silence", &TMEnvEditor::WSilenceMenu, "Ins", "insert silence"},
    {"delete part after loop", &TMEnvEditor::DelAfterLoopMenu, "Alt+Del", "delete part after loop", HasLoop},
    {"delete", &TMEnvEditor::WDelMenu, "Del", "delete", HasFrames},
    {"clear", &TMEnvEditor::WClearMenu, "Shift+Del", "clear", HasFrames},
    {"16-bit", &TMEnvEditor::WAV16IMenu, "", "change format"},
    {"32-bit float", &TMEnvEditor::WAV32FMenu, "", "change format"},
    {"mono", &TMEnvEditor::WAVMonoMenu, "", "change format"},
    {"stereo", &TMEnvEditor::WAVStereoMenu, "", "change format"},
    // A fresh history has nothing to undo and nothing further back.
    {"undo", &TMEnvEditor::UndoMenu, "Ctrl+Z", "", Never},
    {"undo backwards", &TMEnvEditor::UndoBackMenu, "Ctrl+Alt+Z", "", Never},
};

TEST_F(CommandTableTest, FormatAndEditCommandsOnEverySample) { RunTable(FormatAndEditRows); }

class EditCommandTest : public CommandTableTest {
 protected:
  void Attach(int Frames, std::uint8_t Chans = 2, TSampleFormat Format = sfInt16) {
    Editor.AttachSample(nullptr);
    Sample.Clear(true);
    AttachSample(Frames, 44100, Chans, Format);
    Editor.ResetUndo();
  }
  void SelectFrames(int First, int End) {
    Editor.SetSelection(Editor.FrameToTime(First), Editor.FrameToTime(End));
  }
  bool Silent(int First, int Last) const {
    const auto values = Sample.Values<std::int16_t>();
    return std::all_of(values.begin() + First * Sample.NumChans(),
                       values.begin() + (Last + 1) * Sample.NumChans(),
                       [](std::int16_t v) { return v == 0; });
  }
};

// A selection inserts as many frames as it holds before it; without one the sample doubles; an
// empty sample gets one second.
TEST_F(EditCommandTest, InsertSilenceLengths) {
  struct Case {
    int Frames, SelFirst, SelEnd, Length, SilentFirst;
  };
  for (const Case c :
       {Case{1000, -1, -1, 2000, 1000}, Case{0, -1, -1, 44100, 0}, Case{1000, 100, 200, 1100, 100}}) {
    SCOPED_TRACE(c.Frames);
    Attach(c.Frames);
    if (c.SelFirst >= 0) SelectFrames(c.SelFirst, c.SelEnd);
    const double selStart = Editor.GetSelStart();
    Press(*Editor.WSilenceMenu);
    ASSERT_EQ(Sample.Length(), c.Length);
    EXPECT_TRUE(Silent(c.SilentFirst, c.SilentFirst + (c.Length - c.Frames) - 1));
    if (c.SilentFirst > 0) {
      EXPECT_FALSE(Silent(c.SilentFirst - 1, c.SilentFirst - 1));
    }
    EXPECT_EQ(Editor.GetSelStart(), selStart);
    EXPECT_EQ(Ends.back(), MEUpdate_Waveform | MEUpdate_Selection | MEUpdate_Region);
  }
}

// Without a selection a paste inserts behind the sample, or replaces and mixes from its start; the
// pasted range is selected, and all but the mix widen the view to show it.
TEST_F(EditCommandTest, PasteWithoutSelection) {
  struct Case {
    TQuickMenuItem* TMEnvEditor::*Item;
    int Length, First;
    bool Widens;
  };
  for (const Case c :
       {Case{&TMEnvEditor::WPasteMenu, 1300, 1000, true}, Case{&TMEnvEditor::WRPasteMenu, 1000, 0, true},
        Case{&TMEnvEditor::WMPasteMenu, 1000, 0, false}}) {
    Attach(1000);
    SetClipboard(true);
    Editor.SetViewRange(Editor.FrameToTime(400), Editor.FrameToTime(600));
    Press(*(Editor.*c.Item));
    ASSERT_EQ(Sample.Length(), c.Length);
    EXPECT_DOUBLE_EQ(Editor.GetSelStart(), Editor.FrameToTime(c.First));
    EXPECT_DOUBLE_EQ(Editor.GetSelEnd(), Editor.FrameToTime(c.First + Clip.Length()));
    // The clip's own frames sit at the paste position.
    const std::int16_t clipValue = Clip.Values<std::int16_t>()[5];
    if (c.Item == &TMEnvEditor::WPasteMenu) {
      EXPECT_EQ(Sample.Values<std::int16_t>()[2 * (c.First + 5)], clipValue);
    } else if (c.Item == &TMEnvEditor::WMPasteMenu) {
      EXPECT_EQ(Sample.Format(), sfFloat32);
    }
    if (c.Widens) {
      EXPECT_LE(Editor.GetViewStart(), Editor.GetSelStart() + 1e-9);
      EXPECT_GE(Editor.GetViewEnd(), Editor.GetSelEnd() - 1e-9);
    } else {
      EXPECT_NEAR(Editor.GetViewStart(), Editor.FrameToTime(400), 1e-9);
      EXPECT_NEAR(Editor.GetViewEnd(), Editor.FrameToTime(600), 1e-9);
    }
  }
}

// Either way and not only upwards: float audio above full scale is scaled down into 16 bits, not
// clipped; the length and the loop stay; choosing what the sample already is stores a step and
// changes nothing.
TEST_F(EditCommandTest, FormatChanges) {
  Attach(1000, 1, sfInt16);
  const std::int16_t first = Sample.Values<std::int16_t>()[0];
  Press(*Editor.WAV32FMenu);
  Press(*Editor.WAVStereoMenu);
  ASSERT_EQ(Sample.Format(), sfFloat32);
  ASSERT_EQ(Sample.NumChans(), 2);
  EXPECT_EQ(Sample.Length(), 1000);
  EXPECT_FLOAT_EQ(Sample.Values<float>()[1], first / 32768.0f);
  EXPECT_EQ(Ends.back(), MEUpdate_Waveform | MEUpdate_Format);

  auto values = Sample.WritableValues<float>();
  std::fill(values.begin(), values.end(), 0.5f);
  values[7] = 2.0f;
  Sample.SetLoop(100, 199);
  Press(*Editor.WAV16IMenu);
  ASSERT_EQ(Sample.Format(), sfInt16);
  EXPECT_EQ(Sample.Values<std::int16_t>()[7], 32767);
  EXPECT_EQ(Sample.Values<std::int16_t>()[0], 8192);  // 0.5 / 2 of full scale
  EXPECT_EQ(Sample.Loop.End, 199);

  const TSampleState before = StateOf(Sample, Editor);
  const int steps = Editor.GetUndoCount();
  Press(*Editor.WAV16IMenu);
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), before), "");
  EXPECT_EQ(Editor.GetUndoCount(), steps + 1);
  EXPECT_TRUE(Editor.WAV16IMenu->Checked());
}

// The part after the loop goes; without a loop the command, reached by its shortcut while its item
// still says enabled, leaves the sample whole.
TEST_F(EditCommandTest, DeletePartAfterLoop) {
  Attach(4000);
  Sample.SetLoop(1000, 2999);
  Press(*Editor.DelAfterLoopMenu);
  EXPECT_EQ(Sample.Length(), 3000);
  EXPECT_EQ(Sample.Loop.End, 2999);

  Sample.SetLoop(-1, MarkerEnd);
  Editor.DelAfterLoopMenu->SetEnabled(true);
  ASSERT_TRUE(Editor.WAVOptionsMenu.IsShortCut(TextToShortCut("Alt+Del")));
  EXPECT_EQ(Sample.Length(), 3000);
}

// Noise fills the range at full scale as float data.
TEST_F(EditCommandTest, GenerateNoise) {
  Attach(2000);
  SelectFrames(500, 1500);
  TQuickMenuItem item("Generate noise");
  item.SetTag(10);
  const TSampleState before = StateOf(Sample, Editor);
  const std::int16_t outside = Sample.Values<std::int16_t>()[2 * 1600];
  Editor.WDelMenuClick(item);
  ASSERT_EQ(Sample.Format(), sfFloat32);
  EXPECT_FLOAT_EQ(Sample.GetPeak(500, 1499), 1.0f);
  EXPECT_GT(Sample.GetRMS(500, 1499), 0.1f);
  EXPECT_FLOAT_EQ(Sample.Values<float>()[2 * 1600], outside / 32768.0f);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "generate noise");
  Press(*Editor.UndoMenu);
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), before), "");
}

// Regions, markers and the loop that start or end in the selection go, under the owner's lock;
// the rest stay, and undo brings them back.
TEST_F(EditCommandTest, DeleteRegionsInSelection) {
  Attach(4000);
  Sample.SetLoop(1000, 2999);
  Sample.AddRegion("Kick", 500, 1499);
  Sample.AddRegion("Hit", 3500, MarkerEnd);
  SelectFrames(400, 1100);
  const TSampleState before = StateOf(Sample, Editor);
  TQuickMenuItem item("&Delete");
  Editor.DelRegionsMenuClick(item);
  EXPECT_EQ(Sample.Loop.Start, -1);
  ASSERT_EQ(Sample.Regions.size(), 1u);
  EXPECT_EQ(Sample.Regions[0].Name, "Hit");
  ASSERT_FALSE(Ends.empty());
  EXPECT_EQ(Ends.back(), MEUpdate_Region);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "delete regions");
  Press(*Editor.UndoMenu);
  EXPECT_EQ(StateDifference(StateOf(Sample, Editor), before), "");

  // Nothing to delete: no step.
  Sample.DeleteAllRegions(rkAll);
  const int steps = Editor.GetUndoCount();
  Editor.DelRegionsMenuClick(item);
  EXPECT_EQ(Editor.GetUndoCount(), steps);
}

}  // namespace
}  // namespace orv::commandtest
