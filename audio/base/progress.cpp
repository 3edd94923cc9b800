/*
 * Passes progress reports to one shared hook; ProgressMsg stores the caption first, since the
 * hook's arguments do not carry it.
 */
#include "audio/base/progress.h"

namespace orv {

TProgressEvent ProgressHook;
std::string ProgressCaption;

void DoProgress(const void* Sender, int Position, int Total) {
  if (ProgressHook) ProgressHook(Sender, Position, Total);
}

void ProgressMsg(const void* Sender, std::string_view Caption, int Position, int Total) {
  if (!ProgressHook) return;
  ProgressCaption = Caption;
  ProgressHook(Sender, Position, Total);
}

}  // namespace orv
