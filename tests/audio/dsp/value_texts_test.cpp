/*
 * Checks the texts made from pan, separation, percent, gain and pitch values. The tables pin down
 * rounding, signs, units and plurals. One test switches the process-wide numeric locale to check
 * the decimal point, and sets it to "C" before it compares.
 */
#include "audio/dsp/value_texts.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace orv {
namespace {

struct TextCase {
  double value;
  const char* text;
};

TEST(ValueTexts, PanSeparationAndPercentRoundTiesToEven) {
  // 0.125 and 0.375 are exact in binary, so 12.5 and 37.5 are true ties and go to the even 12 and
  // 38; 0.004 rounds to 0 percent and so reads as centred.
  for (const TextCase c : {TextCase{0, "Centered"},
                           {0.004, "Centered"},
                           {-0.004, "Centered"},
                           {-0.25, "25% left"},
                           {-0.125, "12% left"},
                           {0.375, "38% right"},
                           {1, "100% right"}}) {
    EXPECT_EQ(PanToText(c.value), c.text) << c.value;
  }
  for (const TextCase c : {TextCase{0, "Original"}, {-0.5, "50% separated"}, {0.375, "38% merged"}}) {
    EXPECT_EQ(SeparationToText(c.value), c.text) << c.value;
  }
  // -0.001 rounds to zero and loses its minus sign.
  for (const TextCase c :
       {TextCase{0.5, "50%"}, {-0.125, "-12%"}, {0.125, "12%"}, {-0.001, "0%"}, {2.5, "250%"}}) {
    EXPECT_EQ(PercentToText(c.value), c.text) << c.value;
  }
}

TEST(ValueTexts, GainReadsDecibelsAndTheGain) {
  // The level comes from the magnitude, 20 x log10(2) = 6.02 for -2, while the gain keeps its sign
  // unless it rounds to zero.
  for (const TextCase c : {TextCase{0.5, "-6.02dB  0.50"},
                           {1, "0.00dB  1.00"},
                           {-2, "6.02dB  -2.00"},
                           {10, "20.00dB  10.00"},
                           {0, "-infdB  0.00"},
                           {-0.001, "-60.00dB  0.00"}}) {
    EXPECT_EQ(GainToText(c.value), c.text) << c.value;
  }
}

TEST(ValueTexts, PitchSignUnitAndPlural) {
  struct Case {
    int kind, digits;
    float value;
    const char* text;
  };
  // Semitones, octaves and cents stay singular up to a magnitude of 1, and zero of either sign
  // gets a plus.
  for (const Case c : {
           Case{PitchSemitones, 0, 12, "+12 semitones"}, Case{PitchSemitones, 2, -0.5f, "-0.50 semitone"},
           Case{PitchSemitones, 2, 1, "+1.00 semitone"},
           Case{PitchSemitones, 2, 1.004f, "+1.00 semitones"},  // the plural looks at the value itself
           Case{PitchSemitones, 0, -1, "-1 semitone"}, Case{PitchHz, 2, 440, "+440.00 Hz"},
           Case{PitchHz, 1, 440, "+440.0 Hz"}, Case{PitchOctaves, 1, -2, "-2.0 octaves"},
           Case{PitchCents, 0, 0, "+0 cent"}, Case{PitchCents, 1, -0.0f, "+0.0 cent"},
           Case{PitchCents, 1, 0.25f, "+0.2 cent"},  // an exact tie to even
           Case{7, 1, 2.5f, "+2.5"},                 // no unit to give
       }) {
    EXPECT_EQ(PitchToText(c.kind, c.digits, c.value), c.text) << c.kind << " " << c.digits << " " << c.value;
  }
}

TEST(ValueTexts, UseAPointWhateverTheLocale) {
  // setlocale returns null and changes nothing when it cannot set a locale, so the skip has
  // nothing to restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "German_Germany.1252")) {
    GTEST_SKIP() << "no comma locale here";
  }
  const std::string gain = GainToText(0.5);
  const std::string pitch = PitchToText(PitchHz, 2, 440);
  std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(gain, "-6.02dB  0.50");
  EXPECT_EQ(pitch, "+440.00 Hz");
}

}  // namespace
}  // namespace orv
