// The spectrogram: per column the averaged power of a few windowed transforms about the column's
// centre, in dB over `LevelRange`, folded into display rows through the band table and shown through
// the gradient (or as brightness). The vector steps run through the signal primitives; transform,
// window and buffers are kept across columns and calls.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "audio/base/colors.h"
#include "audio/base/float_math.h"
#include "audio/base/fpu.h"
#include "audio/dsp/windows.h"
#include "platform/image/image_errors.h"
#include "ui/graphics/dibmp.h"
#include "ui/scopes/scope_drawing.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

constexpr int BlackmanHarris4 = 0;
constexpr int PlainLevels = 255;  // brightness steps without a gradient
constexpr int ColumnBatch = 8;
constexpr int WindowNormDivisor = 256;
// Column centres far beyond any sample read silence; holding them there keeps the arithmetic whole.
constexpr double FarFrame = 1.0e15;

std::int64_t RoundFrame(double V) { return scope::RoundToEven(std::clamp(V, -FarFrame, FarFrame)); }

// Frames First .. First + Count - 1 (inside the data) as mono floats, as `ReadConverted` gives them,
// in one pass: the halves of 16-bit sums and of float pairs are exact, so the values are the same.
void ReadMono(const TWAVSample& Sample, int First, int Count, float* Dest) {
  const auto from = static_cast<std::size_t>(First) * Sample.NumChans();
  if (Sample.Format() == sfInt16) {
    const std::int16_t* v = Sample.Values<std::int16_t>().data() + from;
    constexpr float Scale = 1.0f / 32768;
    if (Sample.NumChans() == 2) {
      for (int i = 0; i < Count; ++i) Dest[i] = static_cast<float>(v[2 * i] + v[2 * i + 1]) * (Scale * 0.5f);
    } else {
      for (int i = 0; i < Count; ++i) Dest[i] = static_cast<float>(v[i]) * Scale;
    }
  } else if (Sample.Format() == sfFloat32) {
    const float* v = Sample.Values<float>().data() + from;
    if (Sample.NumChans() == 2) {
      for (int i = 0; i < Count; ++i) Dest[i] = (v[2 * i] + v[2 * i + 1]) * 0.5f;
    } else {
      std::memcpy(Dest, v, sizeof(float) * static_cast<std::size_t>(Count));
    }
  } else {
    Sample.ReadConverted(Dest, First, First + Count - 1, 1, sfFloat32);
  }
}

}  // namespace

void THQWAVScope::SetFFTSize(int Bins) {
  if (Bins == BinCount_) return;
  FFT_.reset();
  Work_ = {};
  BinCount_ = FFTLength_ = WindowLength_ = 0;
  BandTable_.clear();
  if (Bins == 0) return;
  auto fft = std::make_unique<TFFT>();
  const int bins = std::clamp(Bins, ScopeMinBins, ScopeMaxBins);
  fft->Init(FFTOrder(2 * bins), FFTSingle, SigHintNone, FFTNoDivByAny);
  if (!fft->HasSpec()) return;  // no memory for the transform: the spectrogram stays blank
  fft->AllocWorkBuffer();
  FFT_ = std::move(fft);
  BinCount_ = bins;
  FFTLength_ = FFT_->Size();
  Work_.assign(static_cast<std::size_t>(FFTLength_) * 2 + FFTLength_ / 2 + 1, 0.0f);
}

void THQWAVScope::SetFFTOrder(int Order) {
  constexpr int MaxOrder = 17;  // 2^16 bins
  SetFFTSize(Order < 1 ? 0 : 1 << (std::min(Order, MaxOrder) - 1));
}

void THQWAVScope::SetWindowLength(int N) {
  N = std::min(std::max(N, ScopeMinWindowLength), FFTLength_);
  if (N == WindowLength_) return;
  Window_.assign(static_cast<std::size_t>(std::max(N, 0)), 0.0f);
  WindowLength_ = N;
  if (N <= 0) {
    WindowNorm_ = 0;
    return;
  }
  const float sum = MakeWindow(Window_, BlackmanHarris4);
  WindowNorm_ = static_cast<float>(N) / WindowNormDivisor / (sum * sum);
}

void THQWAVScope::BuildBandTable(int Rows, std::span<const float> Positions) {
  BandTable_.clear();
  if (!FFT_ || Rows <= 0) return;
  BandTable_.resize(static_cast<std::size_t>(Rows));
  const int bins = FFTLength_ / 2;
  const float half = static_cast<float>(bins);
  float previousUpper = 0;
  for (int i = 0; i < Rows; ++i) {
    // A single row spans the whole spectrum rather than dividing by zero.
    float p = static_cast<std::size_t>(i) < Positions.size() ? Positions[i]
              : Rows > 1 ? static_cast<float>(i) / static_cast<float>(Rows - 1)
                         : 1.0f;
    p = p > 0 ? std::min(p, 1.0f) : 0.0f;  // bins outside the spectrum are never read
    const float upper = std::min(half * p, half + 1) + 1;
    const float lower = std::min(previousUpper, upper - 1);
    previousUpper = upper;
    TSpectrumBand& band = BandTable_[static_cast<std::size_t>(Rows - 1 - i)];
    band.LowBin = static_cast<int>(lower);
    band.LowWeight = 1 - (lower - static_cast<float>(band.LowBin));
    band.HighBin = static_cast<int>(upper);
    band.HighWeight = upper - static_cast<float>(band.HighBin);
    band.InnerCount = std::max(band.HighBin - band.LowBin - 1, 0);
    band.InnerWeight = 1 / (band.LowWeight + band.HighWeight + static_cast<float>(band.InnerCount));
    band.LowWeight *= band.InnerWeight;
    band.HighWeight *= band.InnerWeight;
  }
}

void THQWAVScope::LoadGradient(const std::string& FileName) {
  TDIBmp bitmap;
  bitmap.LoadFromFile(FileName);
  if (bitmap.Empty()) throw EInvalidGraphic("The gradient picture has no pixels");
  std::vector<std::uint32_t> gradient(static_cast<std::size_t>(std::max(bitmap.Width(), 0)));
  for (int x = 0; x < bitmap.Width(); ++x)
    gradient[static_cast<std::size_t>(x)] = SwapRB(bitmap.GetPixel(x, 0));
  Gradient = std::move(gradient);
}

void THQWAVScope::ComputePowerSpectrum(std::int64_t Centre, float* Out) {
  if (!FFT_) return;
  float* a = AreaA();
  const float* b = AreaB();
  const int length = Sample_ ? Sample_->Length() : 0;
  std::int64_t start = Centre - WindowLength_ / 2;
  std::int64_t n = WindowLength_;
  std::int64_t into = 0;
  bool padded = false;
  if (start < 0) {
    into = -start;
    n += start;
    start = 0;
    padded = true;
  }
  if (start + n > length) {
    n = length - start;
    padded = true;
  }
  if (padded)
    std::memset(a, 0, sizeof(float) * static_cast<std::size_t>(FFTLength_));
  else
    std::memset(a + WindowLength_, 0, sizeof(float) * static_cast<std::size_t>(FFTLength_ - WindowLength_));
  if (n > 0) ReadMono(*Sample_, static_cast<int>(start), static_cast<int>(n), a + into);
  SigPrimsProcs.ippsMul_32f_I(Window_.data(), a, WindowLength_);
  FFT_->Forward(a, AreaB());
  const int half = FFTLength_ / 2;
  // Packed spectrum: Re0, then Re/Im pairs of bins 1 .. half - 1, then the Nyquist bin's Re.
  SigPrimsProcs.ippsPowerSpectr_32fc(reinterpret_cast<const SigComplex32*>(b + 1), Out + 1, half - 1);
  Out[0] = b[0] * b[0];
  Out[half] = b[FFTLength_ - 1] * b[FFTLength_ - 1];
}

void THQWAVScope::DrawSpectrogram(TDIB& DIB, int X, double FramesPerPixel, int Top, int Rows) {
  if (!FFT_) return;
  ResetFPU();
  if (Rows < 0) Rows = 0;
  if (BandTable_.size() != static_cast<std::size_t>(Rows)) BuildBandTable(Rows);
  if (!Sample_ || Sample_->Length() <= 0 || Rows == 0) return;
  if (!std::isfinite(FramesPerPixel) || FramesPerPixel < 0) return;
  const TRect clip = scope::DrawableClip(DIB);
  const int firstRow = std::max(Top, clip.Top);
  const int lastRow = static_cast<int>(std::min<std::int64_t>(std::int64_t{Top} + Rows - 1, clip.Bottom - 1));
  if (clip.Left >= clip.Right || firstRow > lastRow) return;

  const int half = FFTLength_ / 2;
  const int bins = half + 1;
  const int levels = Gradient.empty() ? PlainLevels : static_cast<int>(Gradient.size()) - 1;
  const float scale = static_cast<float>(levels) * 10 / LevelRange;

  // Long columns average several transforms spread evenly over the column.
  int m = MaxWindowLength / FFTLength_;
  if (m <= 1)
    m = 1;
  else
    m = std::clamp(Round(FramesPerPixel * 3 / FFTLength_ + 0.5), 1, m);
  Offsets_.resize(static_cast<std::size_t>(m));
  for (int k = 1; k <= m; ++k)
    Offsets_[static_cast<std::size_t>(k - 1)] =
        RoundFrame(k * FramesPerPixel / (m + 1) - FramesPerPixel * 0.5);
  SetWindowLength(Round(std::max(static_cast<double>(BinCount_) * 2, FramesPerPixel * 2)));

  std::int64_t c = 0;
  int x = X;
  if (clip.Left > X) {
    c = std::int64_t{clip.Left} - X;
    x = clip.Left;
  }
  float* a = AreaA();
  float* power = AreaC();
  const float norm = WindowNorm_ / static_cast<float>(m);
  const TPixelSurface surface = DIB.Surface();
  const TSpectrumBand* bands = BandTable_.data();
  const std::uint32_t* gradient = Gradient.empty() ? nullptr : Gradient.data();
  // Levels of a batch of columns, bin by bin, so that each row is then drawn across the batch at once
  // rather than a column at a time down the whole height of the picture.
  ColumnLevels_.resize(static_cast<std::size_t>(bins + 2) * ColumnBatch);
  float* batch = ColumnLevels_.data();
  while (x < clip.Right) {
    const int count = std::min(ColumnBatch, clip.Right - x);
    for (int k = 0; k < count; ++k, ++c) {
      const std::int64_t centre = RoundFrame((static_cast<double>(c) + 0.5) * FramesPerPixel);
      ComputePowerSpectrum(centre + Offsets_[0], power);
      for (int t = 1; t < m; ++t) {
        ComputePowerSpectrum(centre + Offsets_[static_cast<std::size_t>(t)], a);
        SigPrimsProcs.ippsAdd_32f_I(a, power, bins);
      }
      SigPrimsProcs.ippsMulC_32f_I(norm, power, bins);
      SigPrimsProcs.ippsThreshold_LT_32f_I(power, bins, ScopePowerFloor);
      SigPrimsProcs.ippsLog10_32f_A11(power, a, bins);
      SigPrimsProcs.ippsMulC_32f_I(scale, a, bins);
      SigPrimsProcs.ippsAddC_32f_I(static_cast<float>(levels), a, bins);
      // Bands whose upper edge lies past the last bin read silence there.
      a[bins] = 0;
      a[bins + 1] = 0;
      for (int bin = 0; bin < bins + 2; ++bin) batch[bin * ColumnBatch + k] = a[bin];
    }
    for (int row = firstRow; row <= lastRow; ++row) {
      const TSpectrumBand& band = bands[row - Top];
      const float* low = batch + band.LowBin * ColumnBatch;
      const float* high = batch + band.HighBin * ColumnBatch;
      std::uint8_t* pixel = surface.PixelAddr24(x, row);
      for (int k = 0; k < count; ++k, pixel += 3) {
        float v = band.LowWeight * low[k] + band.HighWeight * high[k];
        if (band.InnerCount > 0) {
          float inner = 0;
          for (int i = 1; i <= band.InnerCount; ++i) inner += low[i * ColumnBatch + k];
          v += band.InnerWeight * inner;
        }
        const std::uint32_t color = gradient ? gradient[scope::LevelIndex(v, levels)]
                                             : BrightenColor(pixel[0] | pixel[1] << 8 | pixel[2] << 16,
                                                             scope::LevelIndex(v, PlainLevels));
        pixel[0] = static_cast<std::uint8_t>(color);
        pixel[1] = static_cast<std::uint8_t>(color >> 8);
        pixel[2] = static_cast<std::uint8_t>(color >> 16);
      }
    }
    x += count;
  }
}

}  // namespace orv
