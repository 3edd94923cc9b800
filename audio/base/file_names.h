// The name and extension parts of file names. File names are Windows paths in UTF-8: the folder part
// ends at the last "\", "/" or ":" in every build. Pure functions: any thread may call them.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The extension of the name part with its dot, upper-cased (".WAV"); empty when there is none.
std::string UpperFileExt(std::string_view FileName);
// The name part without folder and without extension.
std::string FileNameNoExt(std::string_view FileName);
// The name part without folder, lower-cased.
std::string LowerFileName(std::string_view FileName);
// FileName with the extension of its name part replaced by Ext (with its dot), or Ext appended.
std::string ChangeFileExt(std::string_view FileName, std::string_view Ext);

// Name, which comes from outside (a region's name in a WAV file), as one file name that stays in its
// folder: folder separators, the characters Windows refuses, control characters and the dots or
// spaces that Windows would strip at its end become "_", and a device name (CON, COM1.wav, ...) gets
// a "_" in front. Never empty.
std::string SafeFileName(std::string_view Name);

}  // namespace orv
