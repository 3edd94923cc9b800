// The loop tuner dialog: wheels for the crossfade, the period snap and the smearing of the loop (the
// arithmetic in loop_tuner.h). It works live: while it is open the host plays the loop, and every
// turn of a wheel tunes a fresh copy of the untouched sample into the edited one, so that what plays
// is what accepting gives. Cancelling puts the untouched sample back. User-interface thread only.
#pragma once

#include <array>

#include "editor/tools/loop_tuner.h"
#include "editor/tools/tool_form_win.h"
#include "ui/controls/labels.h"
#include "ui/controls/wheels.h"

namespace orv {

class TMELoopToolForm : public TMEBaseModalForm {
 public:
  TMELoopToolForm();

  TQuickPanel OptionsPanel;
  TCircleWheel CFWheel;
  TCircleWheel SnapWheel;
  TCircleWheel BlurOrderWheel;
  TCircleWheel BlurWheel;
  TCircleWheel AmpWheel;
  std::array<TQuickLabel, 5> WheelLabels;

  // The sample as the dialog found it; every preview starts from a copy of it.
  TWAVSample OriginalSample;
  // The frames tuned: the sample's loop, or the selection (the whole sample without one) when it has
  // none.
  struct TFrames {
    int Start = -1;
    int End = -1;
  };
  TFrames OriginalLoop;
  // The editor's selection in view time, as the dialog found it.
  struct TTimes {
    double Start = -1;
    double End = -1;
  };
  TTimes OriginalSelection;
  // Frames per period of the root note.
  double RootPeriod = 0;

  // Puts the untouched sample and selection back, then with SaveUndo stores the undo step and with
  // Apply tunes the loop from the wheels. Previews keep the untouched copy for the next one; the call
  // that closes the dialog (cancelling, or accepting with its undo step) hands it back to the sample.
  // Memory running out leaves the sample as it was, and the user is told.
  void Process(bool Apply, bool SaveUndo) override;
  // What the wheels say, for the arithmetic.
  TLoopTunerSettings Settings() const;

 protected:
  void Prepare() override;
  void SettingsRestored() override;
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return "tune loop"; }
  // Tunes the loop First..Last of a copy of the untouched sample.
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void CFWheelRelease(TCircleWheel& Wheel);
  std::array<TControl*, 5> Stored;
  // Off until the first preview: the settings restored before it tune nothing.
  bool Live = false;
};

}  // namespace orv
