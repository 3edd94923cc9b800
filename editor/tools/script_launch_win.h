// The script tool's menu item: Ctrl+T ("Run script") opens the script dialog over any sample, even
// an empty one. User-interface thread only.
#pragma once

#include "editor/frame/env_editor.h"

namespace orv {

// Sets the handler of the editor's "Run script" item; the owner calls it with `BuildToolLaunchers`.
void BuildScriptLauncher(TMEnvEditor& Editor);

}  // namespace orv
