// The FFT convolution engine of the blur, reverb, equalizer and spectrum-matching tools: convolves a
// range of a sample with an impulse response by overlap-save and mixes the result back with dry and
// wet gains, optional level matching and an optional tail past the range. It also measures the average
// spectrum of a range and smooths gain curves. User-interface thread only; long work reports through
// the progress hook. What the sample operations raise when memory runs out passes through.
#pragma once

#include "audio/dsp/fft.h"
#include "audio/sample/wav_sample.h"

namespace orv {

// A gain curve is a mono float sample of 2^k + 1 points: point i is the gain of bin i of a transform
// of 2^(k + 1) points, from 0 Hz to half the sample rate.
class TFFTFilter {
 public:
  TFFTFilter();
  TFFTFilter(const TFFTFilter&) = delete;
  TFFTFilter& operator=(const TFFTFilter&) = delete;
  virtual ~TFFTFilter();

  // The option fields to their defaults; Target, Impulse and Output stay.
  void Reset();
  void SetTarget(TWAVSample* Sample) { Target = Sample; }

  // The impulse as a copy of Sample at the working rate, normalised by its energy, its exact silence
  // at both ends cut (the leading part is kept as ImpulseStart and delays the result by as much),
  // without DC.
  void LoadImpulse(TWAVSample& Sample);
  // An impulse of Frames frames of Gaussian noise with Target's channels, centred on the range, with
  // level matching and no tail.
  void NoiseImpulse(int Frames);
  // A zero-phase impulse (with Fold) whose magnitude per bin is the curve's value, centred on the
  // range, which keeps its length. With Smooth the caller's curve is smoothed first. A curve that is
  // not 2^k + 1 points long gives no impulse, so filtering changes nothing.
  void ImpulseFromCurve(TWAVSample& Curve, bool Smooth, bool Fold);
  // Smooths a gain curve in place with a Gaussian low-pass that passes Width (0..1) of its points'
  // frequency range; the ends are held at their values.
  void SmoothCurve(TWAVSample& Curve, double Width);
  // The average magnitude spectrum of Target's frames First..Last into Profile (made a mono float
  // curve of its own length rounded to 2^k + 1): a full-scale sine on one bin gives it about 200.
  void ScanSpectrum(int First, int Last, TWAVSample& Profile);

  // Convolves Target's range into Output, after converting Target to float at the working rate;
  // First and Last come back converted to that rate and clamped to Target. Output frame i then holds
  // the wet signal that belongs at frame First + i.
  void Filter(int& First, int& Last);
  // Mixes Output into Target over First..Last with the gains; Last comes back extended by the tail.
  void Mix(int First, int& Last);

  TWAVSample* Target = nullptr;  // not owned
  TWAVSample Impulse;            // float, at the working rate
  TWAVSample Output;             // the filtered range and its tail
  // Frames before the range where filtering starts; a larger value delays the wet signal by as many
  // frames. Also the length of the tail.
  int Latency = 0;
  int ImpulseStart = 0;  // the exactly silent frames cut from the impulse's start
  float Dry = 0.0f;
  float Wet = 1.0f;
  float ImpulseGain = 1.0f;  // applied to the wet signal unless MatchLevel
  bool AddTail = true;       // the result runs Latency frames past the range, added onto what follows
  bool ZeroBefore = true;    // input before the range counts as silence
  bool ZeroAfter = true;     // input after the range counts as silence
  bool MatchLevel = false;   // the wet gain gives the result the RMS level of the original range
  // The transform; set up again only when a call needs another size or scaling than the last one.
  TFFT FFT;

 private:
  // Float, the working rate R, then ImpulseGain and the trimmed silence.
  void PrepareImpulse();
  // The filtering itself; false when nothing could be filtered.
  bool Convolve(int& First, int& Last);
  // FFT in single precision for 2^Order points with that scaling, with its work buffer.
  bool InitFFT(int Order, int Flag);

  int fftFlag_ = 0;  // the scaling FFT was last set up with
};

}  // namespace orv
