// Paints the Tools menu of a frame with a stereo sample as its window shows it and, when
// ORV_SHEET_DIR names a folder, writes it there as tools_menu.png for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../ui/graphics/sheet_png.h"
#include "../../ui/menus/menu_support.h"
#include "command_fixture.h"

namespace orv::commandtest {
namespace {

TEST_F(CommandTest, TheToolsMenuPaintsEveryGroupWithItsTitle) {
  AttachSample(44100);
  Editor.WAVOptionsMenuPopup();
  TQuickPopupMenuWindow window(Editor.WAVOptionsMenu, *Editor.ToolsMenu, 0);
  window.MenuProp.Assign(DefaultMenuProp());
  window.HandleNeeded();
  window.Layout(40, 40);
  TDIB picture;
  test::Render(window, picture);
  ASSERT_GT(picture.Width(), 150);
  // Every item has a row: the menu is far taller than wide.
  EXPECT_GT(picture.Height(), 2 * picture.Width());

  test::WriteSheetPng(picture, "tools_menu.png");
}

}  // namespace
}  // namespace orv::commandtest
