// What spectrum matching does: a source and a target profile (average magnitude spectra of two
// selections, possibly of different samples) are smoothed and divided bin by bin into a correction
// curve; applying it convolves a range with the impulse built from the correction, level-matched and
// mixed with the dry signal. Audio with the target's spectrum then takes the source's. The profiles
// belong to the process and outlive the dialogs. User-interface thread only.
#pragma once

#include "audio/sample/wav_sample.h"

namespace orv {

inline constexpr int SpecMatchWheelScale = 256;  // the wheels' full turn
inline constexpr float ProfilePeak = 2.0f;
inline constexpr float CorrectionPeak = 4.0f;

// The dialog's wheels, as they stand (0..256 each).
struct TSpecMatchSettings {
  int Smooth = 128;    // profile smoothing
  int Threshold = 64;  // target bins below Threshold x 0.001 / 256 are left uncorrected
  int Mix = 256;       // the filtered share of the result
};

// The profiles of the process: mono float curves, empty until acquired.
TWAVSample& SourceProfile();
TWAVSample& TargetProfile();

// Profile := the average spectrum of frames First..Last of Sample, SpectrumCurveBins(rate) + 1 bins
// normalised to a peak of 2.0, with the sample's names, titles and rate. Sample is not changed; what
// runs out of memory leaves Profile as it was.
void AcquireProfile(const TWAVSample& Sample, int First, int Last, TWAVSample& Profile);

// The smoothing width of the wheel: 0.00015625 x (101^(v / 256) - 1) + 1/1024.
double ProfileSmoothingWidth(int Smooth);

// The curves the dialog shows and applies.
struct TMatchCurves {
  TWAVSample Source;      // smoothed
  TWAVSample Target;      // smoothed
  TWAVSample Correction;  // empty without two profiles of one length
};

// Recomputes the curves from the profiles: the correction is source / target per bin where the
// target reaches the threshold and holds something, else 1.0, smoothed and normalised to 4.0.
void ComputeMatchCurve(const TWAVSample& Source, const TWAVSample& Target, const TSpecMatchSettings& Settings,
                       TMatchCurves& Curves);

// Filters frames First..Last of Sample with the correction. False, and Sample unchanged, without a
// correction curve; else Last comes back as the last frame changed. Works on a copy: what runs out of
// memory leaves Sample as it was and passes on.
bool ApplySpectrumMatch(TWAVSample& Sample, const TWAVSample& Correction, int First, int& Last,
                        const TSpecMatchSettings& Settings);

}  // namespace orv
