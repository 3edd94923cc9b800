// The transient slicer: finds the attacks in a sample and turns them into slice markers. The caller
// sets the two band sensitivities, then calls Analyse, FindSlices and AddMarkers in this order.
// Analyse works on a normalised mono copy at the analysis rate, high-passed, and measures a low and a
// high band level every AnalysisHop frames; FindSlices turns the rises of those levels into onset
// strengths and picks the slices; AddMarkers replaces the sample's regions and markers by one marker
// per slice. User-interface thread only; Analyse and FindSlices report through the progress hook.
// What the sample operations raise when memory runs out passes through, and leaves the detector
// cleared.
#pragma once

#include <array>
#include <vector>

#include "audio/sample/wav_sample.h"

namespace orv {

// The analysis runs at this rate whatever the sample's rate, one frame every AnalysisHop work frames
// over a window of BeatWindowSize frames.
inline constexpr int AnalysisRate = 44100;
inline constexpr int AnalysisHop = 16;
inline constexpr int BeatWindowSize = 128;
// Analysis frames per millisecond: AnalysisRate / 1000 / AnalysisHop.
inline constexpr float AnalysisFramesPerMs = 2.75625f;

// The Hamming window of every analysis frame, made once when the library loads, and 1 / its sum.
extern const std::array<float, BeatWindowSize> BeatWindow;
extern const float BeatWindowNorm;

struct TBDSlice {
  int OnsetFrame = 0;     // source frame of the detected onset; 0 when it falls at or before the start
  int MarkerFrame = 0;    // the refined cut frame in the source
  float Strength = 0.0f;  // the onset strength that triggered it
};
using TBDSlices = std::vector<TBDSlice>;

// The two band levels of one analysis frame.
struct TBDBands {
  float Low = 0.0f;   // about 345 to 1723 Hz
  float High = 0.0f;  // 2067 Hz and up
};

class TBeatDetector {
 public:
  TBeatDetector();
  TBeatDetector(const TBeatDetector&) = delete;
  TBeatDetector& operator=(const TBeatDetector&) = delete;
  virtual ~TBeatDetector();

  // Forgets the source, the work copy, the levels, the strengths and the slices.
  void Clear();
  // Clears, then takes Sample as the source (not owned; it must outlive FindSlices and stay
  // unchanged until then) and measures its band levels. A sample without frames gives none.
  void Analyse(TWAVSample& Sample);
  // The onset strengths from the band levels, then Slices, in ascending order. Without frames, or in
  // silence, no slices.
  void FindSlices();
  // Replaces the regions and markers of Sample (its loop stays) by one unnamed marker at the
  // MarkerFrame of every slice, in order. Sample is normally the analysed source.
  void AddMarkers(TWAVSample& Sample);

  // Per analysis frame: the onset strength (the larger of the two bands') and the band levels.
  std::vector<float> Strength;
  std::vector<TBDBands> Bands;
  int FrameCount = 0;

  TWAVSample* Source = nullptr;  // the analysed sample; not owned
  float RateRatio = 1.0f;        // Source's rate / AnalysisRate
  float PeakLevel = 0.0f;        // Source's peak magnitude before normalising
  TWAVSample Work;               // the work copy; its data lives only during Analyse

  // Tuning, at the values a new detector starts with.
  float LowWeight = 1.8f;         // divides the floor of the low band
  float HighWeight = 20.344828f;  // divides the floor of the high band
  float LowRelease = 15.0f;       // release times of the bands, ms
  float HighRelease = 10.0f;
  float LowHold = 20.0f;  // hold times of the bands, ms
  float HighHold = 15.0f;
  float Floor = 1e-10f;          // smallest reference level, -200 dB
  float MinSliceLength = 60.0f;  // shortest slice, ms
  float ReleaseScale = 1.0f;     // multiplies both release times
  float LowSensitivity = 1.0f;   // the caller sets both band sensitivities
  float HighSensitivity = 1.0f;
  float Sensitivity = 5.0f;  // common factor of both

  TBDSlices Slices;

 private:
  // Work := Sample's frames as one channel of floats scaled to a peak of 1.0 (the mean of both
  // channels after scaling, for stereo), as Normalize and ConvertFormat make them on a copy of all of
  // it, but without that copy; PeakLevel := the peak before scaling.
  void MakeWorkCopy(const TWAVSample& Sample);
  // The levels of the two bands over the prepared work copy, which is freed afterwards.
  void MeasureBands();
  // Raises Strength to the onset strength of one band wherever that is larger.
  void BandStrengths(bool high);
  void PickSlices();
};

}  // namespace orv
