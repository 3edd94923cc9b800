// `TPlugHost`: our small host's side of the plug-in interface. It loads the plug-in library as any
// host would, creates one instance, answers the instance's calls (its folder, hint texts, parameter-menu
// entries, parameter changes, the re-entrant mix lock) and renders through it on the audio thread.
// Everything but `Render` belongs to the user-interface thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/mix_lock.h"
#include "plugin/host_interface.h"

namespace orv {

class TPlugHost final : public TPellixPlugHost {
 public:
  // The longest block that `Render` passes on.
  static constexpr int MaxBlockFrames = 8192;

  explicit TPlugHost(HWND MainWindow);
  ~TPlugHost();
  TPlugHost(const TPlugHost&) = delete;
  TPlugHost& operator=(const TPlugHost&) = delete;

  // Loads the library and creates the instance; false with `Error` set when either fails.
  bool Open(const std::string& LibraryPath);
  // Destroys the instance and unloads the library.
  void Close();
  TPellixPlug* Plug() const { return Plug_; }
  const std::string& Error() const { return Error_; }

  // The instance's state block as the bytes it gives, and those bytes given back (a project).
  bool SaveState(std::vector<char>& Bytes);
  bool RestoreState(const std::vector<char>& Bytes);

  // One block through the instance under the mix lock (audio thread); the input passes through
  // without an instance.
  void Render(const float* In, float* Out, int Frames);
  TMixLock& MixLock() { return MixLock_; }

  // Every text the instance sends to the hint bar.
  std::function<void(const std::string& Text)> OnHintText;
  // A parameter changed on the editor window, or one of the host's menu entries was chosen.
  std::function<void(int Index, int Value)> OnParamChange;
  // Whether the host's "Record changes" entry of a parameter is checked.
  bool RecordsChanges(int Index) const;

  TPlugWord ORV_PLUGCALL Dispatcher(TPlugWord Sender, TPlugWord ID, TPlugWord Index,
                                    TPlugWord Value) override;
  void ORV_PLUGCALL OnParamChanged(TPlugWord Sender, int Index, int Value) override;
  void ORV_PLUGCALL OnHint(TPlugWord Sender, const char* Text) override;
  void ORV_PLUGCALL Reserved3() override {}
  void ORV_PLUGCALL Reserved4() override {}
  void ORV_PLUGCALL Reserved5() override {}
  void ORV_PLUGCALL Reserved6() override {}
  void ORV_PLUGCALL LockMix() override { MixLock_.Lock(); }
  void ORV_PLUGCALL UnlockMix() override { MixLock_.Unlock(); }

 private:
  struct TParamMenu {
    std::vector<std::string> Captions;
    std::vector<TParamMenuEntry> Entries;
  };

  HMODULE Library_ = nullptr;
  TPellixPlug* Plug_ = nullptr;
  std::string Error_;
  std::string Folder_;
  TMixLock MixLock_;
  std::vector<float> Scratch0_, Scratch1_;
  std::vector<TParamMenu> ParamMenus_;
};

// The folder of this program, with a trailing separator.
std::string ProgramFolder();

}  // namespace orv
