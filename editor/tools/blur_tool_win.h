// The blur dialog: the impulse's amplitude curve in an embedded editor frame, and wheels for its
// length, delay and mix (the arithmetic in blur.h). The curve is one map per process, so its edits
// last from one use of the dialog to the next. User-interface thread only.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "audio/envelope/map.h"
#include "editor/tools/blur.h"
#include "editor/tools/embedded_editor_win.h"
#include "editor/tools/tool_form_win.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"

namespace orv {

// The data folder's default curve of the blur.
inline constexpr char BlurDefaultMapFile[] = "Maps\\Blur - Default.fnv";

// A curve as the tools ship it: a plain map with the options' lower bits cleared, emptied, then File
// of the data folder loaded over it; a missing or unreadable file leaves it empty.
std::unique_ptr<TMMap> LoadShippedMap(std::string_view File);
// The blur's curve, made and loaded from the data folder on first use.
TMMap& BlurMap();

class TMEBlurToolForm : public TMEBaseModalForm {
 public:
  TMEBlurToolForm();

  TQuickPanel EnvPanel;
  TToolEnvEditor EnvEditor;
  TQuickPanel OptionsPanel;
  TCircleWheel AmountWheel;
  TCircleWheel DelayWheel;
  TCircleWheel MixWheel;
  std::array<TQuickLabel, 3> WheelLabels;
  TQuickCheckBox UseOutsideBox;

  double BlurLengthMs = 0;

  void UpdateBlurLength();
  TBlurSettings Settings() const;
  std::string WheelHint(const TCircleWheel& Wheel) const;

 protected:
  void Prepare() override;
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return "blur"; }
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void CFWheelRelease(TCircleWheel& Wheel);
  // The texts of the frame inside the dialog: its selector's hints and its menus' extras.
  std::array<TControl*, 4> Stored;
};

}  // namespace orv
