// How the editor opens a tool: when the sample meets the tool's precondition, recording stops, the
// dialog is made, attached to the editor, shown modally, applied when accepted (not applied and no undo
// step otherwise), its settings saved, and freed. User-interface thread only.
#pragma once

#include <functional>
#include <memory>

#include "editor/tools/res_module_win.h"
#include "editor/tools/tool_form_win.h"

namespace orv {

enum class TToolNeeds { Frames, ClipboardWAV, Nothing };

// Whether the editor's sample meets the precondition.
bool ToolMayRun(const TMEnvEditor& Editor, TToolNeeds Needs);

// Steps from `SetEditor` to `FormDestroy` on a made dialog; true when it was accepted.
bool RunToolDialog(TMEBaseModalForm& Dialog, TMEnvEditor& Editor);

// The whole launch of a dialog of class T; Setup runs before it is attached. True when it was shown
// and accepted.
template <class T>
bool LaunchTool(TMEnvEditor& Editor, TToolNeeds Needs, const std::function<void(T&)>& Setup = {}) {
  if (!ToolMayRun(Editor, Needs)) return false;
  Editor.DoDispatch(MEDispatch_StopRecording, 0, 0);
  MEResModule();
  const auto dialog = std::make_unique<T>();
  if (Setup) Setup(*dialog);
  return RunToolDialog(*dialog, Editor);
}

}  // namespace orv
