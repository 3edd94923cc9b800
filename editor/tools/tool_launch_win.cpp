/*
 * Opens the tool dialogs from the editor's menu and sees each one through to its end. Most of the
 * path is shared: a click handler calls `LaunchTool`, which checks the precondition and hands the
 * new dialog to `RunToolDialog`. The sample properties take their own path, because their result
 * is built aside before an undo step is spent. On both paths the settings are saved by a scope
 * object, so they are kept after a cancel or an exception too.
 */
#include "editor/tools/tool_launch_win.h"

#include <new>
#include <string>

#include "audio/base/progress.h"
#include "audio/formats/wav_reader.h"
#include "editor/tools/amp_tool_win.h"
#include "editor/tools/blur_tool_win.h"
#include "editor/tools/wav_props_tool_win.h"
#include "platform/os/wait_cursor.h"

namespace orv {
namespace {

// Saves the settings however the dialog's run ends.
class TSettingsOnClose {
 public:
  explicit TSettingsOnClose(TMEBaseModalForm& Dialog) : Dialog_(Dialog) {}
  // Not copyable, as each copy would save the settings again when it went.
  TSettingsOnClose(const TSettingsOnClose&) = delete;
  TSettingsOnClose& operator=(const TSettingsOnClose&) = delete;
  ~TSettingsOnClose() { Dialog_.FormDestroy(); }

 private:
  TMEBaseModalForm& Dialog_;
};

}  // namespace

bool ToolMayRun(const TMEnvEditor& Editor, TToolNeeds Needs) {
  switch (Needs) {
    case TToolNeeds::Frames:
      return Editor.GetSample() && Editor.GetSample()->Length() > 0;
    case TToolNeeds::ClipboardWAV:
      // An empty sample will do here, since the audio comes from the clipboard.
      return Editor.GetSample() && ClipboardHasWAV();
    case TToolNeeds::Nothing:
      return true;
  }
  return false;
}

bool RunToolDialog(TMEBaseModalForm& Dialog, TMEnvEditor& Editor) {
  // A dialog that cannot be made ready never restored its settings: it saves none over them.
  Dialog.SetEditor(Editor);
  const TSettingsOnClose settings(Dialog);
  const bool accepted = Dialog.ShowModal() == mrOk;
  // Called after a cancel as well, with both flags false, so a tool that overrides `Process` also
  // learns of that. The settings are saved after this, while the dialog still exists.
  Dialog.Process(accepted, accepted);
  return accepted;
}

void TMEnvEditor::BuildToolLaunchers() {
  struct TLauncher {
    TQuickMenuItem* TMEnvEditor::*Item;
    void (TMEnvEditor::*Click)(TMenuItem&);
  };
  // Every tool item with its handler; paste stretch shares the stretch's and is told apart by its
  // Tag.
  static constexpr TLauncher launchers[] = {
      {&TMEnvEditor::WAVPropMenu, &TMEnvEditor::WAVPropMenuClick},
      {&TMEnvEditor::LoopToolMenu, &TMEnvEditor::LoopToolMenuClick},
      {&TMEnvEditor::BlurMenu, &TMEnvEditor::BlurMenuClick},
      {&TMEnvEditor::AmpMenu, &TMEnvEditor::AmpMenuClick},
      {&TMEnvEditor::StretchMenu, &TMEnvEditor::StretchMenuClick},
      {&TMEnvEditor::WSPasteMenu, &TMEnvEditor::StretchMenuClick},
      {&TMEnvEditor::ReverbMenu, &TMEnvEditor::ReverbMenuClick},
      {&TMEnvEditor::EqualizeMenu, &TMEnvEditor::EqualizeMenuClick},
      {&TMEnvEditor::SpecMatchMenu, &TMEnvEditor::SpecMatchMenuClick},
      {&TMEnvEditor::RunScriptMenu, &TMEnvEditor::RunScriptMenuClick},
  };
  // An item the editor does not have is skipped. The handler copies the method pointer but holds
  // the editor by address, so the editor must outlive the item's clicks.
  for (const TLauncher& l : launchers)
    if (TQuickMenuItem* item = this->*l.Item)
      item->OnClick = [this, click = l.Click](TObject& Sender) {
        (this->*click)(static_cast<TMenuItem&>(Sender));
      };
}

void TMEnvEditor::WAVPropMenuClick(TMenuItem& Sender) {
  (void)Sender;
  EditSampleProperties();
}

void TMEnvEditor::EditSampleProperties() {
  TWAVProps props;
  {
    DoDispatch(MEDispatch_StopRecording, 0, 0);
    MEResModule();
    const auto dialog = std::make_unique<TMEWAVPropForm>();
    dialog->SetEditor(*this);
    const TSettingsOnClose settings(*dialog);
    // There is no check before the dialog opens, so a missing sample is caught here.
    if (dialog->ShowModal() != mrOk || !Sample) return;
    props = dialog->Props();
  }
  // The new audio is built apart first: a rate or format that cannot be had changes nothing, and no
  // undo step is spent on it.
  TWAVSample work;
  bool prepared = false;
  try {
    const WaitCursor wait;
    ProgressCaption = "Resampling to " + std::to_string(props.Rate) + "Hz";
    prepared = PrepareWAVProps(*Sample, props, work);
  } catch (const std::bad_alloc&) {
    DoShowHint("");
    ReportToolFailure("Sample rate|The sample at " + std::to_string(props.Rate) +
                      " Hz would not fit into memory. The sample is as it was.");
    return;
  }
  DoShowHint("");
  // A refused undo step drops the prepared audio and leaves the sample alone.
  if (!SaveAudioUndo("edit properties", 0)) return;
  // Taken before the commit, to be compared with the length after it.
  const double timeLength = GetTimeLength();
  // Lives to the end of the function, so the commit, the grid and the view change under one
  // update.
  TUpdateScope update(*this, true, MEUpdate_All, false);
  {
    const WaitCursor wait;
    CommitWAVProps(*Sample, props, work, prepared);
  }
  SampleChanged();
  UpdateTimeGrid();
  // Selection and view are reset only when the length in time has changed, as their old positions
  // may then no longer fit; otherwise the user keeps both.
  if (GetTimeLength() != timeLength) {
    SetSelection(-1, -1);
    SetViewRange(-1, -1);
  }
}

void TMEnvEditor::AmpMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LaunchTool<TMEAmpToolForm>(*this, TToolNeeds::Frames);
}

void TMEnvEditor::BlurMenuClick(TMenuItem& Sender) {
  (void)Sender;
  LaunchTool<TMEBlurToolForm>(*this, TToolNeeds::Frames);
}

}  // namespace orv
