// The base of every tool dialog of the sample editor: a borderless skinned form under a caption bar
// with a close button, a sunken main box for the tool's panels and an accept button, framed and
// bevelled by its own paint. It keeps the editor it works on, restores its settings when attached and
// saves them when it closes, and gives the tools one frame for applying themselves to the selection
// inside an undo step. User-interface thread only: a dialog runs its own modal loop.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "editor/frame/env_editor.h"
#include "platform/forms/reg_ini_file.h"
#include "ui/controls/caption_bar.h"
#include "ui/controls/panels.h"
#include "ui/controls/wp_form.h"

namespace orv {

inline constexpr TColor ToolDialogColor = 0x6D685F;
inline constexpr TColor ToolMainBoxColor = 0x565047;
inline constexpr int ToolCaptionHeight = 16;
// The section of a dialog's settings: this followed by the form's name.
inline constexpr std::string_view ToolSettingsPrefix = "Tools\\";

class TMEBaseModalForm : public TWPForm {
 public:
  // Name forms the settings section; the client size is fixed.
  TMEBaseModalForm(std::string_view Name, std::string_view Caption, int ClientWidth, int ClientHeight);
  ~TMEBaseModalForm() override;

  TNewCaption NewCaption;
  TSysBtn CloseBtn;
  TQuickPanel MainBox;
  TSysBtn OkBtn;

  // The editor the dialog works on; not owned.
  TMEnvEditor* Editor = nullptr;

  // Stores the editor, prepares the dialog from its sample and selection (the tool's `Prepare`),
  // restores the settings and lets the tool start from them (`SettingsRestored`).
  void SetEditor(TMEnvEditor& Editor_);
  // Applies the tool to the selection, or to the whole sample without one: the undo step first (when
  // SaveUndo; a refused one stops here), then, with Apply and work to do (`HasWork`), the tool's
  // `ProcessRange` inside the playback lock and the hourglass. Work that runs out of memory leaves
  // the sample as it was, and the user is told.
  virtual void Process(bool Apply, bool SaveUndo);
  // Saves the settings; the launcher calls it before the dialog goes.
  void FormDestroy();
  // The tool's value controls into or out of the registry section of the dialog, under the plug-in's
  // key; nothing while that key is empty. Registry errors are swallowed.
  void SaveRestoreSettings(bool Save);
  void SaveRestoreSettings(TRegIniFile& Reg, bool Save);
  std::string SettingsSection() const { return std::string(ToolSettingsPrefix) + Name(); }

  // Places the accept button with its top left at (X, Y) of the form.
  void PlaceOkButton(int X, int Y);
  // Places the main box below the caption bar, Height high.
  void PlaceMainBox(int Height);

 protected:
  // The tool's part of `SetEditor`.
  virtual void Prepare() {}
  // The tool's part of `SetEditor` once its controls show the restored settings.
  virtual void SettingsRestored() {}
  // The tool's value controls in the order of their settings.
  virtual std::span<TControl* const> SettingsControls() { return {}; }
  // The name of the tool's undo step.
  virtual std::string_view UndoName() const = 0;
  // Whether there is anything for `ProcessRange` to work on: frames of the sample, unless the tool
  // brings audio of its own.
  virtual bool HasWork(const TWAVSample& Sample) const { return Sample.Length() > 0; }
  // The tool's work on frames First..Last of a sample that `HasWork`.
  virtual void ProcessRange(TWAVSample& Sample, int First, int Last) {
    (void)Sample;
    (void)First;
    (void)Last;
  }
  void FormPaint();
  // Enter accepts the dialog.
  void FormKeyDown(WORD& Key);
};

}  // namespace orv
