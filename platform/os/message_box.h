// Message boxes owned as the application's own boxes are: by the active window of the calling
// thread, else by the owner set here (the application's window). User-interface thread; the owner is
// process-wide. Outside Windows no box is shown and the result is 0.
#pragma once

#include <string>
#include <string_view>

namespace orv {

// The window that owns the boxes when no window of the thread is active (null: none); the
// application sets its window, a dialog that must keep its boxes may set itself for a while.
void SetMessageBoxOwner(void* window);
void* MessageBoxOwner();

struct TMessageParts {
  std::string Caption;
  std::string Text;
};

// The part of Msg before its first "|" is the caption, the part after it the text; without a bar the
// whole message is both.
TMessageParts SplitMessage(std::string_view Msg);

// Shows Msg split as above with the system's message box flags; returns the button pressed.
int MsgBox(std::string_view Msg, int Flags);
// Shows Msg under the caption "Debug" with the information icon.
void DebugMsg(std::string_view Msg);

namespace detail {
// The system side: one box with that text, caption and flags.
int ShowMessageBox(void* owner, const std::string& text, const std::string& caption, int flags);
int InformationFlags();
}  // namespace detail

}  // namespace orv
