// The detector object and its three steps.
#include "audio/engines/beat_detector.h"

namespace orv {

TBeatDetector::TBeatDetector() = default;

TBeatDetector::~TBeatDetector() { Clear(); }

void TBeatDetector::Clear() {
  Source = nullptr;
  Work.FreeData();
  Slices.clear();
  Strength.clear();
  Bands.clear();
  FrameCount = 0;
}

void TBeatDetector::Analyse(TWAVSample& Sample) {
  Clear();
  Source = &Sample;
}

void TBeatDetector::FindSlices() { Slices.clear(); }

void TBeatDetector::AddMarkers(TWAVSample& Sample) {
  Sample.DeleteAllRegions(rkRegions);
  for (const TBDSlice& slice : Slices) Sample.AddRegion("", slice.MarkerFrame, MarkerEnd);
}

void TBeatDetector::MeasureBands() {}
void TBeatDetector::BandStrengths(bool) {}
void TBeatDetector::PickSlices() {}

}  // namespace orv
