// The script dialog: the user writes, loads, saves, compiles and runs a script over the whole
// edited sample. The text is edited in a memo with our own scroll bars over its own; three
// variables a, b and c are set with wheels or typed into edits; compile errors and run-time
// messages appear in a read-only memo below. "Run" compiles again, runs the script on a float copy
// of the sample and, when it ends cleanly, makes that the sample in one undo step and closes the
// dialog. While a compile or run is under way (the compile lets messages through), "Run",
// "Compile", "Load...", "Save..." and closing are ignored. User-interface thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "audio/envelope/map.h"
#include "editor/script/script_manager.h"
#include "editor/tools/embedded_editor_win.h"
#include "editor/tools/tool_form_win.h"
#include "platform/forms/edit.h"
#include "ui/controls/labels.h"
#include "ui/controls/number_bar.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wheels.h"
#include "ui/dialogs/fav_dialogs.h"

namespace orv {

class TMEScriptToolForm;

// The memo's text when the last script dialog closed; empty at first.
extern std::string ScriptText;
// The curve shown in the dialog's frame, made on first use from the data folder's blur default.
TMMap& ScriptMap();
// The dialog whose script is running, or null.
extern TMEScriptToolForm* RunningScriptForm;

class TMEScriptToolForm : public TMEBaseModalForm {
 public:
  TMEScriptToolForm();
  ~TMEScriptToolForm() override;

  TQuickPanel ScriptPanel;
  TMemo ScriptEdit;
  TNumBar HorizontalScroller;
  TNumBar VerticalScroller;
  // Fills the corner between the two bars, where the memo's own would show.
  TQuickPanel ScrollCorner;
  TMemo DebugEdit;
  TQuickBtn CompileBtn;
  TQuickPanel VarsPanel;
  TCircleWheel aWheel;
  TCircleWheel bWheel;
  TCircleWheel cWheel;
  std::array<TQuickLabel, 3> WheelLabels;
  TEdit aEdit;
  TEdit bEdit;
  TEdit cEdit;
  TQuickPanel EnvPanel;
  TToolEnvEditor EnvEditor;
  TQuickBtn LoadBtn;
  TQuickBtn SaveBtn;
  TFavOpenDialog OpenDialog;
  TFavSaveDialog SaveDialog;

  // The script's a, b and c, by the Tag of their wheel and edit.
  std::array<double, 3> Vars{};
  std::unique_ptr<TScriptManager> ScriptManager;
  // The editor's sample; not owned.
  TWAVSample* EditorSample = nullptr;

  // Compiles the memo's text and lists the result; with Run, runs the program when it compiled.
  // True when all that was asked succeeded; false at once while a compile or run is under way.
  bool CompileScript(bool Run);
  // The compiled program over a copy of the sample (Execute) and, when it ends cleanly, the undo step
  // (SaveUndo) and its result as the sample; true then. A failed run leaves no step.
  bool RunScript(bool Execute, bool SaveUndo);
  // Bit 1: the wheels show the variables; bit 2: the edits do.
  void UpdateVars(int What);
  // With Place our scroll bars go over the memo's own; always they take over its ranges and positions.
  void SyncScrollers(bool Place);
  bool Busy() const { return Busy_; }
  // A line in the message memo, for the script's "RunningMsg".
  void AddDebugLine(std::string_view Line) { DebugEdit.AddLine(Line); }

  void OkBtnClick();
  void CompileBtnClick() { CompileScript(false); }
  void LoadBtnClick();
  void SaveBtnClick();

 protected:
  void Prepare() override;
  std::string_view UndoName() const override { return "script"; }
  // Nothing is left to apply after the dialog: "Run" did the work.
  void Process(bool Apply, bool SaveUndo) override {
    (void)Apply;
    (void)SaveUndo;
  }

 private:
  class TBusyScope;
  void SetUpScriptPanel();
  void SetUpVarsPanel();
  void RegisterToolNames();
  void BindToolNames();
  void SetDebugColor(TColor Color);
  void CompilerProgress();
  void aEditChange(TEdit& Edit);
  void CFWheelRelease(TCircleWheel& Wheel);
  void aWheelAdjustCircle(TCircleWheel& Wheel, TColor& PressedColor);
  void VerticalScrollerChange(TNumBar& Bar);
  void EditKeyDown(WORD& Key);

  std::array<TCircleWheel*, 3> Wheels_;
  std::array<TEdit*, 3> Edits_;
  // The sunken frames around the variables' edits, as around the fields of the other dialogs.
  std::array<TQuickBevel, 3> EditFrames_;
  // What the script's "EditorSample" holds while it runs: the copy it works on.
  TPaxPointer ScriptSample_;
  bool Busy_ = false;
};

}  // namespace orv
