// ./bench append: a recording take that grows by 200 ms and is drawn whole in 700 columns from the
// peak cache, at minute 20 against minute 1 (stereo float at 44100 Hz). Appending must not copy the
// take or rebuild its cache, and long columns fold cached blocks, so minute 20 may take at most three
// times as long. The grown cache must equal one built from scratch.
#include <cstdio>
#include <random>
#include <vector>

#include "audio/sample/wav_sample.h"
#include "bench.h"

namespace orv {
namespace {

constexpr int Rate = 44100;
constexpr int AppendFrames = Rate / 5;  // 200 ms
constexpr int Columns = 700;
constexpr int BlockSize = 128;  // the level the waveform view draws long columns from
constexpr double Target = 3.0;

std::vector<float> Noise(int frames, std::mt19937& random) {
  std::normal_distribution<float> value(0.0f, 0.3f);
  std::vector<float> v(2 * static_cast<std::size_t>(frames));
  for (float& x : v) x = value(random);
  return v;
}

// One step of the take: the new audio goes in, the whole take is drawn, and the step is taken back
// (at the end, which moves nothing) so that every round sees a take of the same length.
void Step(TWAVSample& take, const std::vector<float>& audio, int& sink) {
  take.AppendFrames(audio.data(), AppendFrames);
  const TWAVMipMap* level = take.GetMipMap(BlockSize);
  const int length = take.Length();
  for (int c = 0; c < Columns; ++c) {
    const int first = static_cast<int>(static_cast<long long>(length) * c / Columns);
    const int next = static_cast<int>(static_cast<long long>(length) * (c + 1) / Columns);
    TWAVMinMax peaks;
    take.GetPeakRange(first, next - first, level, peaks);
    sink += peaks.Max - peaks.Min;
  }
  take.InsertFrames(length - AppendFrames, -AppendFrames, false);
}

bool CacheAgrees(TWAVSample& take) {
  const TWAVMipMap* grown = take.GetMipMap(BlockSize);
  TWAVSample fresh;
  fresh.Assign(take, saCopyData);
  const TWAVMipMap* built = fresh.GetMipMap(BlockSize);
  if (built->Count() != grown->Count()) return false;
  for (int k = 0; k < built->Count(); ++k) {
    if (built->Data()[k].Min != grown->Data()[k].Min || built->Data()[k].Max != grown->Data()[k].Max)
      return false;
  }
  return true;
}

std::unique_ptr<TWAVSample> Take(int minutes, std::mt19937& random) {
  auto take = std::make_unique<TWAVSample>(2, sfFloat32, 0, false);
  const std::vector<float> minute = Noise(60 * Rate, random);
  for (int m = 0; m < minutes; ++m) take->AppendFrames(minute.data(), 60 * Rate);
  take->GetMipMap(BlockSize);
  return take;
}

int Run() {
  bench::Table table;
  std::mt19937 random(2);
  const std::unique_ptr<TWAVSample> late = Take(20, random);
  const std::unique_ptr<TWAVSample> early = Take(1, random);
  const std::vector<float> audio = Noise(AppendFrames, random);
  int sink = 0;
  const bench::Timing timing =
      bench::Interleaved([&] { Step(*late, audio, sink); }, [&] { Step(*early, audio, sink); });
  late->AppendFrames(audio.data(), AppendFrames);
  table.Row("append at 20 min / 1 min", timing.Ours, timing.Yardstick, Target,
            CacheAgrees(*late) && sink != 0);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
