/*
 * Splits a plug-in hint into its leading codes and the text after them: one loop strips codes from
 * the front of a view until none matches, and what is left becomes Text.
 */
#include "host/hint_markup.h"

#include <algorithm>

#include "plugin/host_interface.h"

namespace orv {

THintMarkup ParseHintMarkup(std::string_view Hint) {
  THintMarkup markup;
  auto takes = [&](std::string_view Code) {
    if (!Hint.starts_with(Code)) return false;
    Hint.remove_prefix(Code.size());
    return true;
  };
  for (;;) {
    if (takes(hint::RightClick)) {
      markup.RightClick = true;
    } else if (takes(hint::Param)) {
      markup.Param = true;
    } else if (takes(hint::Waiting)) {
      markup.Waiting = true;
    } else if (takes(hint::ScrubForward)) {
      markup.Scrub = 1;
    } else if (takes(hint::ScrubBackward)) {
      markup.Scrub = -1;
    } else if (Hint.size() >= 3 && takes(hint::Progress)) {
      // A hint of fewer than three characters is not read as progress, so a step character is
      // there to read; one outside the scale is clamped to the nearer end.
      markup.Progress = std::clamp(Hint.front() - hint::ProgressFirst, 0, hint::ProgressSteps);
      Hint.remove_prefix(1);
    } else if (takes("^^")) {
      // The keys run to the next code mark; without one the whole rest is the text.
      const auto end = Hint.find(hint::Code);
      if (end == std::string_view::npos) break;
      markup.Keys = Hint.substr(0, end);
      Hint.remove_prefix(end + 1);
    } else {
      break;
    }
  }
  markup.Text = Hint;
  return markup;
}

}  // namespace orv
