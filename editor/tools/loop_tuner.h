// What the loop tuner does to a sample: it shortens the loop from its start by a crossfade amount,
// crossfades the loop's end into the audio that leads into the new start, and can smear the loop into
// a weighted sum of copies of itself, shifted by whole periods of the root note and level-matched.
// The dialog keeps an untouched copy of the sample and applies this to a fresh copy on every change.
// User-interface thread only.
#pragma once

#include "audio/sample/wav_sample.h"

namespace orv {

// The dialog's wheels, as they stand.
struct TLoopTunerSettings {
  int Crossfade = 2500;   // 0..5000: the loop is shortened by this many hundredths of a percent
  int Snap = 5;           // 1..7: index into the period multipliers below
  int SmearOrder = 5;     // 1..25: copies summed; 1 smears nothing
  int SmearScale = -250;  // -1000..1000: bends the copies' weights, 0 is a straight ramp
  int SmearGain = 128;    // 64..192: level of the smeared loop, 128 matching the loop's peak
};

inline constexpr int LoopTunerSnapCount = 7;
// Root-note periods per snap step, by Snap - 1; 0 snaps nothing.
inline constexpr int LoopTunerSnapPeriods[LoopTunerSnapCount] = {0, 1, 2, 4, 8, 16, 32};

// The snap period in frames for a root-note period: whole frames (1.0) without a multiplier.
double LoopSnapPeriod(double RootPeriod, int Snap);

// Tunes the loop Start..End of Sample (frames, both inside the sample) in place: the data become
// 32-bit float, the loop runs from the returned new start to End. A loop shorter than one snap period
// keeps its exact length. Raises `EOutOfMemory` before anything is written.
int TuneLoop(TWAVSample& Sample, int Start, int End, double RootPeriod, const TLoopTunerSettings& Settings);

}  // namespace orv
