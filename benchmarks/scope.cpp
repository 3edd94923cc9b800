// ./bench scope (64-bit Windows build, under Wine): the editor's view of a sample, 1400 x 400.
// With the peak cache built, drawing the whole of a 20-minute stereo sample takes at most twice the
// time of a 1-minute one: long columns cost their lines, not their frames. A spectrogram of the
// 20 minutes with 512 bands takes at most four times as long as its own transforms alone. Both
// pictures must show something: the waveform's columns lit, the spectrogram's rows not all alike.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <random>

#include "audio/dsp/fft.h"
#include "bench.h"
#include "ui/scopes/wav_scope.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
constexpr int ShortFrames = 60 * Rate;
constexpr int LongFrames = 20 * 60 * Rate;
constexpr int Width = 1400, Height = 400;
constexpr int Bands = 512;
constexpr double WaveTarget = 2.0;
constexpr double SpectrogramTarget = 4.0;

// Noise under a slow sweep, as 16-bit stereo: what a recording might look like.
std::unique_ptr<TWAVSample> MakeSample(int Frames) {
  auto sample = std::make_unique<TWAVSample>(2, sfInt16, Frames, true);
  std::mt19937 random(7);
  std::normal_distribution<float> noise(0.0f, 0.15f);
  auto values = sample->WritableValues<std::int16_t>();
  double phase = 0;
  for (int i = 0; i < Frames; ++i) {
    const double f = 50.0 + 15000.0 * (i % (30 * Rate)) / (30.0 * Rate);
    phase += 2 * std::numbers::pi * f / Rate;
    const float tone = 0.5f * static_cast<float>(std::sin(phase));
    for (int c = 0; c < 2; ++c)
      values[static_cast<std::size_t>(2 * i + c)] =
          static_cast<std::int16_t>(std::clamp((tone + noise(random)) * 32767.0f, -32768.0f, 32767.0f));
  }
  sample->Changed();
  return sample;
}

void Clear(TDIB& Image) {
  for (int y = 0; y < Image.Height(); ++y) std::fill_n(Image.PixelAddr24(0, y), 3 * Image.Width(), 0);
}

bool ColumnsLit(TDIB& Image) {
  for (int x = 0; x < Image.Width(); x += 97) {
    bool lit = false;
    for (int y = 0; y < Image.Height() && !lit; ++y) lit = Image.GetPixel24(x, y) != 0;
    if (!lit) return false;
  }
  return true;
}

bool RowsDiffer(TDIB& Image) {
  const std::uint32_t first = Image.GetPixel24(Width / 2, 0);
  for (int y = 1; y < Image.Height(); ++y)
    if (Image.GetPixel24(Width / 2, y) != first) return true;
  return false;
}

int Run() {
  bench::Table table;
  const auto shortSample = MakeSample(ShortFrames);
  const auto longSample = MakeSample(LongFrames);
  shortSample->GetMipMap(ScopePeakBlockSize);
  longSample->GetMipMap(ScopePeakBlockSize);
  const TRect all{0, 0, Width, Height};

  THQWAVScope shortScope, longScope;
  shortScope.SetSample(shortSample.get());
  longScope.SetSample(longSample.get());
  TDIB shortImage(Width, Height, 24, true), longImage(Width, Height, 24, true);
  const bench::Timing wave = bench::Interleaved(
      [&] {
        Clear(longImage);
        longScope.DrawToDIB(longImage, all, 0xFFFFFF);
      },
      [&] {
        Clear(shortImage);
        shortScope.DrawToDIB(shortImage, all, 0xFFFFFF);
      });
  table.Row("wave 20 min / 1 min", wave.Ours, wave.Yardstick, WaveTarget,
            ColumnsLit(longImage) && ColumnsLit(shortImage));

  longScope.SetFFTSize(Bands);
  longScope.SetDisplayMode(ScopeSpectrogram);
  longScope.Gradient.resize(256);
  for (std::uint32_t i = 0; i < 256; ++i) longScope.Gradient[i] = i * 0x010101;
  // The transforms alone: as many as the spectrogram makes, of the same length, on the same buffers.
  TFFT fft;
  fft.Init(FFTOrder(2 * Bands), FFTSingle, SigHintNone, FFTNoDivByAny);
  fft.AllocWorkBuffer();
  const int length = fft.Size();
  const int perColumn = std::max(1, longScope.MaxWindowLength / length);
  std::vector<float> in(static_cast<std::size_t>(length)), out(static_cast<std::size_t>(length));
  longSample->ReadConverted(in.data(), 0, length - 1, 1, sfFloat32);
  const bench::Timing spectrogram = bench::Interleaved([&] { longScope.DrawToDIB(longImage, all, 0); },
                                                       [&] {
                                                         for (int k = 0; k < Width * perColumn; ++k)
                                                           fft.Forward(in.data(), out.data());
                                                       });
  table.Row("spectrogram / FFTs", spectrogram.Ours, spectrogram.Yardstick, SpectrogramTarget,
            RowsDiffer(longImage));
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
