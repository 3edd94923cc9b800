/*
 * The decibel, note and equal-power conversions compute in double and round to float at the end,
 * while the linear pan works in float.
 */
#include "audio/dsp/levels.h"

#include <cmath>
#include <numbers>

#include "audio/dsp/constants.h"

namespace orv {

namespace {
constexpr double DBPerDecade = 20;
constexpr double A4Hz = 440;
constexpr double A4Note = 57;
constexpr double QuarterPi = std::numbers::pi / 4;
}  // namespace

float GainToDB(float gain) { return static_cast<float>(DBPerDecade * std::log10(static_cast<double>(gain))); }

float DBToGain(float db) { return static_cast<float>(std::pow(10.0, db / DBPerDecade)); }

float NoteToHz(float note) { return static_cast<float>(A4Hz * std::exp((note - A4Note) * SemitoneToLn)); }

void PanEqualPower(float& left, float& right, float pan, float vol) {
  // Pan -1..1 becomes an angle of 0..pi/2, so left² + right² stays vol² across the range.
  const double angle = (1.0 + pan) * QuarterPi;
  left = static_cast<float>(std::cos(angle) * vol);
  right = static_cast<float>(std::sin(angle) * vol);
}

void PanLinear(float& left, float& right, float pan, float vol) {
  // Only the side panned away from is turned down: pan 0.25 gives left 0.75 x vol and right vol.
  if (std::signbit(pan)) {
    left = vol;
    right = (1 + pan) * vol;
  } else {
    right = vol;
    left = (1 - pan) * vol;
  }
}

}  // namespace orv
