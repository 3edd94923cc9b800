/*
 * Presses the editor's Tools and Select menu items on generated samples and checks the audio,
 * positions, selection, undo captions and redraws that follow. A typical test attaches a sample,
 * fills it with a computed wave, sets a selection in frames, presses an item and then reads the
 * sample back, often with an undo in between. One sweep runs the whole Tools menu over several
 * kinds of sample and compares snapshots taken before the command and after its undo. The
 * fixture's update handlers share a depth counter and a list of closed outermost updates, so begin
 * and end calls must balance.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

#include "../undo/undo_test_folder.h"
#include "beat_signals.h"
#include "command_fixture.h"
#include "platform/forms/keys.h"

namespace orv::commandtest {
namespace {

// What an undo step must bring back: the audio with its format, the positions and the selection.
struct TShot {
  int Chans = 0;
  int Format = 0;
  int Length = 0;
  std::vector<std::byte> Bytes;
  // Start and end only: a region's name is not part of the snapshot, so a test that cares for
  // names must check them itself.
  std::vector<std::array<int, 2>> Regions;
  std::array<int, 2> Loop{};
  double SelStart = 0, SelEnd = 0;
  // Compares member by member. The audio is compared as raw bytes, so even 0.0f against -0.0f
  // counts as a difference.
  bool operator==(const TShot&) const = default;
};

// Copies everything out, so the snapshot stays as it was while commands change the sample. A
// sample without data gives an empty Bytes.
TShot Shot(const TWAVSample& s, const TCommandFrame& e) {
  TShot shot{s.NumChans(), s.Format(), s.Length(), {}, {}, {s.Loop.Start, s.Loop.End}, e.SelStart, e.SelEnd};
  if (s.Data()) shot.Bytes.assign(s.Data(), s.Data() + s.DataSize());
  for (const TWAVRegion& r : s.Regions) shot.Regions.push_back({r.Start, r.End});
  return shot;
}

// The ASSERT macros return from this function only; the calling test goes on with its next step.
// The trace adds what to each failure reported from here.
void ExpectValid(const TWAVSample& s, const TCommandFrame& e, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_TRUE(s.NumChans() == 1 || s.NumChans() == 2);
  ASSERT_TRUE(s.Format() == sfInt16 || s.Format() == sfFloat32);
  ASSERT_GE(s.Length(), 0);
  // Holds both ways: an empty sample must have a null data pointer, and one with frames must not.
  EXPECT_EQ(s.Length() > 0, s.Data() != nullptr);
  if (s.Format() == sfFloat32) {
    for (const float x : s.Values<float>()) ASSERT_TRUE(std::isfinite(x));
  }
  for (std::size_t i = 0; i < s.Regions.size(); ++i) {
    const TWAVRegion& r = s.Regions[i];
    EXPECT_TRUE(r.Start >= 0 && r.Start < s.Length()) << "region " << i << " at " << r.Start;
    // End is the region's last frame, not the one after it, so it must lie below Length and may
    // equal Start for a region of one frame. Markers are exempt because their End is no frame
    // number.
    EXPECT_TRUE(r.IsMarker() || (r.End >= r.Start && r.End < s.Length())) << "region " << i;
    // Regions must be ordered by start; two with the same start are accepted.
    if (i > 0) {
      EXPECT_LE(s.Regions[i - 1].Start, r.Start);
    }
  }
  // A negative start stands for no loop, and then the end is not looked at.
  if (s.Loop.Start >= 0) {
    EXPECT_LT(s.Loop.End, s.Length());
  }
  // The time base follows the length.
  if (s.Length() > 0) {
    EXPECT_NEAR(e.GetTimeLength(), e.FrameToTime(s.Length()), 1e-9 * e.GetTimeLength());
  }
  // No selection is -1 at both ends. Otherwise the range must not be empty, and its end may pass
  // the time length only by a relative rounding error of 1e-9.
  if (e.SelEnd == -1) {
    EXPECT_EQ(e.SelStart, -1);
  } else {
    EXPECT_LT(e.SelStart, e.SelEnd);
    EXPECT_GE(e.SelStart, 0);
    EXPECT_LE(e.SelEnd, e.GetTimeLength() * (1 + 1e-9));
  }
}

// Writes wave(frame, channel) over the whole sample in its own format. The wave is a plain
// function pointer, so a lambda passed here cannot capture anything.
void Fill(TWAVSample& s, double (*wave)(int frame, int channel)) {
  for (int f = 0; f < s.Length(); ++f) {
    for (int c = 0; c < s.NumChans(); ++c) {
      // The channels are interleaved: in stereo, frame 500 of the right channel is value 2 * 500 +
      // 1 = 1001.
      const std::size_t i = static_cast<std::size_t>(f) * s.NumChans() + c;
      if (s.Format() == sfFloat32) {
        s.WritableValues<float>()[i] = static_cast<float>(wave(f, c));
      } else {
        // Scales by 32767 and rounds halves away from zero: 0.5 gives 16383.5 and is stored as
        // 16384, which read back over 32768 is exactly 0.5. Several expected values below rest on
        // this.
        s.WritableValues<std::int16_t>()[i] = static_cast<std::int16_t>(std::lround(wave(f, c) * 32767));
      }
    }
  }
  // The loop writes straight into the sample's storage, so the sample is told once, after the last
  // value.
  s.Changed();
}

// At 44100 frames a second one period is 100 frames, so the left channel peaks at 0.25 on frame
// 25. The channel number shifts the phase by one radian, which keeps the two channels different.
double Tone(int f, int c) { return 0.25 * std::sin(2 * std::numbers::pi * 441 * f / 44100.0 + c); }

class ProcessCommands : public CommandTest {
 protected:
  // Storing an audio undo step renders the envelopes, whose reset holds a bracket of its own inside
  // the render's: the owner's lock is re-entrant, so here brackets may nest but must balance.
  void SetUp() override {
    // Comes first, so that the handlers assigned below replace whatever the base set up.
    CommandTest::SetUp();
    Editor.OnBeginUpdate = [this](TMEnvEditorCore&, bool) { ++Depth; };
    Editor.OnEndUpdate = [this](TMEnvEditorCore&, TMEUpdate ID) {
      --Depth;
      EXPECT_GE(Depth, 0) << "an update closed twice";
      // Only the outermost end is recorded: begin, begin, end, end takes Depth through 1, 2, 1, 0
      // and adds one entry to Ends.
      if (Depth == 0) Ends.push_back(ID);
    };
  }
  // As a shortcut reaches the item: the states are refreshed and the handler runs, enabled or not, so
  // that each command must check its own preconditions.
  void Press(TMenuItem& Item) {
    Editor.WAVOptionsMenuPopup();
    Item.Click();
  }
  TMenuItem& Tool(std::string_view Caption) {
    TMenuItem* item = Find(*Editor.ToolsMenu, Caption);
    EXPECT_NE(item, nullptr) << Caption;
    // After a missing caption has been reported, the first item is handed back, so callers have a
    // valid reference and the test can run on.
    return item ? *item : Editor.ToolsMenu->Items(0);
  }
  // The Select menu's item when it is built, else an item of that tag as its stand-in.
  void Select(std::string_view Caption, int Tag, void (TMEnvEditor::*Click)(TMenuItem&)) {
    // When the menu has the item, Tag and Click are not used; the item brings its own.
    if (TMenuItem* item = Find(*Editor.SelectMenu, Caption)) return Press(*item);
    TMenuItem standIn;
    standIn.SetTag(Tag);
    (Editor.*Click)(standIn);
  }
  double FrameTime(int Frame) const { return Editor.FrameToTime(Frame); }
  // End is exclusive, unlike a region's End: SelectFrames(1000, 3000) covers frames 1000 to 2999.
  void SelectFrames(int First, int End) { Editor.SetSelection(FrameTime(First), FrameTime(End)); }
  std::string UndoCaption() const {
    std::string undo, back;
    Editor.GetUndoCaptions(undo, back);
    return undo;
  }

  // As a fixture member it is built before SetUp runs and destroyed after TearDown.
  undotest::TTestFolder Folder{"processes"};
};

// Every item of the Tools menu on every kind of sample, with and without a selection.
TEST_F(ProcessCommands, EveryToolsItemKeepsTheSampleValidAndUndoesExactly) {
  struct TKind {
    const char* Name;
    int Frames;
    std::uint8_t Chans;
    TSampleFormat Format;
  };
  // Zero frames and one frame are the edge cases; the two longer kinds cover both formats and both
  // channel counts.
  static constexpr TKind Kinds[] = {
      {"empty", 0, 2, sfInt16},
      {"one frame", 1, 2, sfInt16},
      {"16-bit mono", 4410, 1, sfInt16},
      {"float stereo", 22050, 2, sfFloat32},
  };
  std::vector<TMenuItem*> items;
  for (int i = 0; i < Editor.ToolsMenu->Count(); ++i) {
    TMenuItem& item = Editor.ToolsMenu->Items(i);
    // Captions that start with a dash are separators or group headings and cannot be run as
    // commands.
    if (!item.Caption().starts_with("-")) items.push_back(&item);
  }
  // Pins the number of commands, so an item added to or dropped from the menu fails here until the
  // count is updated.
  ASSERT_EQ(items.size(), 34u);
  for (const TKind& kind : Kinds) {
    for (const bool selected : {false, true}) {
      for (TMenuItem* item : items) {
        const std::string what =
            std::string(kind.Name) + (selected ? ", selected, " : ", ") + item->Caption();
        AttachSample(kind.Frames, 44100, kind.Chans, kind.Format);
        // The positions below reach frame 2999, so only the kinds of 4410 and 22050 frames get
        // them.
        if (kind.Frames > 100) {
          Sample.AddRegion("a", 100, 999);
          Sample.AddRegion({}, 1000, MarkerEnd);
          Sample.SetLoop(200, 2999);
        }
        // Comes after the regions and the loop are placed, so that an undo leads back to the
        // finished set-up and not to a part of it.
        Editor.ResetUndo();
        // With 4410 frames this selects 1102 to 2205. One frame gives 0 to 1, the whole sample;
        // the empty sample is asked for the same range, which lies past its end.
        if (selected) SelectFrames(kind.Frames / 4, std::max(kind.Frames / 2, 1));
        const TShot before = Shot(Sample, Editor);
        // Read after the selection is made, so that only steps added by the item itself count.
        const int undoCount = Editor.GetUndoCount();
        Press(*item);
        EXPECT_EQ(Depth, 0) << what;
        ExpectValid(Sample, Editor, what);
        // An item may decline to act, but then nothing may differ; if it did store a step, one
        // undo must restore the snapshot exactly.
        if (Editor.GetUndoCount() > undoCount) {
          Editor.Undo();
          EXPECT_TRUE(Shot(Sample, Editor) == before) << what << ": undo is not exact";
        } else {
          EXPECT_TRUE(Shot(Sample, Editor) == before) << what << ": changed without an undo step";
        }
        Editor.AttachSample(nullptr);
      }
    }
  }
}

// With the envelopes over the audio untouched the undo step renders nothing: the owner hears of one
// update, the process's own.
TEST_F(ProcessCommands, AProcessWithUntouchedEnvelopesIsOneUpdate) {
  AttachSample(44100);
  Fill(Sample, Tone);
  Press(Tool("Normalize"));
  // Nested brackets would still count as one here; what this catches is a second outermost update.
  EXPECT_EQ(Ends.size(), 1u);
  EXPECT_EQ(UndoCaption(), "Undo normalize");
}

TEST_F(ProcessCommands, NormalizeBringsThePeakOfTheRangeToFullScale) {
  AttachSample(44100, 44100, 2, sfFloat32);
  Fill(Sample, Tone);
  Press(Tool("Normalize"));
  EXPECT_EQ(UndoCaption(), "Undo normalize");
  EXPECT_FLOAT_EQ(Sample.GetPeak(0, 44099), 1.0f);
  // The last third is checked too, so a gain that stops partway through the sample would fail.
  EXPECT_NEAR(Sample.GetPeak(30000, 44099), 1.0f, 1e-3f);
  EXPECT_EQ(Ends.back(), MEUpdate_All);

  Editor.Undo();
  SelectFrames(1000, 3000);
  Press(Tool("Normalize"));
  // The selection ends before frame 3000, so the peak is read up to 2999; from 3000 on the tone
  // must still have its old 0.25.
  EXPECT_FLOAT_EQ(Sample.GetPeak(1000, 2999), 1.0f);
  EXPECT_NEAR(Sample.GetPeak(3000, 44099), 0.25f, 1e-6f);
  EXPECT_EQ(Editor.SelStart, FrameTime(1000));

  // A silent range has a peak of zero and so no gain that could bring it to full scale; it must
  // stay silent.
  Sample.Silence(0, 44099);
  Press(Tool("Normalize"));
  EXPECT_EQ(Sample.GetPeak(0, 44099), 0.0f);
}

TEST_F(ProcessCommands, FadesFollowTheirGainCurveToTheEndGain) {
  for (const bool in : {true, false}) {
    AttachSample(44100, 44100, 1, sfInt16);
    Fill(Sample, [](int, int) { return 0.5; });
    Press(Tool(in ? "Fade in" : "Fade out"));
    ASSERT_EQ(Sample.Format(), sfFloat32);
    const std::span<const float> v = Sample.Values<float>();
    std::vector<double> gain(v.size());
    const double level = 16384.0 / 32768.0;  // 0.5 as 16 bits hold it
    // Turns both fades into the same rising curve. For a fade out, a value of 0.125 is a quarter
    // of the level, so it counts as 1 - 0.25 = 0.75.
    for (std::size_t k = 0; k < v.size(); ++k) gain[k] = in ? v[k] / level : 1 - v[k] / level;
    // The rising gain: from 0 to 1, never falling, bent above the straight line towards the end.
    EXPECT_NEAR(gain.front(), 0.0, 1e-3);
    EXPECT_NEAR(gain.back(), 1.0, 1e-6);
    for (std::size_t k = 1; k < gain.size(); ++k) ASSERT_GE(gain[k], gain[k - 1] - 1e-6) << k;
    for (const std::size_t k : {4410u, 11025u, 22050u, 33075u}) {
      // The straight line from 0 to 1 is the lower bound. At k = 22050 it is about 0.5, so the
      // check for more than 0.6 after the loop proves a real bend.
      const double line = (k + 1.0) / 44099.0;
      EXPECT_GE(gain[k], line - 1e-6) << k;
      EXPECT_LE(gain[k], 1.0) << k;
    }
    EXPECT_GT(gain[22050], 0.6) << "the curve is bent";
  }
}

TEST_F(ProcessCommands, CenterRemovesTheOffset) {
  AttachSample(44100, 44100, 2, sfInt16);
  // The sums stay within about 0.55, so nothing clips. The tone runs through 441 whole periods and
  // averages to zero, which leaves the offset as the only mean to remove.
  Fill(Sample, [](int f, int c) { return (c ? -0.2 : 0.3) + Tone(f, c); });
  Press(Tool("Center"));
  ASSERT_EQ(Sample.Format(), sfFloat32);
  const std::span<const float> v = Sample.Values<float>();
  for (int c = 0; c < 2; ++c) {
    double sum = 0;
    // Starting at c and stepping by two walks through one channel of the interleaved stereo data.
    for (std::size_t i = c; i < v.size(); i += 2) sum += v[i];
    EXPECT_NEAR(sum / 44100, 0.0, 1e-6) << c;
  }
  EXPECT_NEAR(Sample.GetPeak(0, 44099), 0.25f, 1e-3f);
}

// Half a second of tone, then half a second of hiss under the noise threshold.
double ToneThenHiss(int f, int) {
  // The hiss alternates between 0.002 and -0.002, a tenth of the 0.02 threshold that the gating
  // test sets, while the tone peaks at 0.5.
  return f < 22050 ? 0.5 * std::sin(2 * std::numbers::pi * 441 * f / 44100.0) : (f % 2 ? 0.002 : -0.002);
}

TEST_F(ProcessCommands, GatingSilencesTheTailAndTrimmingShortensTheSelectionWithIt) {
  AttachSample(44100, 44100, 1, sfFloat32);
  Fill(Sample, ToneThenHiss);
  Editor.SetNoiseThreshold(0.02f);
  Press(Tool("Gate noise"));
  EXPECT_EQ(Sample.Length(), 44100);
  EXPECT_EQ(Sample.GetPeak(23000, 44099), 0.0f) << "the gated tail";
  EXPECT_NEAR(Sample.GetPeak(0, 22049), 0.5f, 1e-3f);
  EXPECT_EQ(Editor.SelEnd, -1);

  Editor.Undo();
  // Frame 11025 falls 110.25 periods into the tone, on a crest, so there is no noise to trim at
  // the start of the selection. Only the hiss after frame 22050 goes, which is why the new length
  // must lie between 22000 and 23500.
  SelectFrames(11025, 44100);
  Press(Tool("Trim side noise"));
  EXPECT_EQ(UndoCaption(), "Undo trim side noise");
  EXPECT_LT(Sample.Length(), 23500);
  EXPECT_GT(Sample.Length(), 22000);
  EXPECT_EQ(Editor.SelStart, FrameTime(11025));
  EXPECT_DOUBLE_EQ(Editor.SelEnd, FrameTime(Sample.Length()));
  EXPECT_DOUBLE_EQ(Editor.GetTimeLength(), FrameTime(Sample.Length()));
}

TEST_F(ProcessCommands, OneChannelToMonoFollowsWithTheTimeBaseAndThePositions) {
  AttachSample(44100, 44100, 2, sfInt16);
  // The left channel is a ramp that repeats every 100 frames, the right a constant -0.25, so the
  // values show which channel was kept and from which frame.
  Fill(Sample, [](int f, int c) { return c ? -0.25 : (f % 100) / 400.0; });
  Sample.AddRegion({}, 15000, MarkerEnd);
  SelectFrames(10000, 20000);
  Press(Tool("Convert left channel to mono"));
  ASSERT_EQ(Sample.NumChans(), 1);
  ASSERT_EQ(Sample.Length(), 10000);
  EXPECT_DOUBLE_EQ(Editor.GetTimeLength(), FrameTime(10000)) << "the view follows the new length";
  EXPECT_EQ(Editor.SelEnd, -1);
  // The kept audio starts at old frame 10000, where the ramp is at 0, so the second value is the
  // ramp's step 1: 1 / 400 * 32767 rounds to 82.
  EXPECT_EQ(Sample.Values<std::int16_t>()[1], std::lround(1 / 400.0 * 32767));
  ASSERT_EQ(Sample.Regions.size(), 1u);
  EXPECT_EQ(Sample.Regions[0].Start, 5000) << "the marker stays on its audio";

  Editor.Undo();
  EXPECT_EQ(Sample.Length(), 44100);
  EXPECT_EQ(Sample.Regions[0].Start, 15000);
  // Without a selection the conversion keeps the full length, unlike the cut to 10000 frames
  // above.
  Editor.SetSelection(-1, -1);
  Press(Tool("Convert right channel to mono"));
  EXPECT_EQ(Sample.Length(), 44100);
  EXPECT_EQ(Sample.GetPeak(0, 44099), 8192.0f / 32768.0f);
}

TEST_F(ProcessCommands, MonoSignalBecomesMonoOnlyWhenBothChannelsAreEqual) {
  AttachSample(1000, 44100, 2, sfFloat32);
  Fill(Sample, [](int f, int) { return f / 2000.0; });
  // Zeroes the right value of frame 500, where the left holds 0.25. This one unequal frame must
  // keep the sample stereo, though the command still stores its undo step.
  Sample.WritableValues<float>()[2 * 500 + 1] = 0.0f;
  Press(Tool("Convert mono signal to mono format"));
  EXPECT_EQ(Sample.NumChans(), 2);
  EXPECT_EQ(UndoCaption(), "Undo convert mono signal to mono format");

  Fill(Sample, [](int f, int) { return f / 2000.0; });
  Press(Tool("Convert mono signal to mono format"));
  EXPECT_EQ(Sample.NumChans(), 1);
  EXPECT_EQ(Sample.Length(), 1000);
  EXPECT_EQ(Sample.Values<float>()[999], 999 / 2000.0f);
}

TEST_F(ProcessCommands, NormalizeRegionsLevelsThemAgainstTheLoudest) {
  AttachSample(4000, 1000, 1, sfInt16);
  Fill(Sample, [](int f, int) { return (f < 2000 ? 0.5 : 0.125) * (f % 2 ? 1 : -1); });
  Sample.AddRegion({}, 0, 1999);
  // The marker has no end of its own, so the quiet part it stands for runs to the end of the
  // sample. Its 0.125 has to be raised fourfold to match the 0.5 of the first region.
  Sample.AddRegion({}, 2000, MarkerEnd);
  Press(Tool("Normalize regions"));
  EXPECT_EQ(UndoCaption(), "Undo normalize regions");
  ASSERT_EQ(Sample.Format(), sfFloat32);
  EXPECT_NEAR(Sample.GetPeak(2000, 3989), 0.5f, 1e-4f);
  EXPECT_NEAR(Sample.GetPeak(0, 1989), 0.5f, 1e-4f);
}

TEST_F(ProcessCommands, AcquiredNoiseThresholdIsAboveTheSelectionsPeakAndShown) {
  AttachSample(44100, 44100, 1, sfFloat32);
  Fill(Sample, ToneThenHiss);
  SelectFrames(30000, 40000);
  const int undoCount = Editor.GetUndoCount();
  Press(Tool("Acquire noise threshold"));
  // The selection holds only hiss with a peak of 0.002, and the threshold is set a tenth above it:
  // 0.0022.
  EXPECT_FLOAT_EQ(Editor.GetNoiseThreshold(), 0.0022f);
  EXPECT_TRUE(Editor.GetViewNoise());
  EXPECT_TRUE(Editor.ViewNoiseBtn.Down());
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);

  Sample.Silence(0, 44099);
  Press(Tool("Acquire noise threshold"));
  // Silence gives a tiny positive threshold instead of zero.
  EXPECT_EQ(Editor.GetNoiseThreshold(), std::ldexp(1.0f, -24));

  Editor.ViewNoiseBtn.SetDownEx(false, true);
  EXPECT_FALSE(Editor.GetViewNoise());
}

// The owner sets the threshold while its meter is dragged: the band over the waveform repaints with it
// while it shows, and the view is left alone while it does not.
TEST_F(ProcessCommands, AThresholdSetByTheOwnerRepaintsTheViewOnlyWhileTheBandShows) {
  AttachSample(44100);
  const auto pendingView = [this] {
    RECT r{};
    // With FALSE the query erases nothing. It returns zero when no area waits for painting, which
    // is reported as an empty rectangle.
    if (!GetUpdateRect(Editor.Handle(), &r, FALSE)) return TRect{};
    return TRect{r.left, r.top, r.right, r.bottom};
  };
  for (const bool shown : {false, true}) {
    Editor.SetViewNoise(shown);
    // Paints at once whatever SetViewNoise left pending, so an area found afterwards comes from
    // the threshold alone.
    UpdateWindow(Editor.Handle());
    ASSERT_EQ(pendingView(), TRect{});
    // The two rounds use different values, so the second call is a real change and not a repeat of
    // the first.
    Editor.SetNoiseThreshold(shown ? 0.25f : 0.125f);
    const TRect pending = pendingView();
    if (!shown) {
      EXPECT_EQ(pending, TRect{});
      continue;
    }
    // The pending area may be larger than the waveform view but must cover it on all four sides.
    EXPECT_LE(pending.Left, Editor.EnvVisual.Left());
    EXPECT_GE(pending.Right, Editor.EnvVisual.Left() + Editor.EnvVisual.Width());
    EXPECT_LE(pending.Top, Editor.EnvVisual.Top());
    EXPECT_GE(pending.Bottom, Editor.EnvVisual.Top() + Editor.EnvVisual.Height());
  }
}

TEST_F(ProcessCommands, SelectingBeforeAndAfterTheSelection) {
  AttachSample(44100);
  SelectFrames(1000, 2000);
  Select("Select after current selection", 1, &TMEnvEditor::SelLeftMenuClick);
  EXPECT_EQ(Editor.SelStart, FrameTime(2000));
  EXPECT_DOUBLE_EQ(Editor.SelEnd, Editor.GetTimeLength());
  EXPECT_EQ(UndoCaption(), "Undo select");
  Select("Select before current selection", 0, &TMEnvEditor::SelLeftMenuClick);
  EXPECT_EQ(Editor.SelStart, 0);
  EXPECT_EQ(Editor.SelEnd, FrameTime(2000));
  Editor.Undo();
  EXPECT_EQ(Editor.SelStart, FrameTime(2000));

  // Nothing lies before a selection that starts at 0, so the result would run from 0 to 0.
  SelectFrames(0, 500);
  Select("Select before current selection", 0, &TMEnvEditor::SelLeftMenuClick);
  EXPECT_EQ(Editor.SelEnd, -1) << "a selection of no length is none";
}

TEST_F(ProcessCommands, SelectingTheNeighbouringRegionWraps) {
  AttachSample(44100);
  Sample.AddRegion({}, 1000, 1999);
  Sample.AddRegion({}, 5000, MarkerEnd);
  Sample.AddRegion({}, 9000, 9999);
  const int undoCount = Editor.GetUndoCount();
  // The sign of the tag gives the direction: 1 for the next region, -1 for the previous one.
  const auto selectNext = [&](int Tag) {
    Select(Tag < 0 ? "Select previous region" : "Select next region", Tag,
           &TMEnvEditor::SelPrevRegionMenuClick);
  };
  selectNext(1);
  EXPECT_EQ(Editor.SelStart, FrameTime(1000)) << "no selection: the first region";
  EXPECT_EQ(Editor.SelEnd, FrameTime(2000));
  selectNext(1);
  EXPECT_EQ(Editor.SelStart, FrameTime(5000));
  EXPECT_EQ(Editor.SelEnd, FrameTime(9000)) << "a marker reaches to the next start";
  // Two steps: the first selects the region at 9000, the second wraps round to the one at 1000.
  selectNext(1);
  selectNext(1);
  EXPECT_EQ(Editor.SelStart, FrameTime(1000)) << "after the last, the first";
  selectNext(-1);
  EXPECT_EQ(Editor.SelStart, FrameTime(9000)) << "before the first, the last";
  SelectFrames(3, 4);
  selectNext(-1);
  EXPECT_EQ(Editor.SelStart, FrameTime(1000)) << "a selection that is no region: the first";
  // Stepping between regions stores no undo step, unlike selecting before or after the selection.
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
}

TEST_F(ProcessCommands, AutoSlicingReplacesTheRegionsByMarkersAndCountsThem) {
  const std::vector<float> drums = test::DrumFrames(test::RockBar, 120, 2, 44100, 2);
  // The drum data is interleaved stereo, so it has half as many frames as values. The sample must
  // be float with two channels for the plain memory copy below to fit.
  AttachSample(static_cast<int>(drums.size() / 2), 44100, 2, sfFloat32);
  std::memcpy(Sample.WritableData(), drums.data(), drums.size() * sizeof(float));
  Sample.Changed();
  Sample.AddRegion("old", 10, 20000);
  std::string hint;
  Editor.OnShowHint = [&](TMEnvEditorCore&, const std::string& Msg) { hint = Msg; };
  // Switched off first, so that the button found down at the end shows that slicing turned the
  // points on.
  Editor.SetViewPointsOn(false);
  Press(Tool("Medium auto-slicing"));
  EXPECT_EQ(UndoCaption(), "Undo auto-slice");
  ASSERT_GT(Sample.Regions.size(), 4u);
  for (const TWAVRegion& r : Sample.Regions) EXPECT_TRUE(r.IsMarker());
  EXPECT_EQ(hint, "Found " + std::to_string(Sample.Regions.size()) + " slices");
  EXPECT_TRUE(Editor.ViewPointsBtn.Down());
  Editor.Undo();
  ASSERT_EQ(Sample.Regions.size(), 1u);
  EXPECT_EQ(Sample.Regions[0].Name, "old");
}

TEST_F(ProcessCommands, EnvelopeItemsAddPointsAndRenderOrCancelOnlyAChangedEnvelope) {
  AttachSample(44100, 44100, 1, sfFloat32);
  Fill(Sample, [](int, int) { return 0.25; });
  Sample.AddRegion({}, 20000, 29999);
  Editor.SelectVolMap(1);
  TVolMap& volume = *Editor.GetVolMap(1);
  const std::size_t points = volume.Points.size();
  SelectFrames(1000, 3000);
  Press(Tool("Add points at selection"));
  EXPECT_EQ(volume.Points.size(), points + 3);
  Press(Tool("Add points at regions"));
  EXPECT_EQ(volume.Points.size(), points + 6);

  // Points have been added by now, but the envelope is still flat; having more points must not
  // make it count as changed.
  const int undoCount = Editor.GetUndoCount();
  Press(Tool("Mixdown envelope"));
  Press(Tool("Cancel envelope"));
  EXPECT_EQ(Editor.GetUndoCount(), undoCount) << "a flat envelope has nothing to render or cancel";

  // The last three points are the region's middle, the region's end and the envelope's own last
  // point, hence the index.
  volume.Points[volume.Points.size() - 3].Value = 1.0f;  // gain 2 at the region's middle
  volume.Changed();
  Press(Tool("Cancel envelope"));
  EXPECT_EQ(UndoCaption(), "Undo cancel envelope");
  EXPECT_EQ(Editor.GetVolMapsState(AllVolMaps), 2);

  // Brings the bent envelope back, so that the mixdown has something to render.
  Editor.Undo();
  Press(Tool("Mixdown envelope"));
  EXPECT_EQ(UndoCaption(), "Undo process envelope");
  EXPECT_NEAR(Sample.GetPeak(0, 999), 0.25f, 1e-6f);
  // The region's middle is frame 25000, where gain 2 turns 0.25 into 0.5. The first 1000 frames
  // lie outside the bend and keep their level.
  EXPECT_NEAR(Sample.GetPeak(24990, 25010), 0.5f, 1e-3f);
}

TEST_F(ProcessCommands, TheToolsMenuHoldsItsGroupsWithTheirShortcuts) {
  std::string captions;
  for (int i = 0; i < Editor.ToolsMenu->Count(); ++i) {
    TMenuItem& item = Editor.ToolsMenu->Items(i);
    if (item.Caption().starts_with("-")) captions += "|" + item.Caption();
  }
  // Fixes the names and the order of the groups; the bare dash at the end is a plain separator
  // without a name.
  EXPECT_EQ(captions, "|-Synthesis|-Envelope|-Waveform|-Amp|-Time|-Channels|-Noise|-Regions|-");
  ASSERT_NE(Editor.NormalizeMenu, nullptr);
  EXPECT_TRUE(Editor.NormalizeMenu->Default());
  EXPECT_EQ(Editor.NormalizeMenu->ShortCut(), TextToShortCut("Ctrl+N"));
  EXPECT_EQ(Editor.ReverseMenu->ShortCut(), TextToShortCut("Alt+Left"));
  EXPECT_EQ(Editor.AutoMediumMenu->ShortCut(), TextToShortCut("Alt+S"));
  EXPECT_FALSE(Editor.SpecMatchMenu->Visible());
  EXPECT_EQ(Editor.WGenNoiseMenu->Tag(), 10);
  EXPECT_EQ(Editor.MonoIfMonoMenu->Hint(), "|Turn to mono format if both channels are equal");
}

}  // namespace
}  // namespace orv::commandtest
