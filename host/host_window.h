// The host's main window: the plug-in's editor inside a resizable frame, the hint bar under it, a menu
// for the song play switch and for saving and opening a project, idle ticks for the plug-in, and the
// audio thread that feeds the plug-in and plays its output. User-interface thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "host/audio_driver.h"
#include "host/host_script.h"
#include "host/loop_source.h"
#include "host/plug_host.h"

namespace orv {

struct THostOptions {
  std::string PluginPath;    // the plug-in library
  std::string InputFile;     // a WAV file that feeds the plug-in in a loop instead of the input device
  std::string Project;       // a project to open at start
  std::string Sample;        // an audio file that the editor opens at start
  std::string ScriptFolder;  // not empty: the scripted run, which saves its take and picture there
  int Rate = 44100;
  int BlockFrames = 512;
  bool NoDevices = false;  // run on the clock
};

// The keys that the host keeps for itself; every other key goes to the plug-in's editor. Ctrl+S and
// Ctrl+O stay with the editor, which saves and loads its sample with them.
enum THostKey { hkNone, hkSaveProject, hkOpenProject, hkSongPlay };
THostKey HostKeyOf(WPARAM Key, bool Ctrl, bool Shift);

class THostWindow {
 public:
  explicit THostWindow(THostOptions Options);
  ~THostWindow();
  THostWindow(const THostWindow&) = delete;
  THostWindow& operator=(const THostWindow&) = delete;

  // Makes the window, opens the plug-in and starts the audio; false with a message when that fails.
  bool Open(std::string& Error);
  // Runs the message loop until the window is closed; the exit code.
  int Run();
  // Why a scripted run failed; empty when it did not.
  std::string ScriptError() const { return Script_ ? Script_->Error() : std::string(); }

  bool SaveProject(const std::string& FileName);
  bool OpenProject(const std::string& FileName);

 private:
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
  static LRESULT CALLBACK HintBarProc(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);
  LRESULT Handle(UINT Msg, WPARAM WParam, LPARAM LParam);
  void Layout();
  void ClosePlug();
  void Command(int Id);
  void SetHintText(std::string Text);

  THostOptions Options_;
  HWND Window_ = nullptr;
  HWND EditorArea_ = nullptr;
  HWND HintBar_ = nullptr;
  std::unique_ptr<TPlugHost> Host_;
  TAudioDriver Audio_;
  std::string HintText_;
  bool SongPlaying_ = false;
  TLoopSource Input_;
  std::unique_ptr<THostScript> Script_;
  bool ScriptRunning_ = false;
};

}  // namespace orv
