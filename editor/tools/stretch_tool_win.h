// The time stretch and pitch shift dialog, also the paste stretch dialog: wheels for the pitch and the
// length, an absolute length, the stretching method and, for the methods that keep it, the formant
// envelope. In stretch mode it works on the selection; in paste mode it stretches the wave audio taken
// from the clipboard when it opened and pastes it into the sample (the arithmetic in stretch_tool.h).
// User-interface thread only.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "editor/tools/stretch_tool.h"
#include "editor/tools/tool_form_win.h"
#include "platform/forms/edit.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"
#include "ui/dialogs/quick_combo.h"

namespace orv {

inline constexpr int StretchMode = 0;
inline constexpr int PasteStretchMode = 1;

class TMEStretchToolForm : public TMEBaseModalForm {
 public:
  TMEStretchToolForm();
  ~TMEStretchToolForm() override;

  TQuickPanel OptionsPanel;
  TCircleWheel PitchCoarseWheel;
  TCircleWheel PitchFineWheel;
  TCircleWheel PitchMulWheel;
  TCircleWheel TimeMulWheel;
  TQuickBevel TimeFrame;
  TEdit TimeEdit;
  TQuickCombo StretchModeSelect;
  TQuickCheckBox InsBox;
  TQuickPanel FormantPanel;
  TCircleWheel FPCoarseWheel;
  TCircleWheel FPFineWheel;
  TCircleWheel FPMulWheel;
  TCircleWheel FPOrderWheel;
  TQuickBtn CopyFromPitchBtn;
  TSysBtn ResetBtn;

  // StretchMode or PasteStretchMode; set before the editor. Paste mode takes the clipboard's audio now.
  void SetMode(int Value);
  int Mode() const { return Mode_; }
  // The clipboard's audio in paste mode (32-bit float), else null.
  const TWAVSample* ClipboardSample() const { return ClipboardSample_.get(); }

  // What the controls say, for the arithmetic.
  TStretchSettings Settings() const;
  void StretchModeSelectChange();
  void StretchModeSelectBeforePopup(TPoint& P);
  void CopyFromPitchBtnClick();
  void ResetBtnClick();
  void Process(bool Apply, bool SaveUndo) override;

 protected:
  void Prepare() override;
  std::span<TControl* const> SettingsControls() override { return Stored; }
  std::string_view UndoName() const override { return UndoName_; }
  bool HasWork(const TWAVSample& Sample) const override;
  void ProcessRange(TWAVSample& Sample, int First, int Last) override;

 private:
  void BuildControls();
  void CFWheelRelease(TCircleWheel& Wheel);

  std::array<TQuickLabel, 10> Labels;
  std::array<TControl*, 10> Stored;
  int Mode_ = StretchMode;
  std::unique_ptr<TWAVSample> ClipboardSample_;
  std::string UndoName_;
  TStretchOutcome Outcome_ = TStretchOutcome::Nothing;
};

}  // namespace orv
