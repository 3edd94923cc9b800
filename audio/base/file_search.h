// Searching folders for files by extension, and names for new files that do not overwrite existing
// ones. File names are Windows paths in UTF-8. User-interface thread (they touch the file system).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orv {

// FindFiles options, a byte of flags.
using TFindFilesOptions = std::uint8_t;
inline constexpr TFindFilesOptions ffRelativeNames = 1;  // names relative to the start folder
inline constexpr TFindFilesOptions ffNoExtension = 2;    // names without their extension
inline constexpr TFindFilesOptions ffRecurse = 4;        // sub-folders too
inline constexpr TFindFilesOptions ffFirstOnly = 8;      // existence test: nothing is added

// False for "." and "..".
bool IsRealDirName(std::string_view Name);
// Appends a backslash unless Path already ends with one (an empty path becomes a lone backslash).
void AddBackslash(std::string& Path);

// FileName when no file of that name exists; else the first free name counting on from the number
// after its last "_" (take.wav gives take_2.wav, take_5.wav gives take_6.wav).
std::string UniqueFileName(const std::string& FileName);

// Adds to List the files in Folder (and its sub-folders with ffRecurse) whose upper-case extension
// with its dot is one of Exts (".WAV"). Hidden and system entries are not found. True when any file
// matched; an empty Folder gives False, a missing one an empty search.
bool FindFiles(std::string Folder, std::span<const std::string> Exts, std::vector<std::string>& List,
               TFindFilesOptions Options);

}  // namespace orv
