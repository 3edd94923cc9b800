/*
 * Shows nothing and answers 0 for both button and flags.
 */
#include "platform/os/message_box.h"

namespace orv::detail {

int ShowMessageBox(void*, const std::string&, const std::string&, int) { return 0; }
int InformationFlags() { return 0; }

}  // namespace orv::detail
