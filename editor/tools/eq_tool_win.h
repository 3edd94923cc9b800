// The equalizer dialog: the gain over frequency drawn as a curve in an embedded editor frame, over a
// spectrogram of the selection, with a wheel that warps the frequency axis from linear to strongly
// logarithmic while every point keeps its frequency, a mix wheel and the choice to smooth the final
// response (the arithmetic in eq_tool.h). The curve is one map per process (eq_map.h), held in Hz
// between uses. User-interface thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "editor/tools/embedded_editor_win.h"
#include "editor/tools/eq_map.h"
#include "editor/tools/eq_tool.h"
#include "editor/tools/tool_form_win.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"
#include "ui/graphics/dibmp.h"
#include "ui/scopes/wav_scope.h"

namespace orv {

// The data folder's default curve and the colours of the spectrogram behind it.
inline constexpr char EQDefaultMapFile[] = "Maps\\EQ - default.fnv";
inline constexpr char EQGradientFile[] = "Artwork\\EQ.bmp";

class TMEEQToolForm : public TMEBaseModalForm {
 public:
  TMEEQToolForm();
  ~TMEEQToolForm() override;

  TQuickPanel EnvPanel;
  TToolEnvEditor EnvEditor;
  TQuickPanel OptionsPanel;
  TCircleWheel ScaleWheel;
  TCircleWheel MixWheel;
  std::array<TQuickLabel, 2> WheelLabels;
  TQuickCheckBox SmoothBox;
  TSysBtn ResetBtn;

  // The picture behind the curve: the selection's spectrogram with frequency across and time down,
  // between bands that carry the note names (top) and frequencies (bottom). The curve view's size.
  TDIBmp SpectrumImage;
  // Draws the spectrogram; made when the dialog is attached to an editor.
  std::unique_ptr<THQWAVScope> Scope;

  double FreqScale() const { return Axis.FreqScale; }
  // Display position to relative frequency and back, on this dialog's axis.
  double PositionToRel(double Position) const { return EQPositionToRel(Position, Axis.FreqScale); }
  double RelToPosition(double Rel) const { return EQRelToPosition(Rel, Axis.FreqScale); }

  // The warp follows the wheel; the points stay at their frequencies.
  void ScaleWheelChange();
  // The text for a value of the curve view's axis: a gain, or a note and a frequency.
  std::string ValueHint(double Value, int OnAxis) const;
  void ResetBtnClick();
  // The shipped curve back, as one undo step of the frame.
  void ResetCurve();
  void RenderSpectrum();
  TEQSettings Settings() const;

 protected:
  void Prepare() override;
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return "equalize"; }
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void SetUpFrame();
  void SetUpOptions();
  void CFWheelRelease();
  void ScaleWheelHeld(bool Held);
  void PaintCurveBackground();
  void DrawLabels(TColor Color);

  // What the map's positions mean while this dialog shows it.
  TEQAxis Axis;
  std::array<TControl*, 3> Stored;
};

}  // namespace orv
