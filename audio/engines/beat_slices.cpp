// Slice picking: each onset strong enough starts a slice at the first loud frame after the onset,
// moved back to a zero crossing, and the search resumes the shortest slice length later.
#include <algorithm>
#include <cstdint>

#include "audio/base/float_math.h"
#include "audio/base/progress.h"
#include "audio/engines/beat_detector.h"

namespace orv {
namespace {

constexpr float OnsetThreshold = 1.0f;  // a frame this strong starts a slice
// The onset is moved back to the earliest frame stronger than EarlyThreshold within EarlyFrames.
constexpr float EarlyThreshold = 0.75f;
constexpr int EarlyFrames = 28;
// The cut lies at the first frame at least this loud relative to the peak, or at a zero crossing up
// to ZeroSearchMs before it.
constexpr float LoudFraction = 0.05f;
constexpr double ZeroSearchMs = 20.0;
// Analysis frame j is centred on work frame j x AnalysisHop + WindowCentre.
constexpr int WindowCentre = BeatWindowSize / 2;

}  // namespace

void TBeatDetector::FindSlices() {
  DoProgress(this, 0, 0);
  Strength.assign(FrameCount, 0.0f);
  BandStrengths(false);
  BandStrengths(true);
  PickSlices();
}

void TBeatDetector::PickSlices() {
  Slices.clear();
  if (!Source || Source->Length() == 0) return;
  const TWAVSample& source = *Source;
  const int length = source.Length();
  // A sample without a rate was analysed as if at the analysis rate.
  const double rate = source.SampleRate() > 0 ? source.SampleRate() : AnalysisRate;
  const int minLength = Round(rate * MinSliceLength / 1000.0);
  const int search = Round(rate * ZeroSearchMs / 1000.0);
  const float loud = LoudFraction * PeakLevel;

  int j = 0;
  while (j < FrameCount) {
    if (Strength[j] < OnsetThreshold) {
      ++j;
      continue;
    }
    int b = std::max(j - EarlyFrames, 0);
    while (!(Strength[b] > EarlyThreshold)) ++b;  // stops at j at the latest
    const int position = b * AnalysisHop + WindowCentre;
    const int f =
        std::clamp(Round((position - WindowCentre) * static_cast<double>(RateRatio)), 0, length - 1);
    TBDSlice slice{.OnsetFrame = 0, .MarkerFrame = 0, .Strength = Strength[j]};
    if (f > 0) {
      slice.OnsetFrame = f;
      int g = f;
      while (g < length - 1 && !(source.GetRMS(g, g) > loud)) ++g;
      slice.MarkerFrame = source.FindZeroCrossing(g, std::max(g - search, 0), g);
    }
    if (slice.MarkerFrame <= length - minLength) Slices.push_back(slice);
    const double resume = Round((static_cast<double>(slice.MarkerFrame) + minLength) / RateRatio);
    j = std::max(j + 1, Round((resume + WindowCentre) / AnalysisHop));
  }
}

void TBeatDetector::AddMarkers(TWAVSample& Sample) {
  Sample.DeleteAllRegions(rkRegions);
  for (const TBDSlice& slice : Slices) Sample.AddRegion("", slice.MarkerFrame, MarkerEnd);
}

}  // namespace orv
