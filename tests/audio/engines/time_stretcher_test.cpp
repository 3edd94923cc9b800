#include "audio/engines/time_stretcher.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

// Stretch into 0.1 .. 10, then pitch into 0.1 / stretch .. 10 / stretch and into 0.25 .. 4, in
// both precisions; limits stay as they are, and the last step may undo the second.
TEST(ClampStretchRatios, LimitsStretchThenPitch) {
  struct Case {
    double stretch, pitch, wantStretch, wantPitch;
  };
  for (const Case c : {Case{2, 1, 2, 1},
                       {0.05, 1, 0.1, 1},
                       {20, 1, 10, 1},
                       {10, 0.01, 10, 0.25},
                       {0.1, 8, 0.1, 4},
                       {4, 3, 4, 2.5},
                       {0.5, 0.1, 0.5, 0.25},
                       {1, 4, 1, 4},
                       {0.1, 1, 0.1, 1}}) {
    double stretch = c.stretch, pitch = c.pitch;
    ClampStretchRatiosDouble(stretch, pitch);
    EXPECT_DOUBLE_EQ(stretch, c.wantStretch) << c.stretch << " " << c.pitch;
    EXPECT_DOUBLE_EQ(pitch, c.wantPitch) << c.stretch << " " << c.pitch;
    float s = static_cast<float>(c.stretch), p = static_cast<float>(c.pitch);
    ClampStretchRatios(s, p);
    EXPECT_FLOAT_EQ(s, static_cast<float>(c.wantStretch)) << c.stretch << " " << c.pitch;
    EXPECT_FLOAT_EQ(p, static_cast<float>(c.wantPitch)) << c.stretch << " " << c.pitch;
  }
}

}  // namespace
}  // namespace orv
