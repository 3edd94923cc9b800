// Opens a three-level menu with every kind of item and, when ORV_SHEET_DIR names a folder, writes the
// picture of its levels as they stand on the screen (each blended as it shows) there as menu.png for a
// person to look at. Without it the levels still paint, and their placement is checked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../graphics/sheet_png.h"
#include "menu_support.h"

namespace orv {
namespace {

using test::Do;

// Each level painted where it stands, blended over a dark backdrop with its own opacity.
void Compose(TQuickPopupMenu& Menu, TDIB& Sheet, TPoint Origin) {
  constexpr int Size = 640;
  Sheet.CreateSize(Size, 360, 24, false);
  for (int y = 0; y < Sheet.Height(); ++y)
    for (int x = 0; x < Sheet.Width(); ++x) {
      const std::uint32_t shade = static_cast<std::uint32_t>(0x30 + (x + y) / 24);
      Sheet.SetPixel24(x, y, shade << 16 | shade << 8 | (shade + 8));
    }
  for (int i = 0; i < Menu.WindowCount(); ++i) {
    TQuickPopupMenuWindow& w = Menu.Windows(i);
    TDIB level;
    test::Render(w, level);
    RECT r{};
    GetWindowRect(w.Handle(), &r);
    const int alpha = w.Blend();
    for (int y = 0; y < level.Height(); ++y)
      for (int x = 0; x < level.Width(); ++x) {
        const int sx = r.left - Origin.X + x, sy = r.top - Origin.Y + y;
        if (sx < 0 || sy < 0 || sx >= Sheet.Width() || sy >= Sheet.Height()) continue;
        const std::uint32_t a = level.GetPixel24(x, y), b = Sheet.GetPixel24(sx, sy);
        std::uint32_t mixed = 0;
        for (const int shift : {16, 8, 0}) {
          const int ca = static_cast<int>(a >> shift & 0xFF), cb = static_cast<int>(b >> shift & 0xFF);
          mixed |= static_cast<std::uint32_t>((ca * alpha + cb * (255 - alpha)) / 255) << shift;
        }
        Sheet.SetPixel24(sx, sy, mixed);
      }
  }
}

TEST(MenuSheet, ThreeLevelsOfEveryKindOfItem) {
  TQuickPopupMenu menu;
  TMenuItem& root = menu.Items();
  const auto add = [](TMenuItem& Parent, const char* Caption) -> TQuickMenuItem& {
    return AddQuickMenuItem(Parent, -1, Caption, nullptr);
  };
  add(root, "-Sample");
  add(root, "&Open sample...").SetShortCut(ShortCut('O', ssCtrl));
  add(root, "&Save as...").SetShortCut(ShortCut('S', ssCtrl | ssShift));
  TQuickMenuItem& recent = add(root, "&Recent files");
  add(root, "-");
  TQuickMenuItem& grid = add(root, "Show &grid");
  grid.SetAutoCheck(true);
  grid.SetChecked(true);
  add(root, "&Loop playback").SetAutoCheck(true);
  TQuickMenuItem& snap = add(root, "S&nap");
  add(root, "&Undo").SetEnabled(false);
  add(root, "-");
  add(root, "&Normalize").SetDefault(true);

  add(recent, "Kick 808.wav");
  add(recent, "Vocal take 3.wav");
  TQuickMenuItem& older = add(recent, "Older");
  add(recent, "-");
  add(recent, "Clear list");
  TQuickMenuItem& path = add(older, "-C:\\Samples\\Loops\\Breakbeats\\Funky");
  path.Flags = qmfStartEllipsis;
  add(older, "Amen break.wav");
  add(older, "Think break.wav");
  add(older, "Apache.wav");
  for (const char* caption : {"Off", "Bars", "Beats", "1/8", "1/16"}) {
    TQuickMenuItem& item = add(snap, caption);
    item.SetRadioItem(true);
    item.SetChecked(std::string(caption) == "Beats");
  }

  const TPoint origin{300, 200};
  TDIB sheet;
  bool placed = false;
  test::RunScripted(
      menu, origin.X + 20, origin.Y + 20,
      {Do([&] {
         for (int i = 0; i < 3; ++i) test::PostKey(menu.Windows(0).Handle(), VK_DOWN);
         test::PostKey(menu.Windows(0).Handle(), VK_RIGHT);
       }),
       [&] { return menu.WindowCount() == 2; }, Do([&] {
         for (int i = 0; i < 3; ++i) test::PostKey(menu.Windows(1).Handle(), VK_DOWN);
         test::PostKey(menu.Windows(1).Handle(), VK_RIGHT);
       }),
       [&] { return menu.WindowCount() == 3; }, Do([&] { test::PostKey(menu.Windows(2).Handle(), VK_DOWN); }),
       Do([&] {
         // Each level's first item lies level with the item that opened it.
         placed = true;
         for (int i = 1; i < 3; ++i) {
           TQuickPopupMenuWindow& parent = menu.Windows(i - 1);
           TQuickPopupMenuWindow& child = menu.Windows(i);
           const TMenuItem& opener = child.MenuItem();
           const TPoint a =
               parent.ClientToScreen(TPoint{parent.ItemRect(opener).Right, parent.ItemRect(opener).Top});
           const TPoint b = child.ClientToScreen(TPoint{0, child.ItemRect(child.MenuItem().Items(0)).Top});
           placed = placed && a.Y == b.Y && b.X == a.X;
         }
         Compose(menu, sheet, origin);
       })});
  EXPECT_TRUE(placed);
  ASSERT_GT(sheet.Width(), 0);

  // The radio choices of the snap submenu, below the rest.
  TQuickPopupMenuWindow radios(menu, snap, 1);
  radios.MenuProp.Assign(DefaultMenuProp());
  radios.HandleNeeded();
  radios.Layout(origin.X + 40, origin.Y + 220);
  radios.SelectItem(&snap.Items(3), false, false);
  TDIB picture;
  test::Render(radios, picture);
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) sheet.SetPixel24(40 + x, 220 + y, picture.GetPixel24(x, y));
  test::WriteSheetPng(sheet, "menu.png");
}

}  // namespace
}  // namespace orv
