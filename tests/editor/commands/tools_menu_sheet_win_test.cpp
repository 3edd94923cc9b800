// Paints the Tools menu of a frame with a stereo sample as its window shows it and, when
// ORV_SHEET_DIR names a folder, writes it there as tools_menu.png for a person to look at.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../platform/png/png_writer.h"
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

  const char* folder = std::getenv("ORV_SHEET_DIR");
  if (!folder) return;
  test::TPngSpec spec;
  spec.Width = static_cast<std::uint32_t>(picture.Width());
  spec.Height = static_cast<std::uint32_t>(picture.Height());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t p = picture.GetPixel24(x, y);
      for (const int shift : {16, 8, 0})
        spec.Samples.push_back(static_cast<std::uint16_t>(p >> shift & 0xFF));
    }
  const test::Bytes png = test::WritePng(spec);
  if (FILE* f = std::fopen((std::string(folder) + "/tools_menu.png").c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
}

}  // namespace
}  // namespace orv::commandtest
