// ./bench scan: building a peak-cache level of a minute of stereo audio, 16-bit and float, against a
// memcpy of the same frames into a buffer of the same kind. Building reads the data once and must
// take no longer than the copy; its pairs must match an exact scan of every block. Normalizing the
// float minute reads it twice and writes it once: within twice the copy, with the peak at the level.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

#include "audio/sample/wav_sample.h"
#include "bench.h"

namespace orv {
namespace {

constexpr int Frames = 60 * 44100;
constexpr int BlockSize = 128;  // the level the waveform view draws long columns from
constexpr double LevelTarget = 1.0;
constexpr double NormalizeTarget = 2.0;
constexpr float NormalizeLevel = 0.9f;

// Every pair against an exact scan of its block.
bool LevelAgrees(TWAVSample& sample) {
  const TWAVMipMap* level = sample.GetMipMap(BlockSize);
  for (int k = 0; k < level->Count(); ++k) {
    TWAVMinMax block;
    sample.ScanPeaks(k * BlockSize, BlockSize, block);
    const auto pair = [](int v) {
      return static_cast<std::int8_t>(std::clamp(v / PeakPairScale, -128, 127));
    };
    if (level->Data()[k].Min != pair(block.Min) || level->Data()[k].Max != pair(block.Max)) return false;
  }
  return true;
}

void Fill(TWAVSample& sample, std::mt19937& random) {
  std::normal_distribution<float> noise(0.0f, 0.3f);
  if (sample.Format() == sfInt16) {
    for (std::int16_t& v : sample.WritableValues<std::int16_t>())
      v = static_cast<std::int16_t>(std::clamp(noise(random) * 32768.0f, -32768.0f, 32767.0f));
  } else {
    for (float& v : sample.WritableValues<float>()) v = noise(random);
  }
  sample.Changed();
}

int Run() {
  bench::Table table;
  std::mt19937 random(1);
  for (const TSampleFormat format : {sfInt16, sfFloat32}) {
    TWAVSample sample(2, format, Frames, true);
    Fill(sample, random);
    bench::Buffer<std::byte> copy(static_cast<std::size_t>(sample.DataSize()));
    const bench::Timing timing = bench::Interleaved(
        [&] {
          sample.Changed();
          sample.GetMipMap(BlockSize);
        },
        [&] { std::memcpy(copy.Data(), sample.Data(), copy.Count()); });
    table.Row(std::string("level ") + (format == sfInt16 ? "16-bit" : "float"), timing.Ours, timing.Yardstick,
              LevelTarget, LevelAgrees(sample));
  }
  TWAVSample sample(2, sfFloat32, Frames, true);
  Fill(sample, random);
  bench::Buffer<std::byte> copy(static_cast<std::size_t>(sample.DataSize()));
  const bench::Timing timing =
      bench::Interleaved([&] { sample.Normalize(0, Frames - 1, NormalizeLevel, false); },
                         [&] { std::memcpy(copy.Data(), sample.Data(), copy.Count()); });
  const bool atLevel = std::fabs(sample.GetPeak(0, Frames - 1) - NormalizeLevel) < 1e-6f;
  table.Row("Normalize float", timing.Ours, timing.Yardstick, NormalizeTarget, atLevel);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
