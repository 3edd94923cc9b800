// Opens the View menu from the frame's regions button and the region menu over a region and over the
// loop and, when ORV_SHEET_DIR names a folder, writes their pictures there (view_menu.png,
// region_menu.png, loop_menu.png) for a person to look at. Without it the levels still paint and the
// region menu's tint is checked.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../ui/graphics/sheet_png.h"
#include "../../ui/menus/menu_support.h"
#include "view_fixture.h"

namespace orv::commandtest {
namespace {

using test::Do;

// Every open level where it stands on the screen, over a dark backdrop.
void WriteSheet(TQuickPopupMenu& Menu, TPoint Origin, const char* Name) {
  TDIB sheet;
  sheet.CreateSize(560, 420, 24, false);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.SetPixel24(x, y, 0x303038);
  for (int i = 0; i < Menu.WindowCount(); ++i) {
    TQuickPopupMenuWindow& w = Menu.Windows(i);
    TDIB level;
    test::Render(w, level);
    RECT r{};
    GetWindowRect(w.Handle(), &r);
    for (int y = 0; y < level.Height(); ++y)
      for (int x = 0; x < level.Width(); ++x) {
        const int sx = r.left - Origin.X + x, sy = r.top - Origin.Y + y;
        if (sx >= 0 && sy >= 0 && sx < sheet.Width() && sy < sheet.Height())
          sheet.SetPixel24(sx, sy, level.GetPixel24(x, y));
      }
  }
  test::WriteSheetPng(sheet, Name);
}

class ViewMenuSheet : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    Sample.DeleteAllRegions(rkAll);
    AttachSample(44100);
    Sample.AddRegion("Chorus", 1000, 20000);
    Sample.AddRegion("", 30000, MarkerEnd);
    Sample.SetLoop(5000, 40000);
    Sample.PingPong = true;
  }
  // Moves down Row items of the first level with the keyboard and opens the submenu there (none for
  // Row 0), then pictures the menu.
  void Sheet(TQuickPopupMenu& Menu, int Row, const char* Name) {
    const TPoint origin{200, 150};
    const int levels = Row > 0 ? 2 : 1;
    test::RunScripted(Menu, origin.X + 10, origin.Y + 10,
                      {Do([&] {
                         for (int i = 0; i < Row; ++i) test::PostKey(Menu.Windows(0).Handle(), VK_DOWN);
                         if (Row > 0) test::PostKey(Menu.Windows(0).Handle(), VK_RIGHT);
                       }),
                       [&] { return Menu.WindowCount() == levels; }, Do([&] {
                         Tints.push_back(Menu.Windows(0).MenuProp.Color);
                         WriteSheet(Menu, origin, Name);
                       })});
  }
  std::vector<TColor> Tints;
};

TEST_F(ViewMenuSheet, TheViewMenuAndTheRegionMenusOverARegionAndTheLoop) {
  Editor.WAVOptionsMenu.SetPopupComponent(&Editor.ViewPointsBtn);
  Sheet(Editor.WAVOptionsMenu, 2, "view_menu.png");  // the display settings
  Editor.HoverRegion = 0;
  Sheet(Editor.RegionMenu, 0, "region_menu.png");
  Editor.HoverRegion = LoopIndex;
  Sheet(Editor.RegionMenu, 4, "loop_menu.png");  // the loop type
  ASSERT_EQ(Tints.size(), 3u);
  // The region menu takes the colour of its entry; the loop's is its own.
  EXPECT_NE(Tints[1], DefaultMenuProp().Color);
  EXPECT_NE(Tints[2], Tints[1]);
}

}  // namespace
}  // namespace orv::commandtest
