// The hint bar's reading of the plug-in's texts: the codes at the start of a long hint (right-click
// mark, parameter mark, a shortcut, a waiting state, scrub direction, progress) apart from the text
// they lead. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

namespace orv {

inline constexpr int NoProgress = -1;

struct THintMarkup {
  bool RightClick = false;  // the control also acts on a right click
  bool Param = false;       // a parameter's control
  bool Waiting = false;
  int Scrub = 0;              // +1 forward, -1 backward; Text is then the speed
  int Progress = NoProgress;  // 0 (nothing done) to 20 (all done)
  std::string Keys;           // a shortcut shown before the text
  std::string Text;
};

THintMarkup ParseHintMarkup(std::string_view Hint);

}  // namespace orv
