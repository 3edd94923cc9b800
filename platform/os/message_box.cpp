/*
 * Splits messages into caption and text and passes them, with the shared owner window, to the
 * system side in detail.
 */
#include "platform/os/message_box.h"

namespace orv {
namespace {

void* Owner = nullptr;
constexpr char CaptionBar = '|';

}  // namespace

void SetMessageBoxOwner(void* window) { Owner = window; }
void* MessageBoxOwner() { return Owner; }

TMessageParts SplitMessage(std::string_view Msg) {
  // Only the first bar splits: "Save|a|b" gives the caption "Save" and the text "a|b".
  const std::size_t bar = Msg.find(CaptionBar);
  if (bar == std::string_view::npos) return {std::string(Msg), std::string(Msg)};
  return {std::string(Msg.substr(0, bar)), std::string(Msg.substr(bar + 1))};
}

int MsgBox(std::string_view Msg, int Flags) {
  const TMessageParts parts = SplitMessage(Msg);
  return detail::ShowMessageBox(Owner, parts.Text, parts.Caption, Flags);
}

void DebugMsg(std::string_view Msg) {
  // Does not go through SplitMessage, so a bar in Msg stays in the text.
  detail::ShowMessageBox(Owner, std::string(Msg), "Debug", detail::InformationFlags());
}

}  // namespace orv
