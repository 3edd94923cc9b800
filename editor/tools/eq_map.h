// The equalizer's curve and its axes. Positions x on the display run from 0 to 1; relative
// frequencies f from 0 (DC) to 1 (half the rate); the warp k = 0..1000 bends the axis from linear to
// strongly logarithmic. The curve's value v means the gain (3^(2v) - 1) / 2: 0.5 is unity, 1 is four
// times (+12 dB), 0 silence. One map serves every equalizer of the process: between dialogs its times
// are frequencies in Hz, while a dialog shows it they are display positions of that dialog's axis.
// User-interface thread only.
#pragma once

#include "audio/envelope/map.h"

namespace orv {

// The warp for the frequency-scale wheel's value 0..256: 2 x (501^(v / 256) - 1).
double EQFreqScale(int ScaleWheel);
// f = ((k + 1)^x - 1) / k and its inverse x = ln(f k + 1) / ln(k + 1); the identity for k = 0.
double EQPositionToRel(double Position, double FreqScale);
double EQRelToPosition(double Rel, double FreqScale);
// The gain a curve value stands for.
double EQGain(double Value);

// The axis of the dialog that shows a map: its warp and the edited sample's rate.
struct TEQAxis {
  double FreqScale = 0;
  int Rate = 0;
};

class TMEQMap : public TMMap {
 public:
  TMEQMap();

  float GetDefaultValue() const override;
  // Files always hold frequencies in Hz: with an owner the times are converted around the stream.
  TFnvResult SaveRestore(TStream& Stream, bool Save) override;
  // Display positions of the owner's axis to Hz (MaxTime unbounded), and back (MaxTime 1, a point at
  // the right edge, none beyond it). Nothing without an owner or a rate.
  void ToHz();
  void FromHz();

  const TEQAxis* Owner = nullptr;  // the axis of the dialog showing the map, or none
};

// The one map of the process, made on first use.
TMEQMap& EQMap();

}  // namespace orv
