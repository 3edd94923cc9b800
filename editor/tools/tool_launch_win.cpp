#include "editor/tools/tool_launch_win.h"

#include "audio/formats/wav_reader.h"
#include "editor/tools/amp_tool_win.h"
#include "editor/tools/blur_tool_win.h"

namespace orv {
namespace {

// Saves the settings however the dialog's run ends.
class TSettingsOnClose {
 public:
  explicit TSettingsOnClose(TMEBaseModalForm& Dialog) : Dialog_(Dialog) {}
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
      return Editor.GetSample() && ClipboardHasWAV();
    case TToolNeeds::Nothing:
      return true;
  }
  return false;
}

bool RunToolDialog(TMEBaseModalForm& Dialog, TMEnvEditor& Editor) {
  const TSettingsOnClose settings(Dialog);
  Dialog.SetEditor(Editor);
  const bool accepted = Dialog.ShowModal() == mrOk;
  Dialog.Process(accepted, accepted);
  return accepted;
}

void TMEnvEditor::BuildToolLaunchers() {
  struct TLauncher {
    TQuickMenuItem* TMEnvEditor::*Item;
    void (TMEnvEditor::*Click)(TMenuItem&);
  };
  // The tools whose dialogs exist; the others' items stay without a handler.
  static constexpr TLauncher launchers[] = {
      {&TMEnvEditor::AmpMenu, &TMEnvEditor::AmpMenuClick},
      {&TMEnvEditor::BlurMenu, &TMEnvEditor::BlurMenuClick},
  };
  for (const TLauncher& l : launchers)
    if (TQuickMenuItem* item = this->*l.Item)
      item->OnClick = [this, click = l.Click](TObject& Sender) {
        (this->*click)(static_cast<TMenuItem&>(Sender));
      };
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
