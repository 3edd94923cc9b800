// Process-wide values of the plug-in library: the folder of its own file and whether critical
// sections can be tried without waiting. Set when the library is loaded, read from any thread.
#pragma once

#include <string>

namespace orv {

// The folder of the plug-in's library file, with a trailing separator; the base of "Data\" and
// "Artwork\". Empty after the library is unloaded.
const std::string& ModuleFolder();
// Whether the system offers a non-blocking try-enter of a critical section.
bool UseTryEnterCS();

// Module start and end, run as the library is loaded and unloaded (and by programs that link the
// plug-in statically, around its use).
void StartPlugModule();
void EndPlugModule();

}  // namespace orv
