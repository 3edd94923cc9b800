// `THostScript`: the host's scripted run, for machines without a screen. It presses record, lets one
// pass of the input file go into the plug-in, releases record, plays the take back while it keeps
// what the plug-in plays, saves that as take.wav and the window as window.bmp in a folder, and ends.
// `Step` belongs to the user-interface thread, at each idle tick; `FeedsInput` and `Keep` are for the
// audio thread and neither wait nor allocate.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "plugin/host_interface.h"

namespace orv {

class THostScript {
 public:
  // TakeFrames: how long the take runs, one pass of the input, at Rate frames a second.
  THostScript(std::string Folder, int TakeFrames, int Rate);

  // One step; false once the run is over, with Error set when a file could not be written.
  bool Step(TPellixPlug& Plug, std::int64_t FramesRendered, HWND Window);
  const std::string& Error() const { return Error_; }

  // Whether the input feeds the plug-in now; it starts from its beginning once, into the take.
  bool FeedsInput() const { return FeedsInput_.load(std::memory_order_relaxed); }
  // The plug-in's output of one block, kept while the take plays back.
  void Keep(const float* Out, int Frames);

 private:
  enum class TPhase { Start, Arming, Recording, Settling, Playing, Done };

  bool Finish(HWND Window);

  std::string Folder_;
  int TakeFrames_;
  int Rate_;
  TPhase Phase_ = TPhase::Start;
  std::int64_t PhaseStart_ = 0;
  int Ticks_ = 0;
  bool PictureTaken_ = false;
  std::string Error_;
  std::atomic<bool> FeedsInput_{false};
  std::atomic<bool> Keeping_{false};
  std::vector<float> Kept_;
  std::atomic<int> KeptFrames_{0};
};

// The client area of Window as it is on the screen, written as a 24-bit BMP file; false on failure.
bool SaveWindowPicture(HWND Window, const std::string& FileName);

}  // namespace orv
