// The "Format" and "Edit" submenus and the undo history after a few edits, painted side by side
// and, when ORV_SHEET_DIR names a folder, written there as edit_menus.png for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/png/png_writer.h"
#include "../../ui/menus/menu_support.h"
#include "command_table.h"

namespace orv::commandtest {
namespace {

void WritePng(const TDIB& Image, const char* Name) {
  const char* folder = std::getenv("ORV_SHEET_DIR");
  if (!folder) return;
  test::TPngSpec spec;
  spec.Width = static_cast<std::uint32_t>(Image.Width());
  spec.Height = static_cast<std::uint32_t>(Image.Height());
  for (int y = 0; y < Image.Height(); ++y)
    for (int x = 0; x < Image.Width(); ++x) {
      const std::uint32_t p = Image.GetPixel24(x, y);
      for (const int shift : {16, 8, 0})
        spec.Samples.push_back(static_cast<std::uint16_t>(p >> shift & 0xFF));
    }
  const test::Bytes png = test::WritePng(spec);
  if (FILE* f = std::fopen((std::string(folder) + "/" + Name).c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
}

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
  WritePng(sheet, "edit_menus.png");
}

}  // namespace
}  // namespace orv::commandtest
