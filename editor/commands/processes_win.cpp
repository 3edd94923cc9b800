#include "editor/frame/env_editor.h"

namespace orv {

void TMEnvEditor::BuildToolsMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::SelLeftMenuClick(TMenuItem& Sender) { (void)Sender; }
void TMEnvEditor::SelPrevRegionMenuClick(TMenuItem& Sender) { (void)Sender; }

}  // namespace orv
