// The system's Explorer-style file dialogs: `TOpenDialog` and `TSaveDialog`. `Execute` runs the
// dialog's own modal loop and returns true when the user confirmed a file. A dialog may carry a custom
// area (`SetTemplate`): a child dialog below the standard controls whose window (`TemplateHandle`)
// controls of this layer can be placed on; the notifications of the running dialog reach the virtual
// `Do...` operations, whose base versions fire the events. The filter is "description|pattern" pairs
// joined by "|"; `FilterIndex` counts from 1 and follows the user's choice while the dialog runs.
// User-interface thread only.
#pragma once

#include <windows.h>

#include <string>

#include "platform/forms/control.h"
#include "platform/forms/object.h"

namespace orv {

// A set of flags.
using TOpenOptions = std::uint32_t;
inline constexpr TOpenOptions ofOverwritePrompt = 0x0001;
inline constexpr TOpenOptions ofHideReadOnly = 0x0002;
inline constexpr TOpenOptions ofPathMustExist = 0x0004;
inline constexpr TOpenOptions ofFileMustExist = 0x0008;
inline constexpr TOpenOptions ofEnableSizing = 0x0010;
inline constexpr TOpenOptions ofNoChangeDir = 0x0020;

// The custom area in dialog units: its size and the height of its top part, where the dialog puts its
// standard controls; the rest below is the area's own.
struct TDialogTemplate {
  int Width = 0;
  int Height = 0;
  int StandardHeight = 0;
};

class TOpenDialog : public TComponent {
 public:
  TOpenDialog() = default;
  ~TOpenDialog() override = default;

  const std::string& FileName() const { return FileName_; }
  void SetFileName(std::string Value) { FileName_ = std::move(Value); }
  const std::string& Filter() const { return Filter_; }
  void SetFilter(std::string Value) { Filter_ = std::move(Value); }
  int FilterIndex() const { return FilterIndex_; }
  void SetFilterIndex(int Value) { FilterIndex_ = Value; }
  const std::string& InitialDir() const { return InitialDir_; }
  void SetInitialDir(std::string Value) { InitialDir_ = std::move(Value); }
  // Without its dot ("wav"): appended to a typed name that has no extension.
  const std::string& DefaultExt() const { return DefaultExt_; }
  void SetDefaultExt(std::string Value);
  const std::string& Title() const { return Title_; }
  void SetTitle(std::string Value) { Title_ = std::move(Value); }
  TOpenOptions Options() const { return Options_; }
  void SetOptions(TOpenOptions Value) { Options_ = Value; }
  void SetTemplate(const TDialogTemplate& Value) { Template_ = Value; }
  // The custom area from a dialog template resource of this library instead (it takes the place of
  // `SetTemplate`'s); an empty name goes back to the template in memory.
  void SetTemplateName(std::string Value) { TemplateName_ = std::move(Value); }
  const std::string& TemplateName() const { return TemplateName_; }
  void ClearTemplate() {
    Template_ = {};
    TemplateName_.clear();
  }

  virtual bool Execute();

  // While the dialog runs: its window, and the window of the custom area.
  // (The custom area is a child of the dialog, which may parent it only after it was made.)
  HWND Handle() const { return TemplateHandle_ ? GetParent(TemplateHandle_) : nullptr; }
  HWND TemplateHandle() const { return TemplateHandle_; }
  // The dialog's current folder and the text of its file-name box (empty when it cannot say).
  std::string CurrentFolder() const;
  std::string FileNameText() const;
  void SetFileNameText(std::string_view Text);

  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
  TNotifyEvent OnFolderChange;
  TNotifyEvent OnSelectionChange;
  TNotifyEvent OnTypeChange;

 protected:
  // The dialog has been laid out and is about to appear.
  virtual void DoShow();
  // The dialog is closing (the custom area's controls must go now).
  virtual void DoClose();
  virtual void DoFolderChange();
  virtual void DoSelectionChange();
  virtual void DoTypeChange();
  // Messages of the custom area's window (WM_SIZE, ...); true when handled.
  virtual bool TemplateMessage(TMessage& Message);
  bool Run(bool Save);

 private:
  friend UINT_PTR CALLBACK FileDialogHook(HWND, UINT, WPARAM, LPARAM);
  std::string FileName_;
  std::string Filter_;
  int FilterIndex_ = 1;
  std::string InitialDir_;
  std::string DefaultExt_;
  std::string Title_;
  TOpenOptions Options_ = ofHideReadOnly | ofEnableSizing;
  TDialogTemplate Template_;
  std::string TemplateName_;
  HWND TemplateHandle_ = nullptr;
  bool Closed_ = false;
};

class TSaveDialog : public TOpenDialog {
 public:
  bool Execute() override;
};

UINT_PTR CALLBACK FileDialogHook(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

}  // namespace orv
