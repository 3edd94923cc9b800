// The host program's command line. Pure; any thread.
#pragma once

#include <string>
#include <vector>

#include "host/host_window.h"

namespace orv {

extern const char* const HostUsage;

struct THostCommand {
  THostOptions Options;
  bool Help = false;
  std::string Error;  // not empty when the line cannot be read
};

// Arguments after the program's name; the plug-in path defaults to the one beside Folder.
THostCommand ParseHostCommand(const std::vector<std::string>& Args, const std::string& Folder);

}  // namespace orv
