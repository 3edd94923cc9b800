// What the time stretch and pitch shift tool does to a sample: it changes the length and pitch of the
// selection, or stretches the audio from the clipboard and pastes it, either by plain resampling
// (length and pitch together) or through the outside stretch engine in one of its methods.
// User-interface thread only; the hourglass and the update bracket are the caller's.
#pragma once

#include "audio/sample/wav_sample.h"

namespace orv {

inline constexpr int StretchResampleMethod = 0;  // the method list's first entry; 1..6 the engine's
inline constexpr int StretchBlockSize = 256;
inline constexpr int StretchResampleQuality = 6;

// The dialog's controls, as they stand.
struct TStretchSettings {
  int PitchCoarse = 0;  // semitones, -12..12
  int PitchFine = 0;    // cents, -100..100
  int PitchMul = 0;     // -20000..20000, see MulWheelFactor
  int TimeMul = 0;      // -20000..20000
  int Method = 1;       // StretchResampleMethod, or 1 + an engine method
  bool Insert = true;   // the result takes its own length; else it goes into the old one
  int FormantCoarse = 0;
  int FormantFine = 0;
  int FormantMul = 0;
  int FormantOrder = 128;  // 8..512
  double LengthMs = 0;     // the absolute length asked for; 0 or less: none
};

// A multiplier wheel's value v as the factor 2^(v / 10000): -20000..20000 covers 1/4..4.
double MulWheelFactor(int Value);
// The pitch and formant factors of the settings.
double StretchPitchFactor(const TStretchSettings& Settings);
double StretchFormantFactor(const TStretchSettings& Settings);
// An absolute length typed as text: a finite number, else 0 (none).
double StretchLengthFromText(const char* Text);

enum class TStretchOutcome {
  Done,
  Nothing,   // no audio to work on: the sample is unchanged
  NoEngine,  // the stretch engine could not be created: the sample is unchanged
};

// Where the result went and the length factor it was made with.
struct TStretchResult {
  TStretchOutcome Outcome = TStretchOutcome::Nothing;
  int First = 0;
  int Last = -1;
  double Factor = 1.0;
};

// Whether the stretch engine opens for the audio that `StretchSample` would give it with these
// arguments; plain resampling needs none. Without it the sample would stay as it is.
bool StretchEngineReady(const TWAVSample& Sample, const TWAVSample* Clipboard,
                        const TStretchSettings& Settings);

// Stretches frames First..Last of Sample in place or, with a Clipboard sample (float, in paste mode),
// stretches all of it and pastes it at First (fitted to First..Last when HasSelection). Sample
// becomes 32-bit float. Builds the whole result on a copy: what runs out of memory on the way leaves
// Sample as it was and passes on.
TStretchResult StretchSample(TWAVSample& Sample, const TWAVSample* Clipboard, int First, int Last,
                             bool HasSelection, const TStretchSettings& Settings);

}  // namespace orv
