// The analysis window of the transient slicer, made when the library loads.
#include <span>

#include "audio/dsp/windows.h"
#include "audio/engines/beat_detector.h"

namespace orv {
namespace {

std::array<float, BeatWindowSize> MakeBeatWindow() {
  std::array<float, BeatWindowSize> window{};
  MakeWindow(window, WindowHamming);
  return window;
}

float SumOf(const std::array<float, BeatWindowSize>& window) {
  float sum = 0.0f;
  for (const float value : window) sum += value;
  return sum;
}

}  // namespace

const std::array<float, BeatWindowSize> BeatWindow = MakeBeatWindow();
const float BeatWindowNorm = 1.0f / SumOf(BeatWindow);

}  // namespace orv
