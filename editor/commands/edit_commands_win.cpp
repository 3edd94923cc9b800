#include "editor/frame/env_editor.h"

namespace orv {

void TMEnvEditor::BuildFormatMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::BuildEditMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::DelRegionsMenuClick(TMenuItem& Sender) { (void)Sender; }
void TMEnvEditor::WDelMenuClick(TMenuItem& Sender) { (void)Sender; }

}  // namespace orv
