#include "editor/frame/env_editor.h"

namespace orv {

void TMEnvEditor::BuildFileMenu(TMenuItem& Menu) { (void)Menu; }
void TMEnvEditor::LoadSampleFile(const std::string& FileName) { (void)FileName; }
void TMEnvEditor::StartDragOut(const std::string& Folder) { (void)Folder; }

}  // namespace orv
