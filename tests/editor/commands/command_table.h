// The table of the sample menu's commands: each row is fired through its menu item on every kind of
// sample, with and without a selection, and with and without wave audio on the clipboard where the
// row asks for it. Every case must leave a valid sample and closed update brackets; a command that
// does not apply must change nothing and store nothing; a command that stores an undo step must be
// undone exactly (the frames, the format, the rate, the loop, the regions and the selection) by the
// Undo item, and brought back exactly by the next one.
//
// Each concern lists its own rows in its own test file and runs them with `RunTable`.
#pragma once

#include <cmath>
#include <cstring>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../undo/undo_test_folder.h"
#include "audio/formats/wav_clipboard.h"
#include "audio/formats/wav_reader.h"
#include "command_fixture.h"
#include "platform/forms/keys.h"
#include "platform/os/clipboard.h"

namespace orv::commandtest {

enum class TSampleKind { Empty, OneFrame, Mono16, StereoFloat };
inline constexpr TSampleKind SampleKinds[] = {TSampleKind::Empty, TSampleKind::OneFrame, TSampleKind::Mono16,
                                              TSampleKind::StereoFloat};

inline const char* KindName(TSampleKind Kind) {
  constexpr const char* Names[] = {"empty", "one frame", "16-bit mono", "float stereo"};
  return Names[static_cast<int>(Kind)];
}

// The length of the kinds with audio: room for a loop, a region and a marker apart.
inline constexpr int TableFrames = 4000;
inline constexpr int QuarterFrame = TableFrames / 4;

// A sample of the kind. The two long kinds carry a loop, a region that overlaps it and a marker
// after it; the float one also peaks above full scale, as processed audio may.
inline void MakeKindSample(TWAVSample& Sample, TSampleKind Kind) {
  Sample.Clear(true);
  switch (Kind) {
    case TSampleKind::Empty:
      editortest::MakeSample(Sample, 0, 44100, 2, sfFloat32);
      return;
    case TSampleKind::OneFrame:
      editortest::MakeSample(Sample, 1, 44100, 2, sfInt16);
      Sample.SetLoop(0, 0);
      return;
    case TSampleKind::Mono16:
      editortest::MakeSample(Sample, TableFrames, 44100, 1, sfInt16);
      break;
    case TSampleKind::StereoFloat: {
      editortest::MakeSample(Sample, TableFrames, 48000, 2, sfFloat32);
      auto values = Sample.WritableValues<float>();
      values[20] = 1.5f;
      values[21] = -1.25f;
      break;
    }
  }
  Sample.SetLoop(1000, 2999);
  Sample.AddRegion("Kick", 500, 1499);
  Sample.AddRegion("Hit", 3500, MarkerEnd);
}

// What undo must bring back.
struct TSampleState {
  int NumChans = 0;
  int Format = 0;
  int Rate = 0;
  int Length = 0;
  std::vector<std::byte> Bytes;
  int LoopStart = 0;
  int LoopEnd = 0;
  std::vector<std::tuple<int, int, std::string>> Regions;
  double SelStart = 0;
  double SelEnd = 0;
};

inline TSampleState StateOf(const TWAVSample& Sample, const TCommandFrame& Editor) {
  TSampleState s;
  s.NumChans = Sample.NumChans();
  s.Format = Sample.Format();
  s.Rate = Sample.SampleRate();
  s.Length = Sample.Length();
  if (Sample.Data()) s.Bytes.assign(Sample.Data(), Sample.Data() + Sample.DataSize());
  s.LoopStart = Sample.Loop.Start;
  s.LoopEnd = Sample.Loop.Start < 0 ? 0 : Sample.Loop.End;
  for (const TWAVRegion& r : Sample.Regions) s.Regions.emplace_back(r.Start, r.End, r.Name);
  s.SelStart = Editor.GetSelStart();
  s.SelEnd = Editor.GetSelEnd();
  return s;
}

// The first difference of two states, empty when they are equal.
inline std::string StateDifference(const TSampleState& A, const TSampleState& B) {
  std::ostringstream out;
  auto field = [&](const char* name, auto a, auto b) {
    if (out.tellp() == 0 && a != b) out << name << " " << a << " != " << b;
  };
  field("channels", A.NumChans, B.NumChans);
  field("format", A.Format, B.Format);
  field("rate", A.Rate, B.Rate);
  field("length", A.Length, B.Length);
  field("loop start", A.LoopStart, B.LoopStart);
  field("loop end", A.LoopEnd, B.LoopEnd);
  field("regions", A.Regions.size(), B.Regions.size());
  for (std::size_t i = 0; i < A.Regions.size() && i < B.Regions.size(); ++i) {
    field("region start", std::get<0>(A.Regions[i]), std::get<0>(B.Regions[i]));
    field("region end", std::get<1>(A.Regions[i]), std::get<1>(B.Regions[i]));
    field("region name", std::get<2>(A.Regions[i]), std::get<2>(B.Regions[i]));
  }
  field("selection start", A.SelStart, B.SelStart);
  field("selection end", A.SelEnd, B.SelEnd);
  if (out.tellp() == 0 && A.Bytes != B.Bytes) out << "frames differ";
  return out.str();
}

// What a sample and the selection over it must always hold; empty when they do.
inline std::string SampleFault(const TWAVSample& Sample, const TCommandFrame& Editor) {
  const int length = Sample.Length();
  if (Sample.NumChans() < 1 || Sample.NumChans() > 2) return "channel count";
  if (Sample.Format() != sfInt16 && Sample.Format() != sfFloat32) return "format";
  if (length < 0 || (length > 0) != (Sample.Data() != nullptr)) return "length and data disagree";
  if (Sample.Format() == sfFloat32)
    for (const float v : Sample.Values<float>())
      if (!std::isfinite(v)) return "a value is not finite";
  const auto placed = [length](const TWAVRegion& r) {
    return r.Start >= 0 && r.Start < length && (r.IsMarker() || (r.End >= r.Start && r.End < length));
  };
  if (Sample.Loop.Start >= 0 && !placed(Sample.Loop)) return "the loop lies outside the frames";
  for (std::size_t i = 0; i < Sample.Regions.size(); ++i) {
    if (!placed(Sample.Regions[i])) return "a region lies outside the frames";
    if (i > 0 && Sample.Regions[i].Start < Sample.Regions[i - 1].Start) return "regions out of order";
  }
  if (Editor.GetSelEnd() != -1) {
    if (length == 0) return "a selection in an empty sample";
    if (!(Editor.GetSelStart() >= 0 && Editor.GetSelStart() < Editor.GetSelEnd()))
      return "the selection is reversed or empty";
    if (Editor.GetSelEnd() > Editor.FrameToTime(length) + 1e-9) return "the selection reaches past the end";
  }
  return {};
}

// A command of the table.
struct TCommandRow {
  std::string_view Name;
  TQuickMenuItem* TMEnvEditor::*Item = nullptr;
  // The item's shortcut, which no other item of the sample menu may have; empty for none.
  std::string_view ShortCut;
  // The step it stores; empty when it stores none.
  std::string_view UndoName;
  // Whether the command applies to the state before it; null: always. When it does not, firing it
  // changes nothing, stores nothing and opens no update.
  bool (*Applies)(const TCommandFrame& Editor) = nullptr;
  // Also run with no wave audio on the clipboard.
  bool UsesClipboard = false;
};

inline bool HasFrames(const TCommandFrame& Editor) { return Editor.GetSample()->Length() > 0; }
inline bool HasSelection(const TCommandFrame& Editor) { return Editor.GetSelEnd() != -1; }
inline bool HasClipboardWAV(const TCommandFrame&) { return ClipboardHasWAV(); }

class CommandTableTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallWAVClipboard();
    editortest::MakeSample(Clip, 300, 44100, 1, sfInt16);
    Clip.AddRegion("Clip", 100, MarkerEnd);
  }

  // Every row on every kind, selected and not, with and without the clipboard where asked.
  void RunTable(std::span<const TCommandRow> Rows) {
    for (const TCommandRow& row : Rows) {
      CheckShortCut(row);
      for (const TSampleKind kind : SampleKinds)
        for (const bool selected : {false, true})
          for (const bool clipboard : {true, false}) {
            if (selected && kind == TSampleKind::Empty) continue;  // an empty sample has no selection
            if (!clipboard && !row.UsesClipboard) continue;
            RunCase(row, kind, selected, clipboard);
          }
    }
  }

  void CheckShortCut(const TCommandRow& Row) {
    TMenuItem& item = *(Editor.*Row.Item);
    const TShortCut shortCut = Row.ShortCut.empty() ? scNone : TextToShortCut(Row.ShortCut);
    EXPECT_EQ(item.ShortCut(), shortCut) << Row.Name;
    if (shortCut != scNone) {
      EXPECT_EQ(CountShortCut(Editor.WAVOptionsMenu.Items(), shortCut), 1) << Row.Name;
    }
  }

  static int CountShortCut(TMenuItem& Menu, TShortCut ShortCut) {
    int count = 0;
    for (int i = 0; i < Menu.Count(); ++i)
      count += (Menu.Items(i).ShortCut() == ShortCut) + CountShortCut(Menu.Items(i), ShortCut);
    return count;
  }

  // As a shortcut reaches the item: the states are refreshed as the menu would, and the item is
  // clicked whatever they say, since a command must hold its own precondition.
  void Press(TMenuItem& Item) {
    Editor.WAVOptionsMenuPopup();
    if (Item.Parent() && Item.Parent()->OnClick) Item.Parent()->OnClick(*Item.Parent());
    Item.Click();
  }

  void Select(TSampleKind Kind) {
    if (Kind == TSampleKind::OneFrame)
      Editor.SetSelection(0, Editor.FrameToTime(1));
    else
      Editor.SetSelection(Editor.FrameToTime(QuarterFrame), Editor.FrameToTime(3 * QuarterFrame));
  }

  void SetClipboard(bool WithWAV) {
    if (WithWAV) {
      Clip.CopyToClipboard(0, Clip.Length() - 1);
      ASSERT_TRUE(ClipboardHasWAV());
    } else {
      const std::byte text[] = {std::byte{'x'}, std::byte{0}};
      ASSERT_TRUE(PutClipboardData(1, text));
    }
  }

  void RunCase(const TCommandRow& Row, TSampleKind Kind, bool Selected, bool Clipboard) {
    SCOPED_TRACE(std::string(Row.Name) + " on " + KindName(Kind) + (Selected ? ", selected" : "") +
                 (Clipboard ? "" : ", no clipboard audio"));
    Editor.AttachSample(nullptr);
    MakeKindSample(Sample, Kind);
    Editor.AttachSample(&Sample);
    Editor.ResetUndo();
    if (Selected) Select(Kind);
    SetClipboard(Clipboard);
    const TSampleState before = StateOf(Sample, Editor);
    const bool applies = !Row.Applies || Row.Applies(Editor);
    Ends.clear();

    Press(*(Editor.*Row.Item));
    ASSERT_EQ(Depth, 0) << "an update was left open";
    ASSERT_EQ(SampleFault(Sample, Editor), "");
    const TSampleState after = StateOf(Sample, Editor);
    if (!applies || Row.UndoName.empty()) {
      EXPECT_EQ(Editor.GetUndoCount(), 1) << "a step was stored";
      if (!applies) {
        EXPECT_EQ(StateDifference(after, before), "");
        EXPECT_TRUE(Ends.empty()) << "an update was opened";
      }
      return;
    }
    ASSERT_EQ(Editor.GetUndoCount(), 2);
    EXPECT_EQ(Editor.GetUndoItem(0)->Name, Row.UndoName);

    Press(*Editor.UndoMenu);
    Editor.UpdateEditMenus();
    EXPECT_EQ(Editor.UndoMenu->Caption(), "Redo " + std::string(Row.UndoName));
    EXPECT_EQ(StateDifference(StateOf(Sample, Editor), before), "") << "undo";
    EXPECT_EQ(SampleFault(Sample, Editor), "") << "undo";
    Press(*Editor.UndoMenu);
    EXPECT_EQ(StateDifference(StateOf(Sample, Editor), after), "") << "redo";
    EXPECT_EQ(Depth, 0);
  }

  undotest::TTestFolder UndoFolder{"commands"};
  TWAVSample Clip;
};

}  // namespace orv::commandtest
