// The host program's entry: reads the command line, opens the window and runs it.
#include <windows.h>
//
#include <ole2.h>
#include <shellapi.h>

#include <cstdio>

#include "host/host_options.h"
#include "host/plug_host.h"
#include "platform/forms/win_text.h"

int main() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> args;
  for (int i = 1; i < count; ++i) args.push_back(orv::Narrow(wide[i]));
  // CommandLineToArgvW returns one block, so a single LocalFree releases all the strings once they
  // are copied.
  LocalFree(wide);

  const orv::THostCommand command = orv::ParseHostCommand(args, orv::ProgramFolder());
  // Help is tested before Error, so --help followed by a wrong option still prints the usage and
  // returns 0.
  if (command.Help) {
    std::fputs(orv::HostUsage, stdout);
    return 0;
  }
  if (!command.Error.empty()) {
    std::fprintf(stderr, "%s\nOrvaneHost --help explains the options.\n", command.Error.c_str());
    return 2;
  }
  OleInitialize(nullptr);
  int code = 1;
  {
    // This inner scope destroys the window, and the plug-in with it, before OleUninitialize runs;
    // code stays 1 when Open fails.
    orv::THostWindow window(command.Options);
    std::string error;
    if (window.Open(error)) {
      code = window.Run();
      if (const std::string failure = window.ScriptError(); !failure.empty())
        std::fprintf(stderr, "%s\n", failure.c_str());
    } else {
      std::fprintf(stderr, "%s\n", error.c_str());
    }
  }
  OleUninitialize();
  return code;
}
