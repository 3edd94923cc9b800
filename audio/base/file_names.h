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

}  // namespace orv
