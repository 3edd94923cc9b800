#include "editor/frame/env_editor.h"

namespace orv {

void TMEnvEditor::BuildEnvOptionsMenu() {}
void TMEnvEditor::FlipMenuClick(TMenuItem& Sender) { (void)Sender; }

}  // namespace orv
