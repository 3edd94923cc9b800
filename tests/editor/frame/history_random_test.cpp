/*
 * Runs a long, seeded sequence of random edits and history jumps on a sample attached to an
 * editor, and checks every state against a model. The model is a list of text descriptions, where
 * index i is what the editor must show at undo position i and 0 is the newest. An edit goes
 * through a step that saves undo, changes the sample and then shifts the model, while a jump only
 * moves the position and compares. The same test runs twice, differing in the undo folder setting.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "../undo/undo_test_folder.h"
#include "test_editor.h"

namespace orv {
namespace {

using editortest::TTestEditor;
using undotest::TTestFolder;

constexpr unsigned Seed = 20261229;
constexpr int EditCount = 300;
constexpr int RingLength = 20;
constexpr int MinFrames = 300;
constexpr int MaxFrames = 6000;
constexpr TMEUpdate EditChanges = MEUpdate_Waveform | MEUpdate_Selection | MEUpdate_Region;

// The hexadecimal form is exact, so two values that differ only in their last bit give different
// text. A decimal form such as std::to_string would round to six places and hide that.
std::string Hex(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%a", value);
  return text;
}

std::string Region(const TWAVRegion& r) {
  return std::to_string(r.Start) + "," + std::to_string(r.End) + "," + r.Name + "," + r.Info + "," +
         Hex(r.Beat) + "," + std::to_string(r.TriggerNote) + "," + std::to_string(r.CueID);
}

// Everything an undo step must give back: the frames bit for bit, every property of the sample, the
// envelopes over it and the selection.
std::string Describe(const TTestEditor& editor, const TWAVSample& s) {
  std::string text = std::to_string(s.NumChans()) + "ch " + std::to_string(s.Format()) + "fmt " +
                     std::to_string(s.SampleRate()) + "Hz " + std::to_string(s.Length()) + " frames\n";
  // The raw bytes are folded in order into one number, which keeps the description short enough to
  // print when a comparison fails.
  std::uint64_t hash = 1469598103934665603ull;
  for (std::uint64_t i = 0; i < s.DataSize(); ++i)
    hash = (hash ^ std::to_integer<std::uint8_t>(s.Data()[i])) * 1099511628211ull;
  text += "frames " + std::to_string(hash) + "\n";
  text += "names " + s.FileName + "|" + s.Title + "|" + s.Comment + "\n";
  text += "loop " + Region(s.Loop) + (s.PingPong ? " pingpong" : "") + (s.LoopOn ? " on" : " off") + "\n";
  for (const TWAVRegion& r : s.Regions) text += "region " + Region(r) + "\n";
  text += "key " + Hex(s.FineTune) + " " + std::to_string(s.RootNote) + " " + std::to_string(s.LowNote) +
          "-" + std::to_string(s.HighNote) + " " + std::to_string(s.LowVelocity) + "-" +
          std::to_string(s.HighVelocity) + "\n";
  text +=
      "tempo " + Hex(s.Tempo) + (s.TempoByLength ? " bylength" : "") + (s.TempoSync ? " sync" : "") + "\n";
  text += "load " + std::to_string(s.MapBigFile) + std::to_string(s.ReadRegions) +
          std::to_string(s.ReadSlices) + "\n";
  for (const auto& map : editor.VolMaps) {
    text += "map";
    for (const TMEnvPoint& p : map->Points)
      text += " " + Hex(p.Delta) + "/" + Hex(p.Value) + "/" + Hex(p.Tension) + "/" + std::to_string(p.Curve);
    text += "\n";
  }
  text += "selection " + Hex(editor.SelStart) + " " + Hex(editor.SelEnd) + "\n";
  return text;
}

class RandomHistory : public ::testing::TestWithParam<bool> {
 protected:
  // Gives 0 to count - 1, so count must be above zero. The plain modulo on the generator's output,
  // rather than a library distribution, makes a draw the same with any standard library.
  int Pick(int count) { return static_cast<int>(Random() % static_cast<unsigned>(count)); }
  double Unit() { return static_cast<double>(Random() % 1000001) / 1000000.0; }
  // A range of frames inside the sample.
  void PickRange(int& first, int& last) {
    // Both ends are inclusive and the sample must not be empty. With 2000 frames and first at
    // 1990, the second draw is 0 to 9, so last is at most 1999.
    first = Pick(Sample.Length());
    last = first + Pick(Sample.Length() - first);
  }

  void AudioEdit(const std::string& name, const std::function<void(TWAVSample&)>& change) {
    // Envelopes that are not at their defaults are rendered first, as a step of their own.
    if (Editor.GetVolMapsState(0xF) == 0) {
      Step([this] { ASSERT_TRUE(Editor.MixdownVolMaps()); });
      ++Mixdowns;
    }
    // Undo is saved before the change, while the old state still exists. The update scope ends
    // with the lambda, so it is closed before Step looks at the editor.
    Step([&] {
      ASSERT_TRUE(Editor.SaveAudioUndo(name, 0));
      const TUpdateScope update(Editor, true, EditChanges);
      change(Sample);
      Editor.SampleChanged();
    });
  }

  // Saves with the sample info flag only, yet Step still records the full description, so later
  // jumps also show whether the frames and envelopes stayed as they were.
  void PropertyEdit(const std::function<void(TWAVSample&)>& change) {
    Step([&] {
      ASSERT_TRUE(Editor.SaveUndo("properties", ufSampleInfo));
      const TUpdateScope update(Editor, false, MEUpdate_Region);
      change(Sample);
      Editor.SampleChanged();
    });
  }

  // One edit that stores one undo item; the history now starts with the state it left.
  void Step(const std::function<void()>& edit) {
    // Must be read before the edit, which is expected to bring the position back to 0.
    const int position = Editor.GetUndoPos();
    edit();
    ASSERT_EQ(Editor.GetUndoPos(), 0);
    std::vector<std::string> next{Describe(Editor, Sample)};
    // States newer than the position are dropped, as a new edit ends the redo path. With 10 states
    // and position 3, entries 3 to 9 stay behind the new one, making 8. The current state counts
    // towards RingLength, so a full history holds 19 older ones.
    for (int p = position; p < static_cast<int>(History.size()) && next.size() < RingLength; ++p)
      next.push_back(History[static_cast<std::size_t>(p)]);
    History = std::move(next);
    ASSERT_EQ(Editor.GetUndoCount(), static_cast<int>(History.size()));
  }

  // Some draws return without an edit, so a run makes at most EditCount picks but not as many
  // edits. Values are drawn before the lambdas and captured by copy.
  void RandomEdit() {
    int first = 0, last = 0;
    switch (Pick(10)) {
      case 0: {
        PickRange(first, last);
        const float gain = std::array{0.5f, 1.5f, -1.0f}[static_cast<std::size_t>(Pick(3))];
        AudioEdit("amplify", [=](TWAVSample& s) { s.Amplify(first, last, gain); });
        break;
      }
      case 1: {
        // Only the length before the insert is limited: 6000 frames may still grow to 6200.
        if (Sample.Length() > MaxFrames) return;
        // The extra 1 lets the insert position equal the length, which is the very end.
        const int at = Pick(Sample.Length() + 1), count = 1 + Pick(200);
        AudioEdit("insert silence", [=](TWAVSample& s) { s.InsertFrames(at, count, true); });
        break;
      }
      case 2: {
        PickRange(first, last);
        // Keeps the sample long enough for later draws, which need a length above zero. Deleting
        // 200 to 1899 out of 2000 removes 1700 frames and leaves exactly 300, which is allowed.
        if (Sample.Length() - (last - first + 1) < MinFrames) return;
        AudioEdit("delete", [=](TWAVSample& s) { s.DeleteRange(first, last, false); });
        break;
      }
      case 3:
        PickRange(first, last);
        AudioEdit("reverse", [=](TWAVSample& s) { s.Reverse(first, last); });
        break;
      case 4: {
        const auto chans = static_cast<std::uint8_t>(1 + Pick(2));
        // The format always flips, so the conversion has work to do even when the channel count
        // drawn is the current one.
        const TSampleFormat format = Sample.Format() == sfInt16 ? sfFloat32 : sfInt16;
        AudioEdit("convert", [=](TWAVSample& s) { s.ConvertFormat(chans, format, false, false); });
        break;
      }
      case 5: {
        const int rate = std::array{22050, 44100, 48000}[static_cast<std::size_t>(Pick(3))];
        AudioEdit("relabel rate", [=](TWAVSample& s) { s.SetSampleRate(rate, 0); });
        break;
      }
      case 6: {
        const int what = Pick(8);
        const int a = Pick(Sample.Length()), b = Pick(Sample.Length());
        const double value = Unit();
        PropertyEdit([=](TWAVSample& s) {
          switch (what) {
            case 0:
              s.Tempo = std::array{0.0, 120.0, 87.5, 961.0}[static_cast<std::size_t>(a % 4)];
              break;
            case 1:
              s.TempoByLength = !s.TempoByLength;
              break;
            case 2:
              s.TempoSync = !s.TempoSync;
              break;
            case 3:
              s.LoopOn = !s.LoopOn;
              break;
            case 4:
              s.SetLoop(std::min(a, b), std::max(a, b));
              break;
            case 5:
              s.FineTune = -50 + 100 * value;
              break;
            case 6:
              // With a = 10 and b = 6 the region is named "r10", starts at 6 and has MarkerEnd as
              // its end. An odd b gives an empty name.
              s.AddRegion(b % 2 ? "" : "r" + std::to_string(a), std::min(a, b),
                          b % 3 ? std::max(a, b) : MarkerEnd);
              break;
            default:
              // The check also guards the modulo against a zero count. The title changes either
              // way.
              if (!s.Regions.empty()) s.DeleteRegion(a % static_cast<int>(s.Regions.size()));
              s.Title = "t" + std::to_string(b);
          }
        });
        break;
      }
      case 7: {
        const double t0 = Unit() * Editor.GetTimeLength(), t1 = Unit() * Editor.GetTimeLength();
        // The two times may come in either order, so they are sorted before the comparison. An
        // empty range or the present selection makes no step.
        if (t0 == t1 || (std::min(t0, t1) == Editor.SelStart && std::max(t0, t1) == Editor.SelEnd)) return;
        Step([&] {
          ASSERT_TRUE(Editor.SaveUndo("select", ufSelection));
          const TUpdateScope update(Editor, false, MEUpdate_Selection);
          Editor.SetSelection(t0, t1);
        });
        break;
      }
      // Takes two of the ten draws, so that audio edits often find an envelope to render first.
      case 8:
      case 9: {
        const int map = Pick(VolMapCount);
        Editor.SelectVolMap(map);
        const double t = (0.05 + 0.9 * Unit()) * Editor.GetTimeLength();
        // Never the default value, so the map always leaves its default.
        const auto value = static_cast<float>(Pick(2) ? 0.1 + 0.3 * Unit() : 0.6 + 0.3 * Unit());
        Step([&] {
          ASSERT_TRUE(Editor.SaveStateUndo("add point", 0));
          const TUpdateScope update(Editor, true, MEUpdate_Points);
          Editor.GetVolMap(map)->InsertPoint(t, value);
          Editor.GetVolMap(map)->Changed();
        });
        break;
      }
    }
  }

  // May go back, forward or stay put. The model is left alone here; entries newer than the
  // position go only when the next Step runs.
  void Jump() {
    const int position = Pick(Editor.GetUndoCount());
    Editor.UndoTo(position);
    ++Jumps;
    ASSERT_EQ(Editor.GetUndoPos(), position);
    ASSERT_EQ(Describe(Editor, Sample), History[static_cast<std::size_t>(position)])
        << "at position " << position;
  }

  // Members are destroyed in reverse order, so the editor goes before the sample it points to, and
  // the folder outlives both.
  TTestFolder Folder{"history"};
  std::mt19937 Random{Seed};
  TWAVSample Sample;
  TTestEditor Editor;
  std::vector<std::string> History;
  int Mixdowns = 0;
  int Jumps = 0;
};

TEST_P(RandomHistory, EveryStepComesBackBitForBitWithEveryProperty) {
  if (!GetParam()) SetUndoFolder("");
  Sample.SetFormat(2, sfInt16);
  ASSERT_TRUE(Sample.SetLength(2000, false));
  Sample.SetSampleRate(44100, 0);
  // The subtraction is unsigned and wraps for remainders under 30000; the cast to 16 bits turns
  // that into the range -30000 to 29999.
  for (std::int16_t& value : Sample.WritableValues<std::int16_t>())
    value = static_cast<std::int16_t>(Random() % 60000 - 30000);
  Sample.AddRegion("first", 100, 400);
  Sample.Tempo = 0;
  Editor.AttachSample(&Sample);
  // The starting state has to be in the model, or the count check in the first Step would be one
  // short.
  History = {Describe(Editor, Sample)};

  for (int edit = 0; edit < EditCount; ++edit) {
    RandomEdit();
    // A failed ASSERT leaves only the helper or lambda it stands in, so the loop has to stop
    // itself here.
    if (HasFatalFailure()) return;
    if (Pick(4) == 0) Jump();
    if (HasFatalFailure()) return;
  }
  // And the whole way back and forth.
  for (const int position : {Editor.GetUndoCount() - 1, 0}) {
    // Goes to the oldest state still held, then to the newest in a single move.
    Editor.UndoTo(position);
    ASSERT_EQ(Describe(Editor, Sample), History[static_cast<std::size_t>(position)]);
  }
  EXPECT_FALSE(Editor.Unbalanced);
  EXPECT_TRUE(Editor.Errors.empty());
  // The run went through the envelopes' mixdown and far through the history.
  EXPECT_GE(Mixdowns, 10);
  // One edit in four is followed by a jump, about 75 in 300, so this bound leaves room for chance.
  EXPECT_GE(Jumps, 50);
}

INSTANTIATE_TEST_SUITE_P(Stores, RandomHistory, ::testing::Values(true, false),
                         [](const auto& test) { return test.param ? "InFiles" : "InMemory"; });

}  // namespace
}  // namespace orv
