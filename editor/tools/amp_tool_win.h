// The amp dialog: five wheels for the volume, pan, stereo separation and the left and right volumes,
// and the pan law, applied to the selection as one gain matrix (the arithmetic in amp.h).
// User-interface thread only.
#pragma once

#include <array>

#include "editor/tools/amp.h"
#include "editor/tools/tool_form_win.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"

namespace orv {

class TMEAmpToolForm : public TMEBaseModalForm {
 public:
  TMEAmpToolForm();

  TQuickPanel OptionsPanel;
  TCircleWheel SSWheel;
  TCircleWheel PanWheel;
  TCircleWheel VolWheel;
  TCircleWheel LVolWheel;
  TCircleWheel RVolWheel;
  std::array<TQuickLabel, 5> WheelLabels;
  TQuickCheckBox CircPanBox;

  double VolumeGain = 1;
  double LeftGain = 1;
  double RightGain = 1;

  void ComputeGains();
  // What the controls say, for the arithmetic.
  TAmpSettings Settings() const;
  // The value text of a wheel, as the hint bar shows it while it turns.
  std::string WheelHint(const TCircleWheel& Wheel) const;

 protected:
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return "amp"; }
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void CFWheelRelease(TCircleWheel& Wheel);
  std::array<TControl*, 6> Stored;
};

}  // namespace orv
