// The script tool's launcher: Ctrl+T ("Run script") opens the script dialog over any sample, even an
// empty one. User-interface thread only.
#include "editor/tools/script_tool_win.h"
#include "editor/tools/tool_launch_win.h"

namespace orv {

// The dialog's own "Run" applies the script; after it closes nothing is left to do.
void TMEnvEditor::RunScriptMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LaunchTool<TMEScriptToolForm>(*this, TToolNeeds::Nothing);
}

}  // namespace orv
