// The "Format" and "Edit" submenus and the undo history after a few edits, painted side by side
// and, when ORV_SHEET_DIR names a folder, written there as edit_menus.png for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../ui/graphics/sheet_png.h"
#include "../../ui/menus/menu_support.h"
#include "command_table.h"

namespace orv::commandtest {
namespace {

TEST_F(CommandTableTest, EditMenusSheet) {
  AttachSample(4000, 44100, 2, sfFloat32);
  Editor.ResetUndo();
  Press(*Editor.WClearMenu);
  Press(*Editor.WSilenceMenu);
  Press(*Editor.WAVMonoMenu);
  Press(*Editor.UndoMenu);
  Editor.SetSelection(Editor.FrameToTime(100), Editor.FrameToTime(900));
  SetClipboard(true);
  Editor.UpdateEditMenus();
  Editor.UndoHistMenu->Click();

  TDIB sheet;
  sheet.CreateSize(760, 420, 24, false);
  for (int y = 0; y < sheet.Height(); ++y)
    for (int x = 0; x < sheet.Width(); ++x) sheet.SetPixel24(x, y, 0x404048);
  int left = 10;
  for (TQuickMenuItem* menu : {Editor.FormatMenu, Editor.EditMenu, Editor.UndoHistMenu}) {
    TQuickPopupMenuWindow window(Editor.WAVOptionsMenu, *menu, 1);
    window.MenuProp.Assign(DefaultMenuProp());
    window.HandleNeeded();
    window.Layout(left, 10);
    TDIB picture;
    test::Render(window, picture);
    ASSERT_GT(picture.Width(), 0);
    ASSERT_LE(left + picture.Width(), sheet.Width());
    for (int y = 0; y < picture.Height() && y + 10 < sheet.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x) sheet.SetPixel24(left + x, 10 + y, picture.GetPixel24(x, y));
    left += picture.Width() + 10;
  }
  test::WriteSheetPng(sheet, "edit_menus.png");
}

}  // namespace
}  // namespace orv::commandtest
