// The editor's data folder beside the library file (the spectrum gradients, the dialogs' folders and
// the undo files live under it), ending with a backslash; empty until the owner sets it.
// Process-wide; user-interface thread only.
#pragma once

#include <string>

namespace orv {

const std::string& DataFolder();
// Adds the closing backslash when it is missing.
void SetDataFolder(std::string Folder);

}  // namespace orv
