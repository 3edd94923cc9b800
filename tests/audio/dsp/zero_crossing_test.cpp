#include "audio/dsp/zero_crossing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace orv {
namespace {

// Frames at offsets -Before .. values.size() - Before - 1, searched from offset 0 over all of them.
struct TSearchCase {
  const char* Name;
  int Channels;
  int Before;
  std::vector<float> Values;  // interleaved
  int Expected;
};

int Search(const TSearchCase& c, bool asInt16) {
  const int frames = static_cast<int>(c.Values.size()) / c.Channels;
  const int back = -c.Before;
  const int fwd = frames - c.Before - 1;
  const std::size_t start = static_cast<std::size_t>(c.Before) * c.Channels;
  if (asInt16) {
    std::vector<std::int16_t> ints;
    for (float v : c.Values) ints.push_back(static_cast<std::int16_t>(v * 32767));
    return c.Channels == 2 ? FindZeroCrossingStereo(ints.data() + start, back, fwd, false)
                           : FindZeroCrossingMono(ints.data() + start, back, fwd, false);
  }
  return c.Channels == 2 ? FindZeroCrossingStereo(c.Values.data() + start, back, fwd, true)
                         : FindZeroCrossingMono(c.Values.data() + start, back, fwd, true);
}

TEST(ZeroCrossing, KnownSignals) {
  const TSearchCase cases[] = {
      // Left crosses between -1 and 0, both cross between 2 and 3: the crossing of both wins.
      {"both beat one", 2, 2, {0.5f, 0.5f, -0.5f, 0.5f, 0.5f, 0.5f, 0.4f, 0.4f, 0.3f, 0.3f, -0.3f, -0.3f}, 2},
      // Inside the band around zero every step counts, so the start frame is the cut.
      {"silence", 2, 3, std::vector<float>(20, 0.01f), 0},
      // No crossing anywhere: the quietest frame.
      {"quietest", 2, 2, {0.9f, 0.9f, 0.5f, 0.6f, 0.8f, 0.8f, 0.2f, 0.3f, 0.7f, 0.7f}, 1},
      {"quietest mono", 1, 3, {0.9f, 0.1f, 0.5f, 0.6f, 0.8f, 0.2f}, -2},
      // Mono searches both ways: nothing before the start, a crossing after frame 2.
      {"mono forward", 1, 3, {0.6f, 0.7f, 0.8f, 0.5f, 0.4f, 0.3f, -0.3f, -0.4f}, 2},
      {"mono backward", 1, 4, {-0.5f, 0.5f, 0.6f, 0.7f, 0.8f, 0.7f, 0.6f, 0.5f}, -3},
      // The nearer of two crossings, and on equal distance the one before the start.
      {"nearer wins", 1, 4, {-0.5f, 0.5f, 0.6f, 0.7f, 0.8f, 0.7f, -0.6f}, 1},
      {"tie goes back", 1, 2, {-0.5f, 0.5f, 0.6f, 0.7f, -0.7f}, -1},
      // One channel crossing near, none of both: the one-channel candidate.
      {"one channel", 2, 1, {0.5f, 0.5f, 0.5f, 0.6f, 0.5f, 0.7f, -0.5f, 0.8f}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Search(c, false), c.Expected) << c.Name;
    EXPECT_EQ(Search(c, true), c.Expected) << c.Name << " 16-bit";
  }
}

TEST(ZeroCrossing, StaysWithinItsLimits) {
  // A crossing three frames back and four ahead, searched with limits of two: the quietest frame.
  const std::vector<float> v = {-0.5f, 0.9f, 0.8f, 0.95f, 0.7f, 0.9f, 0.6f, -0.6f};
  EXPECT_EQ(FindZeroCrossingMono(v.data() + 3, -3, 4, true), -2);
  EXPECT_EQ(FindZeroCrossingMono(v.data() + 3, -2, 2, true), 1);
  EXPECT_EQ(FindZeroCrossingMono(v.data() + 3, 0, 0, true), 0);
}

}  // namespace
}  // namespace orv
