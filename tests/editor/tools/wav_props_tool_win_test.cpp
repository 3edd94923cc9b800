// The sample properties dialog from F2: the values written back in one undo step, the tempo and beat
// fields that follow each other, texts that hold no finite number, a rate that cannot be held,
// autodetection that leaves the sample alone, and cancelling.
#include "editor/tools/wav_props_tool_win.h"

#include "../../ui/dialogs/dialog_support.h"
#include "tool_fixture.h"
#include "ui/menus/menu_window.h"
#include "ui/menus/quick_menu.h"

namespace orv::tooltest {
namespace {

using PropsDialogTest = ToolTest;

struct TSampleSnapshot {
  std::vector<float> Values;
  int Rate, Length, Chans;
  double Tempo;
  std::string Title;
};
TSampleSnapshot Snapshot(const TWAVSample& S) {
  return {S.Format() == sfFloat32 ? FloatValues(S) : std::vector<float>{},
          S.SampleRate(),
          S.Length(),
          S.NumChans(),
          S.Tempo,
          S.Title};
}
void ExpectSame(const TSampleSnapshot& A, const TWAVSample& S) {
  const TSampleSnapshot b = Snapshot(S);
  EXPECT_EQ(b.Values, A.Values);
  EXPECT_EQ(b.Rate, A.Rate);
  EXPECT_EQ(b.Length, A.Length);
  EXPECT_EQ(b.Chans, A.Chans);
  EXPECT_EQ(b.Tempo, A.Tempo);
  EXPECT_EQ(b.Title, A.Title);
}

// F2; a title, mono, half the rate resampled, and a tempo text beyond any number: accepted, the sample
// takes them in one undo step and keeps its tempo. Resampling keeps the duration, so the selection
// stays.
TEST_F(PropsDialogTest, AcceptedValuesTakeEffectInOneUndoStep) {
  Sample.Tempo = 100;
  Editor.SetSelection(Editor.FrameToTime(100), Editor.FrameToTime(200));
  const TSampleSnapshot before = Snapshot(Sample);
  const int undoCount = Editor.GetUndoCount();
  std::string beatLabel;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& props = dynamic_cast<TMEWAVPropForm&>(Dialog);
    beatLabel = props.BeatLengthLabel.Caption();
    props.NameEdit.SetText("Take 3");
    props.NumChansSel.SetItemIndex(0);
    props.SmpRateEdit.SetText("22050");
    props.TempoEdit.SetText("1e999");
    WriteDialogSheet(Dialog, "sample_properties.png");
    props.OkBtn.Click();
  });
  ASSERT_TRUE(Press("F2"));
  ASSERT_TRUE(Shown);
  EXPECT_EQ(beatLabel, "Sel (beats)");
  EXPECT_EQ(Sample.Title, "Take 3");
  EXPECT_EQ(Sample.NumChans(), 1);
  EXPECT_EQ(Sample.SampleRate(), 22050);
  EXPECT_EQ(Sample.Length(), 4096);
  EXPECT_EQ(Sample.Tempo, 100);
  EXPECT_NE(Editor.GetSelEnd(), -1);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount + 1);

  Editor.Undo();
  ExpectSame(before, Sample);
}

// When ORV_SHEET_DIR names a folder, writes the dialog with the list dropped over it there as Name.
void WriteDroppedSheet(HWND Dialog, HWND List, const std::string& Name) {
  if (!test::SheetFolder()) return;
  RECT dialog, list, area;
  GetWindowRect(Dialog, &dialog);
  GetWindowRect(List, &list);
  UnionRect(&area, &dialog, &list);
  TDIB shot;
  shot.CreateSize(area.right - area.left, area.bottom - area.top, 24, false);
  for (const auto& [window, r] : {std::pair{Dialog, dialog}, {List, list}}) {
    HDC dc = GetWindowDC(window);
    BitBlt(shot.GetDC(), r.left - area.left, r.top - area.top, r.right - r.left, r.bottom - r.top, dc, 0, 0,
           SRCCOPY);
    ReleaseDC(window, dc);
  }
  GdiFlush();
  test::WriteSheetPng(shot, Name);
}

// A left press on a note, channel or format selector drops its list just inside it: one pixel in from
// its left edge, two up from its bottom, and two pixels narrower, which a short list is exactly.
TEST_F(PropsDialogTest, SelectorListsDropJustInsideAndTwoPixelsNarrower) {
  struct TSeen {
    RECT Window{};
    int MinWidth = -1;
  };
  const auto menuWindow = [] {
    TQuickPopupMenu* menu = GetActivePopupMenu();
    return menu && menu->WindowCount() > 0 ? &menu->Windows(0) : nullptr;
  };
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& props = dynamic_cast<TMEWAVPropForm&>(Dialog);
    for (const auto& [selector, name] : {std::pair{&props.MiddleNoteSel, "middle_note.png"},
                                         {&props.HighNoteSel, "high_note.png"},
                                         {&props.FormatSel, "format.png"}}) {
      auto* const sel = selector;
      const std::string sheet = name;  // a lambda cannot capture a structured binding everywhere
      SCOPED_TRACE(sheet);
      TSeen seen;
      test::WhenReady(
          [&] {
            TQuickPopupMenuWindow* w = menuWindow();
            return w && w->HandleAllocated() ? w->Handle() : HWND{};
          },
          [&] {
            TQuickPopupMenuWindow* w = menuWindow();
            if (!w) return;
            GetWindowRect(w->Handle(), &seen.Window);
            seen.MinWidth = DefaultMenuProp().MinWidth;
            WriteDroppedSheet(Dialog.Handle(), w->Handle(), "sample_properties_" + sheet);
            PostMessageW(w->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
          });
      TWinControl* host = sel->Parent();
      while (host && !host->HandleAllocated()) host = host->Parent();
      ASSERT_NE(host, nullptr);
      const TPoint at =
          host->ScreenToClient(sel->ClientToScreen(TPoint{sel->Width() / 2, sel->Height() / 2}));
      const LPARAM where = MAKELPARAM(static_cast<WORD>(at.X), static_cast<WORD>(at.Y));
      SendMessageW(host->Handle(), WM_MOUSEMOVE, 0, where);
      SendMessageW(host->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, where);
      SendMessageW(host->Handle(), WM_LBUTTONUP, 0, where);
      const TPoint corner = sel->ClientToScreen(TPoint{1, sel->Height() - 2});
      EXPECT_EQ(seen.MinWidth, sel->Width() - 2);
      EXPECT_EQ(seen.Window.left, corner.X);
      EXPECT_EQ(seen.Window.top, corner.Y);
      if (sel == &props.FormatSel) {
        EXPECT_EQ(seen.Window.right - seen.Window.left, sel->Width() - 2);
      }
    }
    Dialog.CloseBtn.Click();
  });
  ASSERT_TRUE(Press("F2"));
  ASSERT_TRUE(Shown);
}

TEST_F(PropsDialogTest, TempoAndBeatsFollowEachOtherWithoutEcho) {
  // 8192 frames at 44100 Hz.
  std::string beats, tempo, folded;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& props = dynamic_cast<TMEWAVPropForm&>(Dialog);
    props.TempoEdit.SetText("129.19921875");
    beats = props.NumBeatsEdit.Text();
    props.NumBeatsEdit.SetText("2");
    tempo = props.TempoEdit.Text();
    props.TempoEdit.SetText("400");
    props.TempoLimitMenu.Items().Items(0).Click();
    folded = props.TempoEdit.Text();
  });
  ASSERT_TRUE(Press("F2"));
  EXPECT_EQ(beats, "0.4");
  EXPECT_EQ(tempo, "645.996");
  EXPECT_EQ(folded, "100");
}

// A tempo of many decimals shows rounded, and accepted untouched it stays exactly as it was.
TEST_F(PropsDialogTest, ATempoShowsWhatFitsAndStaysExactWhenUntouched) {
  Sample.Tempo = 44100.0 * 4 * 60 / 88237;
  const double tempo = Sample.Tempo;
  std::string text;
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& props = dynamic_cast<TMEWAVPropForm&>(Dialog);
    text = props.TempoEdit.Text();
    props.OkBtn.Click();
  });
  ASSERT_TRUE(Press("F2"));
  EXPECT_EQ(text, "119.95");
  EXPECT_EQ(Sample.Tempo, tempo);
}

// Three million frames at 1000 Hz would be 2.3 billion at the highest rate, which a rate typed beyond
// it is held to: refused with a message, nothing changed.
TEST_F(PropsDialogTest, ARateWhoseResultCannotBeHeldIsRefused) {
  MakeTones(Sample, 3000000, 0.1, 0.2, 0.5f, 1000);
  Editor.AttachSample(&Sample);
  const TSampleSnapshot before = Snapshot(Sample);
  const int undoCount = Editor.GetUndoCount();
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& props = dynamic_cast<TMEWAVPropForm&>(Dialog);
    props.NameEdit.SetText("Renamed");
    props.SmpRateEdit.SetText("999999999");
    props.OkBtn.Click();
  });
  ASSERT_TRUE(Press("F2"));
  ExpectSame(before, Sample);
  EXPECT_EQ(Editor.GetUndoCount(), undoCount);
  ASSERT_EQ(Editor.Errors.size(), 1u);
  EXPECT_NE(Editor.Errors[0].find("768000"), std::string::npos);
}

// Detection works on a copy: the playing sample keeps its tempo, and cancelling keeps everything.
TEST_F(PropsDialogTest, AutodetectLeavesThePlayingSampleAndCancelKeepsIt) {
  Sample.Tempo = 100;
  const TSampleSnapshot before = Snapshot(Sample);
  double tempoAfterDetect = 0;
  int updates = 0;
  Editor.OnBeginUpdate = [&](TMEnvEditorCore&, bool) { ++updates; };
  WhileShown([&](TMEBaseModalForm& Dialog) {
    auto& props = dynamic_cast<TMEWAVPropForm&>(Dialog);
    props.BPMDetectBtn.Click();
    tempoAfterDetect = Sample.Tempo;
    props.NameEdit.SetText("Not kept");
    SendMessageW(props.NameEdit.Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  });
  ASSERT_TRUE(Press("F2"));
  EXPECT_EQ(tempoAfterDetect, 100);
  EXPECT_EQ(updates, 0);
  ExpectSame(before, Sample);
}

}  // namespace
}  // namespace orv::tooltest
