// The sample properties dialog: title and comment, the sampler mapping, the tempo with its beat count
// and helpers to guess, detect, round and fold it, and the format with the rate. The editor applies
// the values when it is accepted (`TMEnvEditor::EditSampleProperties`); the arithmetic is in
// wav_props.h. User-interface thread only.
#pragma once

#include <array>

#include "editor/tools/tool_form_win.h"
#include "editor/tools/wav_props.h"
#include "platform/forms/edit.h"
#include "ui/controls/labels.h"
#include "ui/controls/quick_btn.h"
#include "ui/dialogs/quick_combo.h"
#include "ui/menus/quick_menu.h"

namespace orv {

class TMEWAVPropForm : public TMEBaseModalForm {
 public:
  TMEWAVPropForm();

  TQuickPanel InfoPanel, SamplerPanel, TempoPanel, FormatPanel;
  TEdit NameEdit;
  TMemo InfoEdit;
  TQuickCombo MiddleNoteSel, LowNoteSel, HighNoteSel;
  TEdit FineTuneEdit;
  TEdit TempoEdit;
  TEdit NumBeatsEdit;
  TQuickLabel BeatLengthLabel;
  TQuickBtn BPMDefBtn, BPMQuickBtn, BPMDetectBtn, RoundTempoBtn, RoundNumBeatsBtn, TempoLimitBtn;
  TQuickCheckBox TempoSyncBox;
  TQuickCombo NumChansSel, FormatSel;
  TEdit SmpRateEdit;
  TQuickBtn SmpRateSetBtn;
  TQuickCheckBox ResampleBox;
  TQuickPopupMenu TempoLimitMenu;
  TQuickPopupMenu SmpRateSetMenu;

  // The frames the beat count refers to: the selection's, or the whole sample's.
  int SelectionFrames = 0;

  void UpdateBeatsFromTempo();
  void UpdateTempoFromBeats();
  void BPMDefBtnClick();
  void BPMQuickBtnClick();
  void BPMDetectBtnClick();
  void RoundBtnClick(TEdit& Edit);
  void RgnZoomMenuClick(TMenuItem& Item);
  void N110251Click(TMenuItem& Item);
  // What the fields say, each text that holds no number falling back to the sample's value.
  TWAVProps Props() const;

 protected:
  void Prepare() override;
  std::string_view UndoName() const override { return "edit properties"; }

 private:
  void BuildControls();
  // Connects the fields, buttons and menus to what they do.
  void WireControls();
  void BuildMenus();
  void FieldKeyDown(TWinControl& Field, WORD& Key);
  // Sets the text of the other tempo field without its change reaching back.
  void SetFieldQuietly(TEdit& Edit, TNumberField& Field, double Value);
  double ProjectTempo() const;
  int SampleRate() const;

  std::array<TQuickLabel, 9> Labels;
  std::array<TQuickBevel, 7> Frames;
  bool Echo_ = false;
  // The exact values behind the rounded texts of the number fields.
  TNumberField TempoField_, BeatsField_, FineTuneField_;
};

}  // namespace orv
