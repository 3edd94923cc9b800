// The spectrum matching dialog: "Set source" and "Set target" take the process's two profiles from the
// editor's selection, the picture shows both smoothed and the correction between them, and "Apply"
// filters the selection with the correction (the arithmetic in spectrum_match.h). Wheels set the
// profiles' smoothing, the noise threshold of the target and the mix. The profiles outlive the dialog,
// so source and target may come from different samples and uses. User-interface thread only.
#pragma once

#include <array>

#include "editor/tools/spectrum_match.h"
#include "editor/tools/tool_form_win.h"
#include "ui/controls/labels.h"
#include "ui/controls/wheels.h"
#include "ui/graphics/dibmp.h"
#include "ui/scopes/wav_scope.h"

namespace orv {

class TMESpecMatchToolForm : public TMEBaseModalForm {
 public:
  TMESpecMatchToolForm();

  TQuickPanel EnvPanel;
  TQuickPaintBox EnvVisual;
  TCircleWheel SmoothWheel;
  TCircleWheel ThresWheel;
  TCircleWheel MixWheel;
  std::array<TQuickLabel, 3> WheelLabels;
  TSysBtn GetProfBtn;
  TSysBtn ApplyProfBtn;

  // The smoothed source and target and the correction between them, as shown and applied.
  TMatchCurves Curves;
  // What the paint box shows, drawn by `UpdatePicture`.
  TDIBmp Picture;

  // The wheels, for the arithmetic.
  TSpecMatchSettings Settings() const;
  // Recomputes the curves from the profiles and draws them.
  void UpdatePicture();

 protected:
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return "spectrum matching"; }
  // Without a correction there is nothing to apply: no undo step, and the sample stays.
  void Process(bool Apply, bool SaveUndo) override;
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void SetUpButton(TSysBtn& Button, std::string_view Caption, std::string_view Hint, TColor Face, int X);
  void CFWheelRelease(TCircleWheel& Wheel);
  // Tag 0 takes the source profile from the selection, Tag 1 the target.
  void GetProfBtnClick(TSysBtn& Button);
  void ComputeMatchCurve();
  void DrawFrequencyLabels(TCanvas& Canvas);
  void DrawCurve(TCanvas& Canvas, TWAVSample& Curve, TColor Color, const TRect& Rect, int TextY);
  void EnvVisualPaint();

  // Plots the curves; it has no window.
  THQWAVScope Scope;
  std::array<TControl*, 3> Stored;
};

}  // namespace orv
