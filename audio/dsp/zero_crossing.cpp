// The zero-crossing search.
#include "audio/dsp/zero_crossing.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace orv {
namespace {

// Inside this band around zero a value has no sign, and every step counts as a crossing.
constexpr float ZeroBand = 0.025f;
constexpr float Int16Scale = 1.0f / 32768.0f;
// What the first fallback comparison is made against, so that the start frame is the first fallback.
constexpr double NoFallback = 2147483648.0;
constexpr int NoCandidate = 0x7FFFFFFF;

int SignOf(float v) {
  if (std::fabs(v) < ZeroBand) return 0;
  return std::signbit(v) ? -1 : 1;
}

bool Crosses(int oldSign, int newSign) { return oldSign == 0 || newSign == -oldSign; }

// Reads channel values of frames at offsets from the start frame.
struct TFrameReader {
  const void* Data;
  int Channels;
  bool IsFloat;

  float Value(int offset, int channel) const {
    const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(offset) * Channels + channel;
    if (IsFloat) return static_cast<const float*>(Data)[index];
    return static_cast<const std::int16_t*>(Data)[index] * Int16Scale;
  }
};

// The best candidate of one class: the smaller distance wins, the one found first on a tie.
struct TCandidate {
  int Offset = NoCandidate;
  void Offer(int offset) {
    if (Offset == NoCandidate || std::abs(offset) < std::abs(Offset)) Offset = offset;
  }
  bool Found() const { return Offset != NoCandidate; }
};

struct TSearch {
  TFrameReader Reader;
  int Signs[2] = {0, 0};
  double FallbackLevel = NoFallback;
  int Fallback = 0;

  // Takes the frame's signs and returns how many channels crossed from the previous frame's signs;
  // the frame also competes as the quietest one.
  int Evaluate(int offset) {
    double level;
    if (Reader.Channels == 2) {
      const double l = Reader.Value(offset, 0);
      const double r = Reader.Value(offset, 1);
      level = std::sqrt((l * l + r * r) / 2);
    } else {
      level = std::fabs(Reader.Value(offset, 0));
    }
    if (level < FallbackLevel) {
      FallbackLevel = level;
      Fallback = offset;
    }
    int crossed = 0;
    for (int c = 0; c < Reader.Channels; ++c) {
      const int sign = SignOf(Reader.Value(offset, c));
      crossed += Crosses(Signs[c], sign);
      Signs[c] = sign;
    }
    return crossed;
  }
};

int FindZeroCrossing(const void* data, int channels, int back, int fwd, bool isFloat) {
  if (!data) return 0;
  TSearch search{{data, channels, isFloat}};
  TCandidate both;  // stereo: both channels cross; mono: the one channel
  TCandidate one;   // stereo: one channel crosses
  const auto walk = [&](int from, int to, int dir) {
    search.Evaluate(0);
    for (int o = from; dir < 0 ? o >= to : o <= to; o += dir) {
      const int crossed = search.Evaluate(o);
      const int candidate = o - dir;  // the frame on the start's side of the crossing
      if (crossed == channels) {
        both.Offer(candidate);
        if (channels == 2) break;
      } else if (crossed == 1) {
        one.Offer(candidate);
      }
    }
  };
  walk(-1, back, -1);
  walk(1, fwd, 1);
  if (both.Found()) return both.Offset;
  if (one.Found()) return one.Offset;
  return search.Fallback;
}

}  // namespace

int FindZeroCrossingStereo(const void* data, int back, int fwd, bool isFloat) {
  return FindZeroCrossing(data, 2, back, fwd, isFloat);
}

int FindZeroCrossingMono(const void* data, int back, int fwd, bool isFloat) {
  return FindZeroCrossing(data, 1, back, fwd, isFloat);
}

}  // namespace orv
