/*
 * Takes average spectra of selections, divides a smoothed source by a smoothed target into a
 * correction curve, and filters a range with the impulse built from it. The two process-wide
 * profiles are the only state kept between calls; the other functions work on what their callers
 * pass in. Both profiles must be acquired before a correction can come out, and filtering refuses
 * an empty one.
 */
#include "editor/tools/spectrum_match.h"

#include <cmath>

#include "audio/dsp/fft.h"
#include "audio/engines/fft_filter.h"
#include "editor/tools/eq_tool.h"
#include "editor/tools/tool_edit.h"

namespace orv {
namespace {

constexpr double ThresholdUnit = 0.001;

// A curve the filter can build an impulse from: 2^k + 1 points.
bool IsSpectrumCurve(const TWAVSample& curve) {
  // 1025 points pass, as 1024 is a power of two; 1000 points fail. An empty correction fails the
  // first test, before FFTOrder sees it.
  const int points = curve.Length();
  return points > 2 && (1 << FFTOrder(points - 1)) + 1 == points;
}

void CopyCurve(const TWAVSample& from, TWAVSample& to) {
  to.Assign(const_cast<TWAVSample&>(from), saEverything | saCopyData);
}

}  // namespace

TWAVSample& SourceProfile() {
  static TWAVSample profile(1, sfFloat32, 0, false);
  return profile;
}

TWAVSample& TargetProfile() {
  static TWAVSample profile(1, sfFloat32, 0, false);
  return profile;
}

void AcquireProfile(const TWAVSample& Sample, int First, int Last, TWAVSample& Profile) {
  TWAVSample copy;
  // The filter takes a non-const target, so it scans a copy and Sample stays untouched.
  copy.Assign(const_cast<TWAVSample&>(Sample), saEverything | saCopyData);
  TFFTFilter filter;
  filter.SetTarget(&copy);
  TWAVSample profile;
  profile.Assign(copy, saNames | saTitles | saRate);
  profile.SetFormat(1, sfFloat32);
  // The length follows from the sample rate, so profiles of samples with different rates may
  // differ in length and then give no correction.
  if (!profile.SetLength(SpectrumCurveBins(copy.SampleRate()) + 1, true)) throw EOutOfMemory();
  filter.ScanSpectrum(First, Last, profile);
  profile.Normalize(0, profile.Length() - 1, ProfilePeak, false);
  // Comes last: the steps before it, which may throw, have touched only the local profile.
  Profile.Assign(profile, saEverything | saMoveData);
}

double ProfileSmoothingWidth(int Smooth) {
  // The width grows exponentially and never reaches zero: 0 gives 0.00098, 128 about 0.0024, 256
  // about 0.0166.
  return 0.00015625 * (std::pow(101.0, static_cast<double>(Smooth) / SpecMatchWheelScale) - 1) + 1.0 / 1024;
}

void ComputeMatchCurve(const TWAVSample& Source, const TWAVSample& Target, const TSpecMatchSettings& Settings,
                       TMatchCurves& Curves) {
  CopyCurve(Source, Curves.Source);
  CopyCurve(Target, Curves.Target);
  // Emptied before the length test below, so an early return can't leave an older correction
  // behind.
  Curves.Correction.FreeData();
  Curves.Correction.SetFormat(1, sfFloat32);
  Curves.Correction.SetSampleRate(Curves.Source.SampleRate(), 0);
  Curves.Correction.Title = "Correction";

  const double width = ProfileSmoothingWidth(Settings.Smooth);
  TFFTFilter filter;
  filter.SmoothCurve(Curves.Source, width);
  filter.SmoothCurve(Curves.Target, width);
  const int bins = Curves.Source.Length();
  if (bins == 0 || bins != Curves.Target.Length()) return;

  if (!Curves.Correction.SetLength(bins, false)) throw EOutOfMemory();
  // The default wheel position 64 gives 0.00025, compared with the smoothed target.
  const float threshold = static_cast<float>(Settings.Threshold * ThresholdUnit / SpecMatchWheelScale);
  const std::span<const float> source = Curves.Source.Values<float>();
  const std::span<const float> target = Curves.Target.Values<float>();
  const std::span<float> correction = Curves.Correction.WritableValues<float>();
  // A bin the target has nothing in cannot be divided by, whatever the threshold: it stays as it is.
  for (int i = 0; i < bins; ++i)
    correction[i] = target[i] >= threshold && target[i] > 0 ? source[i] / target[i] : 1.0f;
  Curves.Correction.Changed();
  filter.SmoothCurve(Curves.Correction, width);
  // Only the shape of the curve survives this; the overall level is left to MatchLevel when the
  // correction is applied.
  Curves.Correction.Normalize(0, bins - 1, CorrectionPeak, false);
}

bool ApplySpectrumMatch(TWAVSample& Sample, const TWAVSample& Correction, int First, int& Last,
                        const TSpecMatchSettings& Settings) {
  if (Sample.Length() == 0 || !IsSpectrumCurve(Correction)) return false;
  return EditOnCopy(Sample, [&](TWAVSample& s) {
    TFFTFilter filter;
    filter.SetTarget(&s);
    TWAVSample curve;
    CopyCurve(Correction, curve);
    filter.ImpulseFromCurve(curve, false, true);
    // The correction was checked to be a spectrum curve: the filter gives up without an impulse or
    // an output only when memory runs out.
    if (filter.Impulse.Length() == 0) throw EOutOfMemory();
    filter.MatchLevel = true;
    // The shares add up to 1: Mix 64 gives 0.25 wet and 0.75 dry.
    filter.Wet = static_cast<float>(Settings.Mix) / SpecMatchWheelScale;
    filter.Dry = 1 - filter.Wet;
    int first = First;
    FilterAndMix(filter, first, Last);
    return true;
  });
}

}  // namespace orv
