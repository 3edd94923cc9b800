// What the convolution reverb does to a sample: convolves a range with an impulse response through the
// FFT filter, with dry and wet levels, a delay in milliseconds, the audio around the range read or
// taken as silence, and the reverb tail added after the range. Also the impulse file that the next
// reverb dialog opens. User-interface thread only.
#pragma once

#include <span>
#include <string>

#include "audio/sample/wav_sample.h"

namespace orv {

inline constexpr int ReverbLevelScale = 256;  // the level wheels' unity

// The dialog's controls, as they stand.
struct TReverbSettings {
  int Delay = 0;            // milliseconds, -1000..1000: shifts the wet signal
  int Dry = 256;            // 0..256
  int Wet = 64;             // 0..256
  bool UseOutside = false;  // the audio before and after the range feeds the reverb
  bool AddTail = true;      // the tail runs past the range, added onto what follows
};

// Convolves frames First..Last of Sample with Impulse, which is read and not changed.
// Returns the last frame changed, the tail included, or First - 1 for an empty sample. Works on a
// copy: what runs out of memory leaves Sample as it was and passes on.
int ApplyReverb(TWAVSample& Sample, const TWAVSample& Impulse, int First, int Last,
                const TReverbSettings& Settings);

// The impulse file the reverb dialogs open, process-wide: empty until the first dialog defaults it.
std::string& ImpulseFileName();
// The shipped room under the data folder (which ends with a backslash).
std::string DefaultImpulseFile(const std::string& DataFolder);
// When a reverb dialog closes: the file most recently loaded by an editor frame (the first of the
// recent files) is the next dialog's impulse; with no recent file the name stays.
void RememberImpulseFile(std::span<const std::string> RecentFiles);

}  // namespace orv
