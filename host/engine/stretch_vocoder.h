// The phase vocoder behind the polyphonic methods. Frames are taken from the input where the time
// map says and laid down at a fixed hop; each spectral peak's phase advances by its measured
// frequency and the bins around it keep their phase relation to it, so partials stay whole. Both
// channels turn by the rotation found on their sum, so the stereo image stays as it was. Inside an
// attack's span the frames keep the input's phases, so the attack is as sharp as it came in. The
// formant option keeps or moves the spectral envelope against the later pitch change. One object
// belongs to one engine.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "host/engine/stretch_fft.h"
#include "host/engine/stretch_fifo.h"
#include "host/engine/stretch_onsets.h"

namespace orv::engine {

struct TVocoderSettings {
  double WindowSeconds = 0.046;  // rounded to a power of two of frames
  bool Transients = false;
  double Threshold = 0.4;  // of the attack detector
};

class TPhaseVocoder {
 public:
  void Configure(int channels, double sampleRate, const TVocoderSettings& settings);
  // Output length / input length; starts a new run.
  void SetRatio(double ratio);
  // Order: the envelope's resolution, as a quefrency in frames: it follows the spectrum in steps of
  // about SampleRate / Order (0: no envelope work). Warp: the envelope at frequency f is taken from
  // f x Warp of the input's.
  void SetFormants(int order, double warp);
  void Reset();

  int WindowSize() const { return size_; }
  // Input frames (counted from the reset) that suffice for output frames 0 .. OutputEnd - 1.
  std::int64_t InputFor(std::int64_t outputEnd) const;
  // Takes Frames input frames and appends every output frame they complete to Out.
  void Push(const float* const* src, int frames, TPlanarFifo& out);

 private:
  bool NextFrame(TPlanarFifo& out);
  void Bin(const float* spectrum, int k, float& re, float& im) const;
  void ReferenceSpectrum();
  // The distance the phases are measured over, with the earlier frame analysed anew when the last
  // one lies too far away.
  std::int64_t PhaseStep(std::int64_t centre);
  // Each peak's turn from its analysis phase to its synthesis phase.
  void TurnPeaks(bool fresh, bool attack, std::int64_t step);
  // Every bin turns with the peak it follows, and takes that peak's envelope gain.
  void TurnBins(bool envelope);
  void RememberFrame(std::int64_t centre);
  // Overlap-adds the frame and hands on the output that no later frame touches.
  void LayDown(TPlanarFifo& out);
  void Analyse(int channel, std::int64_t centre, float* spectrum);
  void AnalyseSum(std::int64_t centre, float* spectrum);
  void FindPeaks();
  void PeakTop(int k, float floor, double& place, double& height) const;
  void EnvelopeGains();
  double DetectionNeeded(double s) const;

  int channels_ = 1;
  double sampleRate_ = 44100;
  TVocoderSettings settings_;
  int size_ = 2048, half_ = 1024, hop_ = 512, bins_ = 1025;
  double ratio_ = 1;
  int formantOrder_ = 0;
  double warp_ = 1;

  std::unique_ptr<TStretchFFT> fft_;
  std::vector<float> window_, frame_, back_, scratch_;
  std::array<std::vector<float>, MaxChannels> spectra_;
  std::vector<float> refRe_, refIm_, prevRe_, prevIm_, previousMagnitude_, zRe_, zIm_, magnitude_;
  std::vector<float> uRe_, uIm_, gain_, envelope_;
  std::vector<int> peaks_, owner_;

  TPlanarFifo in_, acc_;  // the accumulator holds output position p at stream position p + half
  TOnsetDetector detector_;
  TTimeMap map_;
  std::vector<std::int64_t> onsets_;
  std::int64_t frameIndex_ = 0, previousCentre_ = 0;
  bool first_ = true, previousSilent_ = false;
  int ahead_ = 0;
};

}  // namespace orv::engine
