/*
 * Checks the editor's undo history: what an item brings back, how the position moves through the
 * ring, and when items are dropped or merged. Edits go through AudioEdit, which saves an item and
 * then changes the sample inside an update bracket. Position 0 is the present and each higher
 * position lies one edit further back, so UndoTo serves for undo and redo alike. The first value
 * of the sample tells which edit it stands at.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "../undo/undo_test_folder.h"
#include "audio/base/progress.h"
#include "test_editor.h"

namespace orv {
namespace {

using editortest::MakeSample;
using editortest::TTestEditor;
using undotest::TTestFolder;

constexpr TMEUpdate EditChanges = MEUpdate_Waveform | MEUpdate_Selection | MEUpdate_Region;

// An audio command as the edit commands run one: undo item, bracket, change, new time base.
bool AudioEdit(TTestEditor& editor, const std::string& name, const std::function<void(TWAVSample&)>& change) {
  // Saved before the change, since the item has to bring back the old audio. If that fails the
  // sample stays untouched.
  if (!editor.SaveAudioUndo(name, 0)) return false;
  const TUpdateScope update(editor, true, EditChanges);
  change(*editor.GetSample());
  // Called while the bracket is still open, so any update it begins joins this one and the owner
  // hears a single end.
  editor.SampleChanged();
  return true;
}

class UndoRing : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeSample(Sample, 2000);
    Editor.AttachSample(&Sample);
  }
  // Edit k sets frame 0 to k.
  void Edit(int k) {
    // Only the first value changes. MakeSample starts it at -10000, which no edit uses, so the
    // unedited state stays distinct.
    ASSERT_TRUE(AudioEdit(Editor, "edit " + std::to_string(k), [k](TWAVSample& s) {
      s.WritableValues<std::int16_t>()[0] = static_cast<std::int16_t>(k);
    }));
  }
  int FirstValue() const { return Sample.Values<std::int16_t>()[0]; }

  TTestFolder Folder{"ring"};
  TWAVSample Sample;
  TTestEditor Editor;
};

TEST_F(UndoRing, UndoTwiceUndoesThenRedoes) {
  const int before = FirstValue();
  Edit(1);
  std::string undo, back;
  Editor.GetUndoCaptions(undo, back);
  EXPECT_EQ(undo, "Undo edit 1");
  EXPECT_EQ(back, "");
  // From position 0 Undo steps back to 1; from there the same call returns to 0, which is why the
  // caption turns to "Redo".
  Editor.Undo();
  EXPECT_EQ(Editor.GetUndoPos(), 1);
  EXPECT_EQ(FirstValue(), before);
  Editor.GetUndoCaptions(undo, back);
  EXPECT_EQ(undo, "Redo edit 1");
  EXPECT_EQ(back, "");
  Editor.Undo();
  EXPECT_EQ(Editor.GetUndoPos(), 0);
  EXPECT_EQ(FirstValue(), 1);
  EXPECT_EQ(Editor.Ends.back(), MEUpdate_All);
  EXPECT_FALSE(Editor.Unbalanced);
}

TEST_F(UndoRing, StepsBackThroughTheHistoryAndJumpsForwardInOnePass) {
  for (int k = 1; k <= 3; ++k) Edit(k);
  for (int step = 1; step <= 3; ++step) Editor.UndoTo(Editor.GetUndoPos() + 1);
  EXPECT_EQ(Editor.GetUndoPos(), 3);
  const auto history = Editor.GetUndoHistory();
  ASSERT_EQ(history.size(), 4u);
  EXPECT_EQ(history[0].Caption, "Last reset");
  EXPECT_TRUE(history[0].Default);
  EXPECT_EQ(history[3].Caption, "Edit 3");
  EXPECT_EQ(history[3].Back, 0);

  // Forward from 3 to 2 redoes edit 1 alone. The walk to 0 then passes through edits 2 and 3, with
  // one progress caption for each.
  Editor.UndoTo(2);
  EXPECT_EQ(FirstValue(), 1);
  std::vector<std::string> captions;
  ProgressHook = [&captions](const void*, int, int) { captions.push_back(ProgressCaption); };
  Editor.UndoTo(0);
  // The hook refers to a local of this test, so it must be cleared before the test returns.
  ProgressHook = nullptr;
  EXPECT_EQ(captions, (std::vector<std::string>{"Restoring edit 2...", "Restoring edit 3..."}));
  EXPECT_EQ(FirstValue(), 3);
  std::string undo, back;
  Editor.GetUndoCaptions(undo, back);
  EXPECT_EQ(undo, "Undo edit 3");
}

TEST_F(UndoRing, ANewEditDropsTheStepsThatCouldBeRedone) {
  for (int k = 1; k <= 3; ++k) Edit(k);
  Editor.UndoTo(2);
  const int count = Editor.GetUndoCount();
  Edit(9);
  // The base and three edits make four items. The new edit adds one and drops the two that could
  // be redone, leaving three.
  EXPECT_EQ(Editor.GetUndoCount(), count + 1 - 2);
  EXPECT_EQ(Editor.GetUndoPos(), 0);
  Editor.Undo();
  EXPECT_EQ(FirstValue(), 1);
}

TEST_F(UndoRing, TwentyEditsOverwriteTheBaseItem) {
  for (int k = 1; k <= 20; ++k) Edit(k);
  EXPECT_EQ(Editor.GetUndoCount(), 20);
  EXPECT_EQ(Editor.GetUndoHistory().front().Caption, "Edit 1");
  // Twenty edits and the base are one item more than the ring holds. Position 19 is the furthest
  // back, and with the base gone it reaches the state after edit 1, not before it.
  Editor.UndoTo(19);
  EXPECT_EQ(FirstValue(), 1);
  // Only as many files as the ring has items are ever held.
  EXPECT_LE(UndoNumbersInUse().size(), 20u);
}

TEST_F(UndoRing, RepeatedSelectionOfOneRangeIsOneItem) {
  const TUpdateScope update(Editor, false, MEUpdate_Selection);
  Editor.SetSelection(0.1, 0.2);
  ASSERT_TRUE(Editor.SaveUndo("select", ufSelection));
  const int count = Editor.GetUndoCount();
  // The range has not changed since the last item, so the call succeeds without adding one. Moving
  // the end to 0.3 makes it a new step.
  ASSERT_TRUE(Editor.SaveUndo("select", ufSelection));
  EXPECT_EQ(Editor.GetUndoCount(), count);
  Editor.SetSelection(0.1, 0.3);
  ASSERT_TRUE(Editor.SaveUndo("select", ufSelection));
  EXPECT_EQ(Editor.GetUndoCount(), count + 1);
}

TEST_F(UndoRing, LargeAudioWithUndoDisabledStartsTheHistoryOver) {
  Edit(1);
  TWAVSample large;
  MakeSample(large, 300000);  // 1.2 MB
  Editor.AttachSample(&large);
  Editor.SetNoAudioUndo(true);
  ASSERT_TRUE(AudioEdit(Editor, "big", [](TWAVSample& s) { s.Reverse(0, s.Length() - 1); }));
  // The save still reports success, so the edit runs, but the audio before it is not kept and the
  // older steps go too.
  EXPECT_EQ(Editor.GetUndoCount(), 1);
  std::string undo, back;
  Editor.GetUndoCaptions(undo, back);
  EXPECT_EQ(undo, "") << "only the base item is left";
}

TEST_F(UndoRing, TwoFramesNeverShareAnUndoFile) {
  TWAVSample other;
  MakeSample(other, 500);
  TTestEditor second;
  second.AttachSample(&other);
  Edit(1);
  ASSERT_TRUE(AudioEdit(second, "other", [](TWAVSample& s) { s.Reverse(0, 99); }));
  Edit(2);
  // Item 0 is the newest. The other editor saved between these two edits, so its number must
  // differ from both.
  const int a = Editor.GetUndoItem(0)->UndoNumber(), b = Editor.GetUndoItem(1)->UndoNumber();
  const int c = second.GetUndoItem(0)->UndoNumber();
  EXPECT_GE(a, 0);
  EXPECT_NE(a, b);
  EXPECT_NE(a, c);
  EXPECT_NE(b, c);
  second.Undo();
  Editor.Undo();
  EXPECT_EQ(FirstValue(), 1);
}

TEST_F(UndoRing, AStepWhoseFileIsGoneLeavesSampleAndHistoryAsTheyWere) {
  Edit(1);
  Edit(2);
  const std::string file = UndoFileName(UndoPrefix, Editor.GetUndoItem(0)->UndoNumber());
  // Moved away, not deleted, so that the same walk can be tried again below. The missing file
  // belongs to the first step back, and its failure must leave position and audio alone.
  std::filesystem::rename(file, file + ".away");
  Editor.UndoTo(2);
  EXPECT_EQ(Editor.GetUndoPos(), 0);
  EXPECT_EQ(FirstValue(), 2);
  ASSERT_EQ(Editor.Errors.size(), 1u);
  EXPECT_NE(Editor.Errors[0].find("could not be read"), std::string::npos);
  EXPECT_FALSE(Editor.Unbalanced);

  std::filesystem::rename(file + ".away", file);
  Editor.UndoTo(2);
  EXPECT_EQ(Editor.GetUndoPos(), 2);
  EXPECT_NE(FirstValue(), 2);
}

TEST_F(UndoRing, WithoutAnUndoFolderTheAudioStaysInMemory) {
  SetUndoFolder("");
  Edit(1);
  EXPECT_EQ(Editor.GetUndoItem(0)->Audio.Place(), TUndoAudio::TPlace::Memory);
  Editor.Undo();
  EXPECT_NE(FirstValue(), 1);
}

TEST_F(UndoRing, RecordingStopsFirstUnlessTheItemKeepsIt) {
  std::vector<int> dispatched;
  Editor.OnDispatcher = [&dispatched](TMEnvEditorCore&, int id, int, int) {
    dispatched.push_back(id);
    return 0;
  };
  ASSERT_TRUE(Editor.SaveUndo("regions", ufSampleInfo));
  ASSERT_TRUE(Editor.SaveAudioUndo("recording", ufKeepRecording));
  // One entry for two saves: the first asks for the recording to stop, the second carries
  // ufKeepRecording and does not.
  EXPECT_EQ(dispatched, (std::vector<int>{MEDispatch_StopRecording}));
}

TEST_F(UndoRing, AWalkOutsideTheHistoryRestoresNothingButStillBrackets) {
  Edit(1);
  const int begins = Editor.Begins;
  // Two items allow positions 0 and 1 only, so 5 is out of range, while 0 is where the editor
  // already stands.
  Editor.UndoTo(5);
  Editor.UndoTo(0);
  EXPECT_EQ(Editor.GetUndoPos(), 0);
  EXPECT_EQ(FirstValue(), 1);
  EXPECT_EQ(Editor.Begins, begins + 2);
  EXPECT_EQ(Editor.Ends.back(), MEUpdate_All);
}

TEST_F(UndoRing, PropertiesAloneComeBackWithoutTheAudio) {
  Sample.Tempo = 0;
  Sample.AddRegion("a", 10, 20);
  ASSERT_TRUE(Editor.SaveUndo("add region", ufSampleInfo));
  Sample.AddRegion("b", 30, MarkerEnd);
  Sample.LoopOn = false;
  Sample.FineTune = -3;
  Editor.Undo();
  EXPECT_EQ(Sample.Regions.size(), 1u);
  EXPECT_TRUE(Sample.LoopOn);
  EXPECT_EQ(Sample.FineTune, 0);
  EXPECT_EQ(Sample.Tempo, 0) << "no tempo is made up";
  // The first undo kept the state it replaced, though no item had been saved for it, so this one
  // brings back marker "b", the loop switch and the fine tune.
  Editor.Undo();
  EXPECT_EQ(Sample.Regions.size(), 2u);
  EXPECT_FALSE(Sample.LoopOn);
  EXPECT_EQ(Sample.FineTune, -3);
}

}  // namespace
}  // namespace orv
