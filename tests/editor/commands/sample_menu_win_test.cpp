/*
 * Joins the captions of the sample menu's top level into one string, so a missing, extra or moved
 * entry fails a single comparison, then checks the editor's pointers to its nine submenus.
 */
#include <string>

#include "command_fixture.h"

namespace orv::commandtest {
namespace {

TEST_F(CommandTest, TheSampleMenuHasItsSubmenusInOrder) {
  std::string captions;
  TMenuItem& root = Editor.WAVOptionsMenu.Items();
  for (int i = 0; i < root.Count(); ++i) captions += root.Items(i).Caption() + "|";
  EXPECT_EQ(captions, "&File|F&ormat|-|&Edit|&Tools|&Regions|-|&View|&Snap|Se&lect|&Zoom|");
  for (TQuickMenuItem* submenu :
       {Editor.FileMenu, Editor.FormatMenu, Editor.EditMenu, Editor.ToolsMenu, Editor.RegionsMenu,
        Editor.ViewMenu, Editor.SnapMenu, Editor.SelectMenu, Editor.ZoomMenu})
    EXPECT_NE(submenu, nullptr);
}

}  // namespace
}  // namespace orv::commandtest
