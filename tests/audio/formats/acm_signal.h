// What the codec tests share: fixture files, the chunks of a WAV file, and measures of a decoded
// tone (its level and its frequency), so that codecs are judged by the signal, not by their bytes.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace orv::test {

using Bytes = std::vector<std::uint8_t>;

inline std::string FixturePath(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

inline Bytes ReadFixture(const std::string& name) {
  std::ifstream file(FixturePath(name), std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The body of the first chunk with that identifier in a RIFF WAVE file; empty when there is none.
inline std::span<const std::uint8_t> WavChunk(const Bytes& file, const char* id) {
  std::size_t at = 12;
  while (at + 8 <= file.size()) {
    std::uint32_t size;
    std::memcpy(&size, file.data() + at + 4, 4);
    const std::size_t body = at + 8;
    if (std::memcmp(file.data() + at, id, 4) == 0)
      return {file.data() + body, std::min<std::size_t>(size, file.size() - body)};
    at = body + size + (size & 1);
  }
  return {};
}

// Root mean square of one channel of interleaved 16-bit values over Count frames from First, full
// scale 1.0 (codecs start with a ramp or a delay, and may end with one).
inline double Rms(std::span<const std::int16_t> values, int channels, int channel, std::size_t first,
                  std::size_t count) {
  double sum = 0;
  std::size_t n = 0;
  for (std::size_t frame = first; frame < first + count && frame * channels + channel < values.size();
       ++frame, ++n) {
    const double x = values[frame * channels + channel] / 32768.0;
    sum += x * x;
  }
  return n ? std::sqrt(sum / n) : 0.0;
}

// The frequency of a tone over Count frames from First, from its rising edges through a band around
// zero, so that low noise does not count as crossings.
inline double ToneFrequency(std::span<const std::int16_t> values, int channels, int channel,
                            std::size_t first, std::size_t count, int rate) {
  constexpr int Band = 1000;
  std::size_t firstEdge = 0, lastEdge = 0, edges = 0;
  bool low = false;
  for (std::size_t frame = first; frame < first + count && frame * channels + channel < values.size();
       ++frame) {
    const int x = values[frame * channels + channel];
    if (x < -Band) {
      low = true;
    } else if (low && x > Band) {
      low = false;
      if (edges == 0) firstEdge = frame;
      lastEdge = frame;
      ++edges;
    }
  }
  return edges > 1 ? (edges - 1) * static_cast<double>(rate) / static_cast<double>(lastEdge - firstEdge)
                   : 0.0;
}

}  // namespace orv::test
