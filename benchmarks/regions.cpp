// ./bench regions: loading a WAV image with 20000 labelled regions against one with 2000. Labels are
// matched to cue points through an index, so ten times the regions may take at most 15 times as long.
#include <string>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "bench.h"

namespace orv {
namespace {

constexpr int FramesPerRegion = 100;
constexpr double Target = 15.0;

std::vector<std::byte> Image(int regions) {
  TWAVSample sample(2, sfInt16, regions * FramesPerRegion, true);
  sample.SetSampleRate(44100, 0);
  for (int i = 0; i < regions; ++i) {
    sample.Regions.push_back({});
    TWAVRegion& region = sample.Regions.back();
    region.Start = i * FramesPerRegion;
    region.End = region.Start + FramesPerRegion / 2;
    region.Name = "Region " + std::to_string(i);
    region.Info = "Take " + std::to_string(i % 7);
    region.TriggerNote = i % 100;
  }
  TMemoryStream stream;
  WriteWAV(sample, stream, 0, sample.Length() - 1, false);
  return {stream.Bytes().begin(), stream.Bytes().end()};
}

int Run() {
  bench::Table table;
  const std::vector<std::byte> many = Image(20000), few = Image(2000);
  const auto load = [](const std::vector<std::byte>& image, std::size_t regions) {
    TWAVSample sample;
    return LoadWAVMemory(sample, image.data(), static_cast<int>(image.size())) == WAVLoaded &&
           sample.Regions.size() == regions &&
           sample.Regions.back().Name == "Region " + std::to_string(regions - 1);
  };
  const bool agrees = load(many, 20000) && load(few, 2000);
  const bench::Timing timing = bench::Interleaved([&] { load(many, 20000); }, [&] { load(few, 2000); });
  table.Row("20000 / 2000 regions", timing.Ours, timing.Yardstick, Target, agrees);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
