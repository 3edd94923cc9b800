/*
 * Turns the argument list into a THostCommand in one pass from left to right: text options go
 * straight into their field, numbers are checked against fixed limits, and the first bare argument
 * becomes the input file. The first error ends the pass and is handed back as text, since nothing
 * here prints or exits. The rule that ties two options together is checked after the pass.
 */
#include "host/host_options.h"

#include <charconv>

namespace orv {
namespace {

// Appended to Folder as it is, so Folder has to end with a backslash.
constexpr const char* DefaultPlugin = "Plugins\\Orvane\\Orvane.dll";
// The usage text and the error messages repeat these limits as plain text; change them together.
constexpr int MinRate = 8000, MaxRate = 192000;
constexpr int MinBlock = 16, MaxBlock = 8192;

bool ReadInt(const std::string& Text, int Min, int Max, int& Value) {
  int v = 0;
  const auto [end, error] = std::from_chars(Text.data(), Text.data() + Text.size(), v);
  // from_chars stops at the first character that is no digit, so the end test refuses 48000Hz; an
  // empty text or a number too big for int sets error. Value changes only on success, so a default
  // survives a bad argument.
  if (error != std::errc() || end != Text.data() + Text.size() || v < Min || v > Max) return false;
  Value = v;
  return true;
}

// The options that take a text as it stands.
std::string* TextOption(THostOptions& Options, const std::string& Arg) {
  struct TTextOption {
    const char* Name;
    std::string THostOptions::*Field;
  };
  // Pointers to members let one table serve these options: a new one needs a row here and a line
  // in HostUsage, not another branch in the parser.
  static constexpr TTextOption TextOptions[] = {{"--plugin", &THostOptions::PluginPath},
                                                {"--project", &THostOptions::Project},
                                                {"--sample", &THostOptions::Sample},
                                                {"--script", &THostOptions::ScriptFolder}};
  for (const TTextOption& option : TextOptions)
    if (Arg == option.Name) return &(Options.*option.Field);
  return nullptr;
}

}  // namespace

const char* const HostUsage =
    "OrvaneHost: a small host that loads the Orvane plug-in and shows its editor.\n"
    "\n"
    "Usage: OrvaneHost [options] [input.wav]\n"
    "\n"
    "The audio thread feeds the plug-in from the default input device, or in a loop from input.wav\n"
    "when one is given, and plays its output on the default output device. Without devices it\n"
    "runs on a clock. The hint bar under the editor shows the plug-in's hints and progress.\n"
    "File > Save project keeps the plug-in's whole state in a file, File > Open project gives it\n"
    "back, and File > Load sample asks the plug-in to load an audio file.\n"
    "\n"
    "Options:\n"
    "  --plugin FILE     the plug-in library (default: Plugins\\Orvane\\Orvane.dll beside this program)\n"
    "  --project FILE    open a project saved with File > Save project\n"
    "  --sample FILE     open an audio file in the editor\n"
    "  --rate HZ         the mix rate, 8000 to 192000 (default 44100)\n"
    "  --block FRAMES    the frames of one audio block, 16 to 8192 (default 512)\n"
    "  --no-devices      use no audio device: run on the clock\n"
    "  --script FOLDER   a scripted run, for machines without a screen: presses record, records one\n"
    "                    pass of input.wav (which it needs), releases record, plays the take back,\n"
    "                    writes what it played as FOLDER\\take.wav and the window as\n"
    "                    FOLDER\\window.bmp, and quits; the exit code is 1 when that fails\n"
    "  --help            show this text\n"
    "\n"
    "Keys: F5 switches the song play on and off, Ctrl+Shift+S saves the project, Ctrl+Shift+O\n"
    "opens one; every other key goes to the plug-in's editor.\n";

THostCommand ParseHostCommand(const std::vector<std::string>& Args, const std::string& Folder) {
  THostCommand command;
  THostOptions& options = command.Options;
  // Set before the pass so that --plugin can replace it.
  options.PluginPath = Folder + DefaultPlugin;
  for (std::size_t i = 0; i < Args.size() && command.Error.empty(); ++i) {
    const std::string& arg = Args[i];
    const bool hasValue = i + 1 < Args.size();
    if (arg == "--help" || arg == "-h" || arg == "/?") {
      command.Help = true;
    } else if (arg == "--no-devices") {
      options.NoDevices = true;
    } else if (std::string* value = TextOption(options, arg)) {
      // The step over the value keeps it from being read again as an argument; a value that starts
      // with a dash is taken too.
      if (hasValue)
        *value = Args[++i];
      else
        command.Error = arg + " needs a value.";
    } else if (arg == "--rate" && hasValue) {
      if (!ReadInt(Args[++i], MinRate, MaxRate, options.Rate))
        command.Error = "The rate must be 8000 to 192000.";
    } else if (arg == "--block" && hasValue) {
      if (!ReadInt(Args[++i], MinBlock, MaxBlock, options.BlockFrames))
        command.Error = "The block must be 16 to 8192 frames.";
    } else if (arg.starts_with("-")) {
      command.Error = "Unknown option: " + arg;
    } else if (options.InputFile.empty()) {
      options.InputFile = arg;
    } else {
      command.Error = "Only one input file can be given.";
    }
  }
  // --script may stand before or after the input file, so this test waits until the arguments are
  // read.
  if (command.Error.empty() && !options.ScriptFolder.empty() && options.InputFile.empty())
    command.Error = "A scripted run records its input file: give one.";
  return command;
}

}  // namespace orv
