#include "editor/frame/env_editor.h"

namespace orv {

void TMEnvEditor::LoadSaveSettings(bool Save) { (void)Save; }
void TMEnvEditor::UpdateRecentFiles() {}
void TMEnvEditor::FileMenuClick(TMenuItem& Sender) { (void)Sender; }
void TMEnvEditor::RecentFileClick(TMenuItem& Sender) { (void)Sender; }

}  // namespace orv
