#include "editor/tools/reverb_tool.h"

#include "audio/base/float_math.h"
#include "audio/engines/fft_filter.h"
#include "editor/tools/tool_edit.h"

namespace orv {
namespace {

constexpr double MsPerSecond = 1000.0;

}  // namespace

int ApplyReverb(TWAVSample& Sample, const TWAVSample& Impulse, int First, int Last,
                const TReverbSettings& Settings) {
  if (Sample.Length() == 0) return First - 1;
  int changedLast = First - 1;
  EditOnCopy(Sample, [&](TWAVSample& s) {
    TFFTFilter filter;
    filter.SetTarget(&s);
    filter.LoadImpulse(const_cast<TWAVSample&>(Impulse));
    // The filter gives up without an impulse or an output only when memory runs out.
    if (filter.Impulse.Length() == 0) {
      if (Impulse.Length() == 0) return false;
      throw EOutOfMemory();
    }
    // The filter works at the higher of the two rates, so the delay is counted in its frames: the
    // wheel's milliseconds hold when the impulse was recorded at a higher rate than the sample.
    filter.Latency += Round(static_cast<double>(Settings.Delay) * filter.Impulse.SampleRate() / MsPerSecond);
    filter.Dry = static_cast<float>(Settings.Dry) / ReverbLevelScale;
    filter.Wet = static_cast<float>(Settings.Wet) / ReverbLevelScale;
    filter.ZeroBefore = filter.ZeroAfter = !Settings.UseOutside;
    filter.AddTail = Settings.AddTail;
    int first = First, last = Last;
    FilterAndMix(filter, first, last);
    changedLast = last;
    return true;
  });
  return changedLast;
}

std::string& ImpulseFileName() {
  static std::string name;
  return name;
}

std::string DefaultImpulseFile(const std::string& DataFolder) { return DataFolder + "Reverb\\Default.wav"; }

void RememberImpulseFile(std::span<const std::string> RecentFiles) {
  if (!RecentFiles.empty() && !RecentFiles.front().empty()) ImpulseFileName() = RecentFiles.front();
}

}  // namespace orv
