// ./bench wav: loading ten stereo minutes of 16-bit, 24-bit and float WAV files into a fresh sample,
// against the yardstick reading the same file into a fresh buffer of the same type. Both sides must
// deliver the same values.
#include <sndfile.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "audio/formats/wav_reader.h"
#include "audio/formats/wav_writer.h"
#include "bench.h"

namespace orv {
namespace {

// Ten minutes make 26,460,000 frames, or 52,920,000 values over two channels, which still fits an
// int.
constexpr int Rate = 44100;
constexpr int Frames = 10 * 60 * Rate;
constexpr double Target = 1.1;

// The buffer comes from malloc, so it has to go back through free; the default deleter would call
// delete on it.
struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

// The yardstick's fresh buffer: uninitialised, as a load would have it.
template <class T>
std::unique_ptr<T, FreeDeleter> ReadYardstick(const std::string& path,
                                              sf_count_t (*read)(SNDFILE*, T*, sf_count_t)) {
  // The reader passed in counts frames, not values, so the buffer is sized by frames times
  // channels while the read asks for frames alone.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  std::unique_ptr<T, FreeDeleter> buffer(
      static_cast<T*>(std::malloc(static_cast<std::size_t>(info.frames) * info.channels * sizeof(T))));
  read(file, buffer.get(), info.frames);
  sf_close(file);
  return buffer;
}

// Builds the whole file in memory: a 44-byte PCM header, then three bytes for each interleaved
// value.
void Write24(const std::string& path, const std::vector<std::int32_t>& values) {
  std::vector<std::uint8_t> image(44 + values.size() * 3);
  // Stores the low n bytes of v, lowest first, as WAV expects. With n = 3, the value -2 becomes FE
  // FF FF: the sign survives because only the top copy of it is dropped.
  const auto put = [&](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) image[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  std::memcpy(&image[0], "RIFF", 4);
  put(4, static_cast<std::uint32_t>(image.size() - 8), 4);
  std::memcpy(&image[8], "WAVEfmt ", 8);
  put(16, 16, 4);
  put(20, 1, 2);
  put(22, 2, 2);
  put(24, Rate, 4);
  // A stereo frame takes 2 * 3 = 6 bytes, which gives 264,600 bytes per second.
  put(28, Rate * 6, 4);
  put(32, 6, 2);
  put(34, 24, 2);
  std::memcpy(&image[36], "data", 4);
  put(40, static_cast<std::uint32_t>(values.size() * 3), 4);
  for (std::size_t i = 0; i < values.size(); ++i) put(44 + 3 * i, static_cast<std::uint32_t>(values[i]), 3);
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // read.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()), image.size());
}

int Run() {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orv_bench_wav";
  std::filesystem::create_directories(folder);
  const std::string path16 = (folder / "s16.wav").string(), path24 = (folder / "s24.wav").string(),
                    pathF = (folder / "f32.wav").string();
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> value(-8388608, 8388607);
  std::vector<std::int32_t> values(2 * static_cast<std::size_t>(Frames));
  for (std::int32_t& v : values) v = value(random);
  {
    TWAVSample sample(2, sfInt16, Frames, false);
    sample.SetSampleRate(Rate, 0);
    auto v16 = sample.WritableValues<std::int16_t>();
    // The shift maps the 24-bit range exactly onto 16 bits: 8388607 becomes 32767 and -8388608
    // becomes -32768.
    for (std::size_t i = 0; i < v16.size(); ++i) v16[i] = static_cast<std::int16_t>(values[i] >> 8);
    SaveWAVRange(sample, path16, 0, Frames - 1, true);
    // Must follow the 16-bit save, as it converts the same sample in place. The float file
    // therefore holds the 16-bit values, not the 24-bit ones.
    sample.ConvertFormat(2, sfFloat32, false, false);
    SaveWAVRange(sample, pathF, 0, Frames - 1, true);
  }
  Write24(path24, values);

  bench::Table table;
  struct Case {
    const char* Name;
    std::string Path;
    // Selects the type both sides are compared in; 24-bit files count as float.
    bool Float;
  };
  for (const Case& c :
       {Case{"16-bit stereo 10 min", path16, false}, Case{"24-bit stereo 10 min", path24, true},
        Case{"float stereo 10 min", pathF, true}}) {
    const std::size_t count = 2 * static_cast<std::size_t>(Frames);
    bool agrees = true;
    {
      TWAVSample sample;
      // The length is checked first, since the comparison below reads count values from the sample
      // and is skipped once agrees is false.
      agrees = LoadWAVFile(sample, c.Path) == WAVLoaded && sample.Length() == Frames;
      if (c.Float) {
        const auto theirs = ReadYardstick<float>(c.Path, sf_readf_float);
        agrees = agrees && std::memcmp(sample.Data(), theirs.get(), count * sizeof(float)) == 0;
      } else {
        const auto theirs = ReadYardstick<short>(c.Path, sf_readf_short);
        agrees = agrees && std::memcmp(sample.Data(), theirs.get(), count * sizeof(short)) == 0;
      }
    }
    // Gives the timed work a visible result. Each successful load adds its frame count, so zero at
    // the end means nothing was loaded and the row fails.
    std::size_t sink = 0;
    const bench::Timing timing = bench::Interleaved(
        [&] {
          // Constructed inside the timed call, so allocating and releasing the sample count
          // towards the time, as they do for the yardstick's buffer.
          TWAVSample sample;
          LoadWAVFile(sample, c.Path);
          sink += static_cast<std::size_t>(sample.Length());
        },
        [&] {
          if (c.Float) {
            sink += reinterpret_cast<std::uintptr_t>(ReadYardstick<float>(c.Path, sf_readf_float).get()) & 1;
          } else {
            sink += reinterpret_cast<std::uintptr_t>(ReadYardstick<short>(c.Path, sf_readf_short).get()) & 1;
          }
        });
    table.Row(c.Name, timing.Ours, timing.Yardstick, Target, agrees && sink != 0);
  }
  std::filesystem::remove_all(folder);
  return table.ExitCode();
}

}  // namespace
}  // namespace orv

int main() { return orv::Run(); }
