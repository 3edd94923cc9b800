// The convolution reverb dialog: the impulse response as a sample in an embedded editor frame, where
// it can be loaded, edited and shaped with envelopes like any sample, and wheels for the delay and the
// dry and wet levels with the two options of the arithmetic in reverb_tool.h. The impulse file it
// opens is remembered for the next use. User-interface thread only.
#pragma once

#include <array>

#include "editor/tools/embedded_editor_win.h"
#include "editor/tools/reverb_tool.h"
#include "editor/tools/tool_form_win.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"

namespace orv {

// The impulse's frame: a sample editor in the dialogs' artwork, showing only its global button panel
// and the scroller above the view, without snapping, sliding or region marks.
class TImpulseEditor : public TToolEnvEditor {
 public:
  // After `BuildCommandMenus`: the frame's look, then Impulse bound.
  void SetUpForImpulse(TWAVSample& Impulse);
};

class TMEReverbToolForm : public TMEBaseModalForm {
 public:
  TMEReverbToolForm();
  // The impulse file loaded last becomes the next dialog's.
  ~TMEReverbToolForm() override;

  // Owned by the dialog and shown in `WAVEditor`; declared before the frame, which lets go of it first.
  TWAVSample ImpulseSample;

  TQuickPanel ImpulsePanel;
  TImpulseEditor WAVEditor;
  TQuickPanel OptionsPanel;
  TCircleWheel DelayWheel;
  TCircleWheel DryWheel;
  TCircleWheel WetWheel;
  std::array<TQuickLabel, 3> WheelLabels;
  TQuickCheckBox UseOutsideBox;
  TQuickCheckBox AddTailBox;

  TReverbSettings Settings() const;
  // The value text of a wheel, as the hint bar shows it while it turns.
  std::string WheelHint(const TCircleWheel& Wheel) const;
  // The envelopes drawn over the impulse are rendered into it, the sample is reverberated, and the
  // impulse's data go, since the dialog is about to close.
  void Process(bool Apply, bool SaveUndo) override;

 protected:
  void Prepare() override;
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return "reverb"; }
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void SetUpImpulseEditor();
  void WAVEditorEndUpdate(TMEUpdate ID);
  void CFWheelRelease(TCircleWheel& Wheel);
  // False, with the user told, when the impulse's envelopes could not be rendered.
  bool MixdownImpulse();
  std::array<TControl*, 5> Stored;
};

}  // namespace orv
