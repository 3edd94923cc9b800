#include "editor/tools/script_launch_win.h"

#include "editor/tools/script_tool_win.h"
#include "editor/tools/tool_launch_win.h"

namespace orv {

void BuildScriptLauncher(TMEnvEditor& Editor) {
  if (TQuickMenuItem* item = Editor.RunScriptMenu)
    item->OnClick = [&Editor](TObject& Sender) {
      Editor.RunScriptMenuClick(static_cast<TMenuItem&>(Sender));
    };
}

// The dialog's own "Run" applies the script; after it closes nothing is left to do.
void TMEnvEditor::RunScriptMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LaunchTool<TMEScriptToolForm>(*this, TToolNeeds::Nothing);
}

}  // namespace orv
