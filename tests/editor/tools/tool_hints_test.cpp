/*
 * Compares the hint texts of tool wheels, picked by a tag and a value, with fixed strings, then
 * checks the equalizer's frequency and gain hints at chosen positions.
 */
#include "editor/tools/tool_hints.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/tools/eq_map.h"

namespace orv {
namespace {

struct HintCase {
  int tag, value;
  const char* want;
};

TEST(ToolHints, WheelValuesReadAsTheDialogsShowThem) {
  // Under tag 1 two steps quadruple the factor: 5 reads 8x and 7 reads 32x.
  for (const HintCase c : {HintCase{0, 2599, "25%"},
                           {1, 1, "None"},
                           {1, 5, "8x"},
                           {1, 7, "32x"},
                           {2, 1, "None"},
                           {2, 5, "4"},
                           {3, -259, "-25%"},
                           {4, 192, "150%"},
                           {4, 64, "50%"}})
    EXPECT_EQ(LoopTunerHint(c.tag, c.value), c.want) << c.tag << " " << c.value;
  // Tags 2 and 3 fit 2 to the power value / 10000: 10000 gives 200%, -20000 gives 25%.
  for (const HintCase c :
       {HintCase{2, 10000, "200.00%"}, {3, -20000, "25.00%"}, {6, 0, "100.00%"}, {7, 128, "345Hz"}})
    EXPECT_EQ(StretchHint(c.tag, c.value), c.want) << c.tag << " " << c.value;
  EXPECT_EQ(StretchHint(0, 12), "+12 semitones");
  for (const HintCase c : {HintCase{0, -100, "-100ms"}, {1, 256, "100%"}, {2, 64, "25%"}})
    EXPECT_EQ(ReverbHint(c.tag, c.value), c.want) << c.tag << " " << c.value;
  EXPECT_EQ(LevelHint(128), "50%");
}

// Over the equalizer's left edge "DC", over its right edge "Nyquist", and at 440 Hz note 57's name.
TEST(ToolHints, EqualizerAxes) {
  for (const double k : {0.0, 1000.0}) {
    EXPECT_EQ(EQFrequencyHint(0, k, 44100), "DC");
    EXPECT_EQ(EQFrequencyHint(1, k, 44100), "Nyquist");
    // 440 / 22050 is the share of half the sample rate; mapped to a position with the same k, it
    // must read back as 440 Hz.
    EXPECT_EQ(EQFrequencyHint(EQRelToPosition(440 / 22050.0, k), k, 44100), "A4 / 440Hz");
  }
  EXPECT_EQ(EQGainHint(0.5), "0.00dB  1.00");
}

}  // namespace
}  // namespace orv
