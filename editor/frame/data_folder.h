// The editor's data folder beside the library file and what lives under it: the spectrum gradients,
// the undo files and the start folders of the file dialogs. Every editor frame of the process shares
// them; the last folder a dialog was confirmed in is where the next dialog of that kind starts.
// Process-wide; user-interface thread only.
#pragma once

#include <array>
#include <string>

namespace orv {

// Ends with a backslash; empty until the owner sets it.
const std::string& DataFolder();
// The data folder, with the closing backslash added when it is missing; the undo folder becomes its
// "Undo\" and the dialogs' start folders its "Samples", "Envelopes", "LFO" and "Maps". An empty folder
// clears them all: undo audio then stays in memory.
void SetDataFolder(std::string Folder);

// The start folders of the file dialogs, without a trailing backslash, by what is edited + 1 (the
// waveform -1, an envelope 0, an LFO 1, a map 2).
inline constexpr int FileFolderCount = 4;
using TFileFolders = std::array<std::string, FileFolderCount>;
TFileFolders& FileFolders();
// The start folder for what a frame edits; a kind outside the list takes the map's.
std::string& FileFolder(int Kind);
// The folder of a file name, without a trailing backslash unless it is a drive's root ("C:\").
std::string FolderOfFile(const std::string& FileName);

}  // namespace orv
