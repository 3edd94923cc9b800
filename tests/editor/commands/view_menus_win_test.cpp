/*
 * Drives the editor's menus, shortcuts, mouse wheel and time following against a real window, and
 * checks the sample, view, selection and undo list afterwards. The fixture stores what the
 * commands ask of their owner through OnDispatcher, while Ends holds the update ids and Names
 * scripts the questions for names. A test builds its sample with Fresh, then clears the undo list
 * or the records where earlier set-up would mix with the command's own effects. Enabled, checked
 * and caption states are refreshed when a menu opens, so the tests open the menu or click its
 * submenu before they read such a state.
 */
#include <windows.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/forms/screen.h"
#include "ui/menus/menu_window.h"
#include "view_fixture.h"

namespace orv::commandtest {
namespace {

class ViewCommands : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Tests compare undo counts before and after a command, so this limit has to stay above what
    // one test stores after its last reset.
    Editor.SetUndoLevels(16);
    // Every stored undo item stops recording first; the rest is what the commands ask of the owner.
    Editor.OnDispatcher = [this](TMEnvEditorCore&, int ID, int, int Value) {
      // Let through, the stop request could be the last entry, and a test reading
      // Dispatches.back() would see it in place of the command's own request.
      if (ID != MEDispatch_StopRecording) Dispatches.push_back({ID, Value});
      return 0;
    };
  }
  // A sample of its own: the fixture's keeps the regions and loop it had.
  void Fresh(int Frames, std::uint8_t Chans = 2, TSampleFormat Format = sfInt16) {
    // This matters inside a test: googletest makes a new fixture for each TEST_F, but the cases
    // looped over within one test share the same Sample.
    Sample.DeleteAllRegions(rkAll);
    Sample.PingPong = false;
    AttachSample(Frames, 44100, Chans, Format);
  }
  // Undo restores inside its own bracket: the core's walk holds one round every step, so the
  // brackets nest here, and only their balance is checked.
  void Undo() {
    // The usual handlers are parked here and put back at the end. The temporary ones hold a
    // reference to the local depth, so they must not stay installed once this method returns.
    // While they are in place the fixture's handlers see nothing of the undo, so Ends still shows
    // the last update before it.
    auto begin = std::move(Editor.OnBeginUpdate);
    auto end = std::move(Editor.OnEndUpdate);
    int depth = 0;
    Editor.OnBeginUpdate = [&depth](TMEnvEditorCore&, bool) { ++depth; };
    // The decrement comes first, so an end that matches a begin gives 1 to 0 and passes, while an
    // end without one gives 0 to -1 and fails.
    Editor.OnEndUpdate = [&depth](TMEnvEditorCore&, TMEUpdate) { EXPECT_GE(--depth, 0); };
    Editor.Undo();
    EXPECT_EQ(depth, 0) << "undo left an update open";
    Editor.OnBeginUpdate = std::move(begin);
    Editor.OnEndUpdate = std::move(end);
  }
  double FrameTime(int Frame) const { return Editor.FrameToTime(Frame); }
  // End is the frame after the last one selected: after Select(100, 200) a new region runs from
  // 100 to 199. Ends is cleared last, so that the update caused by the selection itself is not
  // taken for the command's.
  void Select(int First, int End) {
    Editor.SetSelection(FrameTime(First), FrameTime(End));
    Ends.clear();
  }
  TSampleSnapshot Snapshot() const { return TSampleSnapshot::Of(Sample, Editor.SelStart, Editor.SelEnd); }
  // The options menu is searched first, so a caption that stands in both menus gives the options
  // menu's item.
  TMenuItem& Item(std::string_view Caption) {
    TMenuItem* item = Find(Editor.WAVOptionsMenu.Items(), Caption);
    if (!item) item = Find(Editor.RegionMenu.Items(), Caption);
    EXPECT_NE(item, nullptr) << Caption;
    return *item;
  }
  // Looks in the region menu alone, for captions that Item might find in the options menu first.
  TMenuItem& RegionItem(std::string_view Caption) {
    TMenuItem* item = Find(Editor.RegionMenu.Items(), Caption);
    EXPECT_NE(item, nullptr) << Caption;
    return *item;
  }
  // The playing and looping that the commands asked of the owner.
  std::string OwnerCalls() const {
    // Builds one string in order of arrival, each call followed by a comma and a space: looping
    // set to 0 and then entry playback with 1 gives "loop 0, play 1, ". Other requests are left
    // out, so a test can compare the whole sequence at once.
    std::string calls;
    for (const TDispatch& d : Dispatches)
      if (d.ID == MEDispatch_Loop || d.ID == MEDispatch_Play)
        calls += (d.ID == MEDispatch_Loop ? "loop " : "play ") + std::to_string(d.Value) + ", ";
    return calls;
  }
  struct TDispatch {
    int ID, Value;
  };
  // Grows through the whole test; a test that compares OwnerCalls a second time has to clear it
  // first.
  std::vector<TDispatch> Dispatches;
  // Answers are used up in turn by the questions for a name, with nullopt standing for a cancel.
  // Titles and Shown keep the heading and the initial text of each question asked.
  TNameAnswers Names;
};

// ---- Every command of the five submenus, and of the region menu, on four samples ---------------------

// Every item without children under Menu.
void Leaves(TMenuItem& Menu, std::vector<TMenuItem*>& Out) {
  // Walks depth first in menu order and appends to Out, so several submenus can be gathered into
  // one list. An item with children is replaced by its children, and separator lines are dropped
  // because there is nothing to click on them.
  for (int i = 0; i < Menu.Count(); ++i) {
    TMenuItem& item = Menu.Items(i);
    if (item.Count() > 0)
      Leaves(item, Out);
    else if (!item.IsLine())
      Out.push_back(&item);
  }
}

// Runs each reachable command on each of four samples, with and without a selection, from a
// freshly prepared state. A command that adds an undo item must be reversed exactly by one undo; a
// command that adds none must leave the sample as it was. In both cases the update bracket has to
// be closed again and the sample has to stay valid.
TEST_F(ViewCommands, EveryCommandKeepsTheSampleValidClosesItsBracketAndUndoesExactly) {
  struct TSampleCase {
    const char* Name;
    int Frames;
    std::uint8_t Chans;
    TSampleFormat Format;
  };
  // The first two are the edges: with no frame or a single one there is no room for regions or a
  // loop, so the commands meet a sample without entries.
  const TSampleCase samples[] = {{"empty", 0, 2, sfFloat32},
                                 {"one frame", 1, 1, sfInt16},
                                 {"16-bit mono", 6000, 1, sfInt16},
                                 {"float stereo", 6000, 2, sfFloat32}};
  int fired = 0;
  for (const TSampleCase& sample : samples) {
    for (bool selected : {false, true}) {
      // The commands' owners are run against each fresh state.
      auto prepare = [&] {
        Fresh(sample.Frames, sample.Chans, sample.Format);
        if (sample.Frames > 1) {
          // With 6000 frames this gives a region from 0 to 2000, a marker at 3000 and a loop from
          // 1500 to 5999, the last frame.
          Sample.AddRegion("", 0, sample.Frames / 3);
          Sample.AddRegion("Hit", sample.Frames / 2, MarkerEnd);
          Sample.SetLoop(sample.Frames / 4, sample.Frames - 1);
        }
        Editor.SetViewRange(-1, -1);
        // For the empty sample max asks for half of one frame's time instead of a selection of
        // zero length, so the selected pass differs from the unselected one there too.
        if (selected) Editor.SetSelection(0, FrameTime(std::max(sample.Frames, 1)) / 2);
        // Comes after the regions, loop, view and selection are set, so that the list starts from
        // the finished state.
        Editor.ResetUndo();
        Ends.clear();
      };
      prepare();
      // These pointers are used across many later calls of prepare, so attaching a new sample must
      // not recreate the menu items.
      std::vector<TMenuItem*> items;
      for (TQuickMenuItem* submenu :
           {Editor.RegionsMenu, Editor.ViewMenu, Editor.SnapMenu, Editor.SelectMenu, Editor.ZoomMenu})
        Leaves(*submenu, items);
      std::vector<TMenuItem*> regionItems;
      Leaves(Editor.RegionMenu.Items(), regionItems);
      // The region menu acts on the entry under the mouse: each entry in turn.
      std::vector<int> entries = {NoRegion};
      // Entry 0 is the region and 1 the marker that prepare adds, and LoopIndex is its loop. The
      // small samples have none of them, so there the menu is opened with no entry under the
      // mouse.
      if (sample.Frames > 1) entries = {0, 1, LoopIndex};

      // The state is prepared, then the menu opened, and only then is the item looked at, because
      // opening is what refreshes its state. An item that is disabled or hidden, or that sits
      // below such a parent, is passed over, since a user could not reach it.
      auto fire = [&](TMenuItem& item, const std::function<void()>& open, const std::string& context) {
        prepare();
        open();
        for (TMenuItem* shown = &item; shown; shown = shown->Parent())
          if (!shown->Enabled() || !shown->Visible()) return;
        // Taken after the menu was opened, so that only the click's own effect is compared.
        const TSampleSnapshot before = Snapshot();
        const int count = Editor.GetUndoCount();
        item.Click();
        ++fired;
        EXPECT_EQ(Depth, 0) << context;
        ExpectValidSample(Sample, context);
        if (Editor.GetUndoCount() > count) {
          // Item 0 is the newest. The flag is read before the undo, which may change the list. An
          // item without ufSelection does not promise the old selection, so the two selection
          // fields are made equal and the comparison covers the rest.
          const bool selection = (Editor.GetUndoItem(0)->Flags & ufSelection) != 0;
          Undo();
          TSampleSnapshot after = Snapshot();
          if (!selection) after.SelStart = before.SelStart, after.SelEnd = before.SelEnd;
          EXPECT_TRUE(after == before) << context << ": undo is not exact";
        } else {
          // A command may move the selection without storing an undo item, so the selection alone
          // is left out of this comparison.
          TSampleSnapshot after = Snapshot();
          after.SelStart = before.SelStart, after.SelEnd = before.SelEnd;
          EXPECT_TRUE(after == before) << context << ": changed the sample without an undo item";
        }
      };
      for (TMenuItem* item : items) {
        const std::string context = std::string(sample.Name) + (selected ? ", selected: " : ": ") +
                                    StripAccelerators(item->Caption());
        fire(
            *item,
            [&] {
              // The refresh has two steps, as in real use: the main menu's pop-up handler, then
              // the click handler of the submenu that holds the item, where it has one.
              Editor.WAVOptionsMenuPopup();
              if (item->Parent() && item->Parent()->OnClick) item->Parent()->Click();
            },
            context);
      }
      for (int entry : entries) {
        for (TMenuItem* item : regionItems) {
          const std::string context = std::string(sample.Name) + (selected ? ", selected, " : ", ") +
                                      "entry " + std::to_string(entry) + ": " + item->Caption();
          fire(
              *item,
              [&] {
                // Set after prepare has rebuilt the entries and before DoPopup, which adapts the
                // menu to the hovered entry.
                Editor.HoverRegion = entry;
                Editor.RegionMenu.DoPopup();
              },
              context);
        }
      }
    }
  }
  // Guards the loops themselves: with empty menus, or with the items all disabled, no check above
  // would have run and the test would pass without testing anything.
  EXPECT_GT(fired, 100);
}

// ---- Adding, toggling and naming entries -------------------------------------------------------------

TEST_F(ViewCommands, AddRegionTogglesAnEqualEntryOffOrTurnsItIntoTheAskedKind) {
  enum TExisting { None, MarkerAtFirst, RegionFirstToLast, LoopFirstToLast };
  struct Case {
    const char* Name;
    TExisting Existing;
    // 0 asks for a region, 1 for a marker and 2 for the loop.
    int Kind;
    std::vector<TSampleSnapshot::TEntry> Regions;  // after
    // The loop's first frame afterwards, with -1 for no loop.
    int LoopStart;
  };
  const Case cases[] = {
      {"a marker becomes a region", MarkerAtFirst, 0, {{100, 199, "", ""}}, -1},
      {"a region is removed", RegionFirstToLast, 0, {}, -1},
      {"a region becomes a marker", RegionFirstToLast, 1, {{100, MarkerEnd, "", ""}}, -1},
      {"a marker is removed", MarkerAtFirst, 1, {}, -1},
      {"the loop is removed", LoopFirstToLast, 2, {}, -1},
      {"a loop is set", None, 2, {}, 100},
      {"a region is added", None, 0, {{100, 199, "", ""}}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Fresh(1000);
    if (c.Existing == MarkerAtFirst) Sample.AddRegion("", 100, MarkerEnd);
    if (c.Existing == RegionFirstToLast) Sample.AddRegion("", 100, 199);
    if (c.Existing == LoopFirstToLast) Sample.SetLoop(100, 199);
    // The selection becomes the frames 100 to 199, which is why the existing 100 to 199 counts as
    // equal. The marker has no end frame to compare and is matched by its start at 100.
    Select(100, 200);
    Editor.ResetUndo();
    Editor.AddRegion(c.Kind, false, true);
    // Only the regions are compared, so the selection handed to the snapshot does not matter and
    // is given as 0.
    EXPECT_EQ(TSampleSnapshot::Of(Sample, 0, 0).Regions, c.Regions);
    EXPECT_EQ(Sample.Loop.Start, c.LoopStart);
    // The reset leaves a count of one, as the test without frames below shows; the second item is
    // the one AddRegion stored.
    EXPECT_EQ(Editor.GetUndoCount(), 2);
    EXPECT_TRUE(Names.Titles.empty()) << "asked for a name";
  }
}

TEST_F(ViewCommands, AddRegionWithoutSelectionTakesTheViewWithItsEndFrameAndNothingWithoutFrames) {
  Fresh(10000);
  Editor.SetViewRange(FrameTime(1000), FrameTime(3000));
  Editor.AddRegion(0, false, false);
  ASSERT_EQ(Sample.Regions.size(), 1u);
  EXPECT_EQ(Sample.Regions[0].Start, Editor.TimeToFrame(Editor.GetViewStart()));
  // The view's end frame belongs to the region here, unlike the end of a selection, where a
  // selection up to frame 200 gives a region ending at 199.
  EXPECT_EQ(Sample.Regions[0].End, Editor.TimeToFrame(Editor.GetViewEnd()));

  Fresh(0);
  Editor.ResetUndo();
  Editor.AddRegion(0, false, false);
  Editor.AddRegion(2, false, true);
  EXPECT_TRUE(Sample.Regions.empty());
  EXPECT_EQ(Editor.GetUndoCount(), 1) << "an undo item for nothing";
}

TEST_F(ViewCommands, AddingAMarkerAsksItsNameAndCancelKeepsTheUndoItemAndShowsTheRegions) {
  Fresh(1000);
  Select(100, 200);
  Names.Answers = {"Verse"};
  Fire(Item("Add marker..."));
  ASSERT_EQ(Sample.Regions.size(), 1u);
  EXPECT_EQ(Sample.Regions[0].Name, "Verse");
  EXPECT_EQ(Sample.Regions[0].End, MarkerEnd);
  ASSERT_EQ(Names.Titles.size(), 1u);
  EXPECT_EQ(Names.Titles[0], "New marker name");

  Editor.ResetUndo();
  Fire(*Editor.ViewRegionsMenu);  // unchecks the regions
  Names.Answers = {std::nullopt};
  Fire(Item("Add region..."));
  EXPECT_EQ(Sample.Regions.size(), 1u);
  EXPECT_EQ(Names.Titles.back(), "New region name");
  // The cancelled question added no region, yet its undo item is still the newest, and the regions
  // unchecked above are shown again.
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "add region");
  Editor.WAVOptionsMenuPopup();
  EXPECT_TRUE(Editor.ViewRegionsMenu->Checked());
}

TEST_F(ViewCommands, RenameAllWalksTheRegionsPlayingEachAndStopsAtCancel) {
  Fresh(3000);
  Sample.AddRegion("", 0, 999);
  Sample.AddRegion("Old", 1000, MarkerEnd);
  Sample.AddRegion("Tail", 2000, 2999);
  Editor.SetViewRange(FrameTime(100), FrameTime(200));
  Select(5, 10);
  // Two answers for three entries: the first is renamed, the cancel at the second ends the walk,
  // and "Tail" is not asked for.
  Names.Answers = {"Intro", std::nullopt};
  Fire(Item("Rename all..."));
  EXPECT_EQ(Sample.Regions[0].Name, "Intro");
  EXPECT_EQ(Sample.Regions[1].Name, "Old");
  // The number is the place among the entries of both kinds, counted from one, so the only marker
  // is #2 because it comes second.
  EXPECT_EQ(Names.Titles, (std::vector<std::string>{"Region #1 name", "Marker #2 name"}));
  EXPECT_EQ(Names.Shown, (std::vector<std::string>{"", "Old"}));
  EXPECT_EQ(Editor.SelEnd, -1);
  EXPECT_DOUBLE_EQ(Editor.GetViewEnd() - Editor.GetViewStart(), Editor.GetTimeLength());
  // Looping off first, then each entry played as it is asked for.
  EXPECT_EQ(OwnerCalls(), "loop 0, play 1, play 1, ");
  EXPECT_EQ(Ends.back(), MEUpdate_Format | MEUpdate_Selection | MEUpdate_Region);
  // The name given before the cancel was kept, and this one undo takes it back.
  Undo();
  EXPECT_EQ(Sample.Regions[0].Name, "");

  // Without regions: the undo item, the whole sample, looping off and no selection all the same.
  Fresh(3000);
  Editor.ResetUndo();
  Dispatches.clear();
  Select(5, 10);
  Names.Titles.clear();
  Item("Rename all...").Click();
  EXPECT_TRUE(Names.Titles.empty());
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "rename regions");
  EXPECT_EQ(Editor.SelEnd, -1);
  EXPECT_EQ(OwnerCalls(), "loop 0, ");
}

// ---- The region menu -----------------------------------------------------------------------------------

TEST_F(ViewCommands, TheRegionMenuNamesItsEntryAndOffersWhatItCanBecome) {
  Fresh(1000);
  Sample.AddRegion("", 100, 199);
  Sample.AddRegion("", 500, MarkerEnd);
  Sample.SetLoop(0, 999);
  Sample.PingPong = true;
  struct Case {
    int Entry;
    const char* Title;
    bool Change;
    const char* ChangeCaption;
    bool LoopType;
  };
  // A leading hyphen marks a caption line, which is how the menu shows the name of its entry. The
  // loop cannot turn into anything else, so its row has no caption to compare and expects the item
  // to be hidden.
  const Case cases[] = {{0, "-Region #1", true, "Turn into marker", false},
                        {1, "-Marker #2", true, "Turn into region", false},
                        {LoopIndex, "-Loop", false, nullptr, true}};
  for (const Case& c : cases) {
    Editor.HoverRegion = c.Entry;
    Editor.RegionMenu.DoPopup();
    EXPECT_EQ(Editor.RgnSepMenu->Caption(), c.Title);
    EXPECT_EQ(Editor.RgnChangeMenu->Visible(), c.Change);
    if (c.ChangeCaption) {
      EXPECT_EQ(Editor.RgnChangeMenu->Caption(), c.ChangeCaption);
    }
    EXPECT_EQ(Editor.LoopTypeMenu->Visible(), c.LoopType);
  }
  EXPECT_TRUE(RegionItem("Ping pong").Checked());
}

TEST_F(ViewCommands, TheLastMarkerTurnsIntoARegionToTheLastFrameAndBack) {
  Fresh(1000);
  Sample.AddRegion("", 100, 199);
  Sample.AddRegion("", 600, MarkerEnd);
  Editor.HoverRegion = 1;
  Editor.RegionMenu.DoPopup();
  RegionItem("Turn into region").Click();
  EXPECT_EQ(Sample.Regions[1].End, 999);
  EXPECT_EQ(Ends.back(), MEUpdate_Region);
  // One item serves both directions. Opening the menu again gives it the caption for the new
  // state, without which the lookup of "Turn into marker" below would fail.
  Editor.RegionMenu.DoPopup();
  RegionItem("Turn into marker").Click();
  EXPECT_EQ(Sample.Regions[1].End, MarkerEnd);
  Undo();
  // The undo takes back only the second change: the end returns to 999, not to the marker the
  // entry was at first.
  EXPECT_EQ(Sample.Regions[1].End, 999);
}

TEST_F(ViewCommands, TheRegionMenuRenamesSelectsZoomsAndDeletesItsEntry) {
  Fresh(1000);
  Sample.AddRegion("", 100, 199);
  Sample.AddRegion("", 500, MarkerEnd);
  Editor.HoverRegion = 1;
  Names.Answers = {"Drop"};
  RegionItem("Set info...").Click();
  EXPECT_EQ(Names.Titles.back(), "Marker #2 info");
  EXPECT_EQ(Sample.Regions[1].Info, "Drop");
  // The info text is a field of its own, so setting it must leave the name empty.
  EXPECT_EQ(Sample.Regions[1].Name, "");

  RegionItem("Select").Click();
  EXPECT_DOUBLE_EQ(Editor.SelStart, FrameTime(500));
  EXPECT_DOUBLE_EQ(Editor.SelEnd, FrameTime(1000)) << "a marker reaches to the end";
  Editor.HoverRegion = 0;
  RegionItem("Zoom on").Click();
  EXPECT_NEAR(Editor.GetViewStart(), FrameTime(100), 1e-9);
  // The region's last frame, 199, is shown in full, so the view ends where frame 200 begins.
  EXPECT_NEAR(Editor.GetViewEnd(), FrameTime(200), 1e-9);

  RegionItem("Delete").Click();
  EXPECT_EQ(Sample.Regions.size(), 1u);
  // The index is dropped with its entry; kept at 0, it would now point at the marker that moved up
  // into that place.
  EXPECT_EQ(Editor.HoverRegion, NoRegion);
  EXPECT_EQ(Editor.GetUndoItem(0)->Name, "delete Region #1");
  // With the entry gone the menu's commands find nothing to act on.
  RegionItem("Delete").Click();
  RegionItem("Rename...").Click();
  EXPECT_EQ(Sample.Regions.size(), 1u);
}

// ---- View, snap, select and zoom ---------------------------------------------------------------------

TEST_F(ViewCommands, RegionsSwitchTheMarksOnEvenWhenUncheckedAndLoopOnlyWhenChecked) {
  Fresh(1000);
  struct Case {
    TMenuItem* Item;
    bool Down;  // the button after the click, having been up
  };
  const Case cases[] = {{Editor.ViewRegionsMenu, true}, {Editor.ViewLoopMenu, false}};
  for (const Case& c : cases) {
    // Each case starts with the button up, so that its state after the click shows whether the
    // click pressed it.
    Editor.SetViewPointsOn(false);
    Editor.WAVOptionsMenuPopup();
    TMenuItem& item = *c.Item;
    ASSERT_TRUE(item.Checked());
    item.Click();
    EXPECT_FALSE(item.Checked());
    EXPECT_EQ(Editor.ViewPointsBtn.Down(), c.Down) << item.Caption();
    EXPECT_EQ(Dispatches.back().ID, MEDispatch_ViewChanged);
  }
  // Checking the loop again switches them on.
  Editor.ViewLoopMenu->Click();
  EXPECT_TRUE(Editor.ViewPointsBtn.Down());
}

TEST_F(ViewCommands, DisplaySettingsShowTheSpectrumAndTheMenuShowsTheStateInForce) {
  Fresh(1000);
  ASSERT_EQ(Editor.GetVisMode(), vmWaveform);
  Fire(Item("2048 bands"));
  EXPECT_EQ(Editor.GetVisMode(), vmSpectrum);
  Fire(*Editor.ViewSpecMenu);
  EXPECT_EQ(Editor.GetVisMode(), vmWaveform);
  // The number of bands outlives the return to the waveform, so its check mark stays while the
  // spectrum's own item is unchecked.
  Editor.WAVOptionsMenuPopup();
  EXPECT_TRUE(Item("2048 bands").Checked());
  EXPECT_FALSE(Item("512 bands").Checked());
  EXPECT_FALSE(Editor.ViewSpecMenu->Checked());
  // The display settings come first in the View menu, then the regions' switches.
  EXPECT_EQ(Editor.DisSetMenu->Parent(), Editor.ViewMenu);
  EXPECT_EQ(Editor.DisSetMenu->MenuIndex(), 2);
  EXPECT_EQ(Editor.DisSetMenu->Items(0).Caption(), "-Spectrum max resolution");
}

TEST_F(ViewCommands, ChoosingASnapKindTurnsSnappingOnAndNamesItOnTheButton) {
  Fresh(1000);
  Fire(Item("Snap to zero-crossing"));
  EXPECT_EQ(Editor.GetSnapKind(), skZeroCross);
  EXPECT_TRUE(Editor.SnapBtn.Down());
  EXPECT_EQ(Editor.SnapBtn.Hint(), "|Snap to zero-crossing");
  // The kind is changed in code here, not through the menu, so the submenu is clicked to bring the
  // check marks up to date before they are read.
  Editor.SetSnapKind(skPeriod);
  Editor.SnapMenu->Click();
  EXPECT_TRUE(Item("Snap to pitch period").Checked());
  EXPECT_FALSE(Item("Snap to zero-crossing").Checked());
}

TEST_F(ViewCommands, SelectionCommandsStoreTheirUndoAndNeedASelection) {
  Fresh(10000);
  Editor.SetViewRange(FrameTime(1000), FrameTime(3000));
  Editor.WAVOptionsMenuPopup();
  EXPECT_FALSE(Editor.DeselMenu->Enabled());
  EXPECT_FALSE(Editor.ZoomSelMenu->Enabled());
  Fire(Item("Select zoomed part"));
  EXPECT_DOUBLE_EQ(Editor.SelStart, Editor.GetViewStart());
  EXPECT_DOUBLE_EQ(Editor.SelEnd, Editor.GetViewEnd());
  EXPECT_EQ(Ends.back(), MEUpdate_Selection);
  Fire(Item("Deselect"));
  EXPECT_EQ(Editor.SelEnd, -1);
  Undo();
  EXPECT_DOUBLE_EQ(Editor.SelStart, Editor.GetViewStart());
}

TEST_F(ViewCommands, ZoomItemsMoveTheScrollerWithinItsRange) {
  Fresh(44100);
  const double t = Editor.GetTimeLength();
  struct Case {
    const char* Item;
    double ViewStart, ViewEnd;  // shares of the length, before
    double Start, End;          // after
  };
  // Zooming keeps the middle of the view where the range allows it. From 0 to 0.8 the middle is
  // 0.4, and half the span gives 0.2 to 0.6. Doubling 0.9 to 1.0 round 0.95 would end at 1.05, so
  // the view is moved back to 0.8 to 1.0 with its span kept. Doubling 0 to 0.1 is moved the other
  // way, to 0 to 0.2.
  const Case cases[] = {
      {"Zoom in 2x", 0.0, 0.8, 0.2, 0.6},
      {"Zoom out 2x", 0.9, 1.0, 0.8, 1.0},  // 0.8 .. 1.05, clamped by the scroller
      {"Zoom out 2x", 0.0, 0.1, 0.0, 0.2},
      {"Zoom out full", 0.3, 0.4, 0.0, 1.0},
  };
  for (const Case& c : cases) {
    Editor.SetViewRange(c.ViewStart * t, c.ViewEnd * t);
    Fire(Item(c.Item));
    EXPECT_NEAR(Editor.GetViewStart(), c.Start * t, 1e-9) << c.Item;
    EXPECT_NEAR(Editor.GetViewEnd(), c.End * t, 1e-9) << c.Item;
  }
  // Two pixels a frame round the selection's start.
  Select(20000, 30000);
  Fire(Item("Zoom on left of selection"));
  // At two pixels a frame, w pixels show w / 2 frames. Half of them lie on each side of frame
  // 20000, which is a quarter of FrameTime(w).
  const int w = Editor.EnvVisual.Width();
  EXPECT_NEAR(Editor.GetViewStart(), FrameTime(20000) - FrameTime(w) / 4, 1e-9);
  EXPECT_NEAR(Editor.GetViewEnd(), FrameTime(20000) + FrameTime(w) / 4, 1e-9);
  Fire(Item("Zoom on selection"));
  EXPECT_NEAR(Editor.GetViewStart(), FrameTime(20000), 1e-9);
  EXPECT_NEAR(Editor.GetViewEnd(), FrameTime(30000), 1e-9);
}

// ---- Shortcuts see the states in force ------------------------------------------------------------------

TEST_F(ViewCommands, ShortcutsRefreshTheStatesFirstSoThatTheyRunOnlyWithTheirPrecondition) {
  Fresh(10000);
  Editor.SetViewRange(FrameTime(1000), FrameTime(5000));
  // The menu was opened with a selection, and the selection went since.
  Select(2000, 3000);
  Editor.WAVOptionsMenuPopup();
  Editor.RegionsMenu->Click();
  Editor.SetSelection(-1, -1);
  const double viewStart = Editor.GetViewStart();
  // Both items were enabled when the menu last opened. Run on those old states they would act
  // without a selection; false means that no item took the key.
  EXPECT_FALSE(Editor.HandleMenuShortCut(ShortCut('M', 0)));
  EXPECT_FALSE(Editor.HandleMenuShortCut(ShortCut(VK_END, 0)));
  EXPECT_TRUE(Sample.Regions.empty());
  EXPECT_DOUBLE_EQ(Editor.GetViewStart(), viewStart);
  EXPECT_TRUE(Names.Titles.empty());

  // And the other way round: a selection made after the menu last opened enables them.
  Select(2000, 3000);
  EXPECT_TRUE(Editor.HandleMenuShortCut(ShortCut('M', 0)));
  EXPECT_EQ(Sample.Regions.size(), 1u);
  EXPECT_TRUE(Editor.HandleMenuShortCut(ShortCut(VK_END, 0)));
  EXPECT_NEAR(Editor.GetViewStart(), FrameTime(2000), 1e-9);
  EXPECT_TRUE(Editor.HandleMenuShortCut(ShortCut('3', 0)));
  EXPECT_EQ(Editor.GetSnapKind(), skSamples);
  EXPECT_FALSE(Editor.HandleMenuShortCut(ShortCut('Q', ssCtrl | ssAlt)));

  // A hidden item takes its shortcut only when it asks to.
  int clicks = 0;
  // The new item goes to the end of the submenu, so the places of the existing ones do not change.
  TQuickMenuItem& hidden = AddQuickMenuItem(*Editor.ZoomMenu, Editor.ZoomMenu->Count(), "Hidden",
                                            [&clicks](TObject&) { ++clicks; });
  hidden.SetShortCut(ShortCut('H', ssCtrl));
  hidden.SetVisible(false);
  EXPECT_FALSE(Editor.HandleMenuShortCut(ShortCut('H', ssCtrl)));
  hidden.Flags |= qmfClickIfInvisible;
  EXPECT_TRUE(Editor.HandleMenuShortCut(ShortCut('H', ssCtrl)));
  EXPECT_EQ(clicks, 1);
}

TEST_F(ViewCommands, TheFramesControlsOpenTheMenuAtTheirOwnSubmenu) {
  Fresh(1000);
  struct Case {
    TControl* From;
    TMenuItem* Root;
  };
  const Case cases[] = {{&Editor.TimeScroller, Editor.ZoomMenu},
                        {&Editor.SnapBtn, Editor.SnapMenu},
                        {&Editor.ViewPointsBtn, Editor.ViewMenu},
                        {&Editor.EditVolSel, Editor.ToolsMenu},
                        {&Editor.EnvVisual, &Editor.WAVOptionsMenu.Items()}};
  for (const Case& c : cases) {
    // The view opens the menu from its own mouse handler; the others carry it as their pop-up.
    if (c.From != &Editor.EnvVisual) {
      EXPECT_EQ(c.From->PopupMenu(), &Editor.WAVOptionsMenu) << c.From->Name();
    }
    TMenuItem* shown = nullptr;
    // PopupEx returns only when the menu has closed. The timer therefore does the work from
    // inside: it tries every 20 ms until a window is open, notes which item that window belongs to
    // and closes the menu, so that the call can return.
    TTimer close;
    close.SetInterval(20);
    close.SetOnTimer([&](TObject&) {
      if (TQuickPopupMenu* open = GetActivePopupMenu(); open && open->WindowCount() > 0) {
        shown = &open->Windows(0).MenuItem();
        CloseActivePopupMenu();
      }
    });
    close.SetEnabled(true);
    Editor.WAVOptionsMenu.PopupEx(100, 100, c.From, nullptr);
    EXPECT_EQ(shown, c.Root);
  }
}

// ---- The wheel and the followed time ------------------------------------------------------------------

TEST_F(ViewCommands, TheWheelZoomsRoundThePointerAndScrollsWithShiftAlone) {
  Fresh(441000);
  const int lines = WheelScrollLines();
  struct Case {
    WPARAM Keys;
    int Delta;
    double Span;      // the view's span after, as a share of before
    double Scrolled;  // the view start's move, in views
  };
  // 120 is one notch of the wheel. With three lines a notch, a plain notch forward leaves 0.85 of
  // the span, with Ctrl 0.9625, and with Shift alone the view moves back by 3 / 8 of its width.
  // Ctrl together with Shift zooms like Ctrl.
  const Case cases[] = {
      {0, 120, 1 - lines * 0.05, 0},
      {0, -120, 1 + lines * 0.05, 0},
      {MK_CONTROL, 120, 1 - lines * 0.0125, 0},
      {MK_CONTROL | MK_SHIFT, 120, 1 - lines * 0.0125, 0},
      {MK_SHIFT, 120, 1, -lines / 8.0},
  };
  for (const Case& c : cases) {
    // The view lies well inside the 441000 frames, so that neither the zoom nor the scroll is cut
    // off at an end of the sample.
    Editor.SetViewRange(FrameTime(100000), FrameTime(200000));
    const double start = Editor.GetViewStart();
    const double span = Editor.GetViewEnd() - start;
    // Windows sends the wheel message with screen coordinates, so the point in the view has to be
    // converted first.
    const TPoint at = Editor.EnvVisual.ClientToScreen({200, 40});
    const double under = Editor.XToTime(200);
    SendMessageW(Editor.Handle(), WM_MOUSEWHEEL, MAKEWPARAM(c.Keys, c.Delta), MAKELPARAM(at.X, at.Y));
    SCOPED_TRACE(testing::Message() << "keys " << c.Keys << ", delta " << c.Delta);
    EXPECT_NEAR((Editor.GetViewEnd() - Editor.GetViewStart()) / span, c.Span, 1e-9);
    if (c.Scrolled != 0) {
      EXPECT_NEAR((Editor.GetViewStart() - start) / span, c.Scrolled, 1e-9);
    } else {
      // The time under the pointer keeps its place.
      const double share = (under - start) / span;
      EXPECT_NEAR(Editor.GetViewStart() + share * (Editor.GetViewEnd() - Editor.GetViewStart()), under,
                  span * 1e-9);
    }
  }
}

TEST_F(ViewCommands, AFollowedTimeMovesTheViewOnlyPastTheEighthsAndNeverWhileTheUserDrags) {
  Fresh(441000);
  // Without smoothing the view arrives at once; otherwise the start read right after a call could
  // still be on its way.
  Editor.TimeScroller.SetSmoothingTime(0);
  const int w = Editor.EnvVisual.Width();
  const int e = w / 8;
  Editor.SetViewRange(FrameTime(100000), FrameTime(200000));
  const double start = Editor.GetViewStart();
  const double tpp = (Editor.GetViewEnd() - start) / w;
  // Exactly on the limit still counts as inside, so the view stays.
  Editor.ScrollToTime(false, Editor.XToTime(w - e));
  EXPECT_DOUBLE_EQ(Editor.GetViewStart(), start);
  const double beyond = Editor.XToTime(w - e) + tpp;
  Editor.ScrollToTime(false, beyond);
  // One pixel past the limit moves the view so that the time stands at w - 3 * e. With a width of
  // 720, e is 90: the limit is at 630, and a time at 631 comes to stand at 450.
  EXPECT_NEAR(Editor.GetViewStart(), beyond - (w - 3 * e) * tpp, 1e-9);
  const double before = Editor.GetViewStart() - tpp;
  Editor.ScrollToTime(false, before);
  // A time one pixel left of the view is brought in an eighth from the left edge.
  EXPECT_NEAR(Editor.GetViewStart(), before - e * tpp, 1e-9);
  Editor.ScrollToTime(true, FrameTime(300000));
  // With true the time is put in the middle of the view, wherever it was before.
  EXPECT_NEAR(Editor.GetViewStart() + (Editor.GetViewEnd() - Editor.GetViewStart()) / 2, FrameTime(300000),
              1e-9);

  // The view holds the mouse: it stands for the frame.
  const double held = Editor.GetViewStart();
  // The capture stands for a drag in progress. It is released before the check, so that it does
  // not outlast the test.
  SetCaptureControl(&Editor.EnvVisual);
  Editor.ScrollToTime(true, FrameTime(10000));
  SetCaptureControl(nullptr);
  EXPECT_DOUBLE_EQ(Editor.GetViewStart(), held);
}

}  // namespace
}  // namespace orv::commandtest
