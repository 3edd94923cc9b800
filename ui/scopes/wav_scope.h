// The drawing engine for audio: `THQWAVScope` draws a `TWAVSample` into a 24-bit `TDIB` as an
// anti-aliased min/max waveform, as a line through resampled values, or as a spectrogram coloured
// through a gradient. The editor keeps one as its display cache and the spectrum dialogs one each;
// those are parentless and only their drawing operations are called. With a parent a scope paints
// itself: its background, centre line and the whole sample, or whatever `OnPaint` draws.
// User-interface thread only; every scope has FFT, window and buffers of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "audio/dsp/fft.h"
#include "audio/sample/resampler.h"
#include "audio/sample/wav_sample.h"
#include "ui/controls/selector.h"
#include "ui/graphics/dib.h"

namespace orv {

class TCustomWAVScope : public TNoClicksGraphicControl {
 public:
  TCustomWAVScope();

  TColor BackColor = 0x000000;
  TColor CenterColor = 0x808080;
  TColor LineColor() const { return LineColors_[0][0]; }
  // Both colours (centre and edge) of both channels.
  virtual void SetLineColor(TColor Value);
  TColor LineColor_Right() const { return LineColors_[1][0]; }
  // Both colours of the right channel.
  void SetLineColor_Right(TColor Value);
  // Channel 0 or 1; Edge picks the colour at the wave's outer edge.
  TColor ChannelColor(int Channel, bool Edge) const { return LineColors_[Channel & 1][Edge ? 1 : 0]; }
  void SetChannelColors(int Channel, TColor Centre, TColor Edge);
  bool Stereo = false;
  // Replaces the scope's own painting when assigned.
  TNotifyEvent OnPaint;

  // Not owned; the owner keeps it alive while the scope may draw it.
  TWAVSample* Sample() const { return Sample_; }
  void SetSample(TWAVSample* Value);

 protected:
  void Paint() override;
  // The scope's picture of the whole sample into Image, whose background is already filled: per
  // column the range of the frames it covers, one lane per channel when `Stereo`, coloured from each
  // channel's centre colour at its centre line to its edge colour at full scale.
  virtual void RenderWave(TDIB& Image);

  TWAVSample* Sample_ = nullptr;

 private:
  TColor LineColors_[2][2] = {{0xFFFFFF, 0xFFFFFF}, {0xFFFFFF, 0xFFFFFF}};
};

class TWAVScope : public TCustomWAVScope {};

// One display row of the spectrogram: its level is LowWeight x L[LowBin] + InnerWeight x (the
// InnerCount levels after LowBin) + HighWeight x L[HighBin].
struct TSpectrumBand {
  int LowBin = 0;
  int HighBin = 0;
  int InnerCount = 0;
  float LowWeight = 0;
  float HighWeight = 0;
  float InnerWeight = 0;
};

inline constexpr int ScopePeakBlockSize = 128;
inline constexpr int ScopeMaxWindowLength = 1024;
inline constexpr float ScopeLevelRange = 96.0f;
inline constexpr int ScopeResamplerQuality = 3;
inline constexpr int ScopeMinBins = 8;
inline constexpr int ScopeMaxBins = 65536;
inline constexpr int ScopeMinWindowLength = 16;
// The power below which every bin reads as silence: far under any level range.
inline constexpr float ScopePowerFloor = 1e-14f;

enum : int { ScopeWave = 0, ScopeSpectrogram = 1 };

class THQWAVScope : public TWAVScope {
 public:
  THQWAVScope();
  ~THQWAVScope() override;

  int PeakBlockSize = ScopePeakBlockSize;
  // Bound on the frames analysed per column.
  int MaxWindowLength = ScopeMaxWindowLength;
  // The spectrogram's range in dB: 0 dB shows the top colour, -LevelRange the bottom one.
  float LevelRange = ScopeLevelRange;
  TResampler& Resampler() { return *Resampler_; }

  // The whole sample into Rect with the frames per pixel that fill its width, by `DisplayMode`.
  // Colour in pixel order (blue lowest), as for every drawing operation here.
  void DrawToDIB(TDIB& DIB, const TRect& Rect, std::uint32_t Color);
  // Min/max waveform; column X shows the frames from 0 on, Centre and Scale in pixels (a full-scale
  // peak reaches Scale pixels from Centre).
  void DrawPeakWave(TDIB& DIB, int X, double FramesPerPixel, double Centre, double Scale,
                    std::uint32_t Color);
  // One resampled value per column, joined by lines; a value of 1 lies Scale pixels above Centre.
  void DrawResampledWave(TDIB& DIB, int X, double FramesPerPixel, double Centre, double Scale,
                         std::uint32_t Color);
  // Rows from Top down, the highest band first. Draws nothing without an FFT.
  void DrawSpectrogram(TDIB& DIB, int X, double FramesPerPixel, int Top, int Rows);

  int DisplayMode() const { return DisplayMode_; }
  void SetDisplayMode(int Mode);

  // Bins 8..65536 (0 frees the transform); the FFT length is the power of two of at least twice the
  // bins. Empties the band table.
  void SetFFTSize(int Bins);
  // FFT length 2^Order.
  void SetFFTOrder(int Order);
  bool HasFFT() const { return FFT_ != nullptr; }
  int BinCount() const { return BinCount_; }
  int FFTLength() const { return FFTLength_; }
  int WindowLength() const { return WindowLength_; }
  float WindowNorm() const { return WindowNorm_; }

  // Rows bands; Positions holds each band's upper edge in 0..1 of the spectrum, lowest band first, or
  // is empty for bands of equal width. Emptied without an FFT.
  void BuildBandTable(int Rows, std::span<const float> Positions = {});
  const std::vector<TSpectrumBand>& BandTable() const { return BandTable_; }

  // The bottom row of a picture file, left to right, becomes the level-to-colour table. Raises the
  // loader's error and keeps the table when the file cannot be read.
  void LoadGradient(const std::string& FileName);
  // Level index to colour in pixel order; empty: the spectrogram brightens what is there.
  std::vector<std::uint32_t> Gradient;

  // Steps of the spectrogram, open for the owners' tests.
  void SetWindowLength(int N);
  // The power of bins 0..FFTLength / 2 of the window about Centre into Out.
  void ComputePowerSpectrum(std::int64_t Centre, float* Out);

 protected:
  void RenderWave(TDIB& Image) override;

 private:
  float* AreaA() { return Work_.data(); }
  float* AreaB() { return Work_.data() + FFTLength_; }
  float* AreaC() { return Work_.data() + 2 * FFTLength_; }

  std::unique_ptr<TResampler> Resampler_;
  std::unique_ptr<TFFT> FFT_;
  int BinCount_ = 0;
  int FFTLength_ = 0;
  int WindowLength_ = 0;
  float WindowNorm_ = 0;
  int DisplayMode_ = ScopeWave;
  std::vector<float> Window_;
  std::vector<float> Work_;
  std::vector<float> Resampled_;
  std::vector<std::int64_t> Offsets_;
  std::vector<float> ColumnLevels_;  // a batch of columns, bin by bin
  std::vector<TSpectrumBand> BandTable_;
};

}  // namespace orv
