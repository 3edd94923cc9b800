// The editor module's process-wide state besides its folders: the registry key under which the
// frames keep their settings, the list of recently loaded sample files and the envelope state
// clipboard. Every editor frame of the process shares them; of two frames that save their settings
// the last one wins. User-interface thread only.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/stream.h"

namespace orv {

// The plug-in's key under HKEY_CURRENT_USER, set by the plug-in before it makes its editor. While it
// is empty nothing is read from or written to the registry.
const std::string& PlugRegKey();
void SetPlugRegKey(std::string Key);

// The recent sample files, newest first: empty until the settings are first loaded, then exactly
// `RecentFileCount` entries, unused ones empty.
inline constexpr int RecentFileCount = 10;
std::vector<std::string>& RecentFiles();
// FileName becomes entry 0. Its first equal entry (compared exactly, all but the last looked at)
// makes room, or else the last entry goes; the entries before it move one place down. An empty list
// stays empty.
void PushRecentFile(std::vector<std::string>& Files, const std::string& FileName);
// `RecentFileCount` entries from the stored names in order, skipping those that Exists refuses; the
// rest empty.
std::vector<std::string> CollectRecentFiles(std::span<const std::string> Stored,
                                            const std::function<bool(const std::string&)>& Exists);
// The file name without its folder, as a recent-file item shows it.
std::string_view FileNameOnly(std::string_view FileName);

// The envelope state clipboard: the .fnv stream of the last copied state. It keeps its size, so a
// shorter state overwrites the start of a longer one.
TMemoryStream& EnvStateClipboard();

}  // namespace orv
