// The progress hook through which long operations report how far they are. The plug-in installs the
// hook, which shows Position of Total and `ProgressCaption`. User-interface thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace orv {

using TProgressEvent = std::function<void(const void* Sender, int Position, int Total)>;

// Empty until the plug-in installs its handler.
extern TProgressEvent ProgressHook;
// The text shown with the progress: set by `ProgressMsg`, or directly by an operation before it
// reports.
extern std::string ProgressCaption;

// Calls the hook when one is installed.
void DoProgress(const void* Sender, int Position, int Total);
// With a hook installed: sets `ProgressCaption` to Caption, then calls the hook. Without one nothing
// happens, and the caption stays.
void ProgressMsg(const void* Sender, std::string_view Caption, int Position, int Total);

}  // namespace orv
