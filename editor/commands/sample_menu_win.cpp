// The frame's menus as a whole: the sample menu's top level, in which each concern fills its own
// submenu, and the region and envelope menus.
#include "editor/commands/menu_table.h"

namespace orv {

void TMEnvEditor::BuildCommandMenus() {
  TMenuItem& root = WAVOptionsMenu.Items();
  root.SetAutoHotkeys(maManual);
  root.SetAutoLineReduction(maManual);
  static constexpr TMenuRow TopLevel[] = {
      // The recent files follow the list each time the submenu opens.
      {.Item = &TMEnvEditor::FileMenu, .Caption = "&File", .Click = &TMEnvEditor::FileMenuClick},
      {.Item = &TMEnvEditor::FormatMenu, .Caption = "F&ormat"},
      {.Caption = "-"},
      {.Item = &TMEnvEditor::EditMenu, .Caption = "&Edit"},
      {.Item = &TMEnvEditor::ToolsMenu, .Caption = "&Tools"},
      {.Item = &TMEnvEditor::RegionsMenu, .Caption = "&Regions"},
      {.Caption = "-"},
      {.Item = &TMEnvEditor::ViewMenu, .Caption = "&View"},
      {.Item = &TMEnvEditor::SnapMenu, .Caption = "&Snap"},
      {.Item = &TMEnvEditor::SelectMenu, .Caption = "Se&lect"},
      {.Item = &TMEnvEditor::ZoomMenu, .Caption = "&Zoom"},
  };
  AddMenuRows(*this, root, TopLevel);
  BuildFileMenu(*FileMenu);
  BuildFormatMenu(*FormatMenu);
  BuildEditMenu(*EditMenu);
  BuildToolsMenu(*ToolsMenu);
  BuildRegionsMenu(*RegionsMenu);
  BuildViewMenu(*ViewMenu);
  BuildSnapMenu(*SnapMenu);
  BuildSelectMenu(*SelectMenu);
  BuildZoomMenu(*ZoomMenu);
  WAVOptionsMenu.OnPopup = [this](TObject&) { WAVOptionsMenuPopup(); };
  BuildRegionMenu();
  BuildEnvOptionsMenu();
}

}  // namespace orv
