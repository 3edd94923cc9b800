// `TForm`: a top-level window of the program (the editor window, the tool dialogs, the menu windows)
// with its border, caption, position, state, focus and modal loop.
//
// A form's window is owned by the window that is active when the form's window is made or shown
// modally, else by the application's window (a host's main window), so that it stays above it. `ShowModal`
// disables every enabled window of the thread but the form (the host's among them), runs the one message loop
// of its own until `ModalResult` is set, the form is closed or hidden, or the queue says quit (which it
// leaves posted), then enables exactly the windows it disabled and gives the activation back. Closing a modal
// form sets `ModalResult` to `mrCancel`. A form whose window has WS_EX_NOACTIVATE (from `CreateParams`) shows
// without taking the activation or the focus, as menu windows do. A class that needs work done when the form
// goes does it in its own destructor: the form's members are gone by the time `~TForm` runs. User-interface
// thread only.
#pragma once

#include <functional>

#include "platform/forms/control_canvas.h"
#include "platform/forms/win_control.h"

namespace orv {

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };

// A set of flags.
using TBorderIcons = std::uint8_t;
inline constexpr TBorderIcons biSystemMenu = 0x01;
inline constexpr TBorderIcons biMinimize = 0x02;
inline constexpr TBorderIcons biMaximize = 0x04;
inline constexpr TBorderIcons biHelp = 0x08;

enum TFormStyle { fsNormal, fsStayOnTop };
// Where the form appears the first time it is shown: where its bounds say, centred on the monitor
// that holds its owner (or the primary one), on the whole desktop, or on its owner window.
enum TPosition { poDesigned, poScreenCenter, poDesktopCenter, poOwnerFormCenter };
enum TWindowState { wsNormal, wsMinimized, wsMaximized };
enum TCloseAction { caNone, caHide, caMinimize };

using TModalResult = int;
inline constexpr TModalResult mrNone = 0;
inline constexpr TModalResult mrOk = IDOK;
inline constexpr TModalResult mrCancel = IDCANCEL;
inline constexpr TModalResult mrAbort = IDABORT;
inline constexpr TModalResult mrRetry = IDRETRY;
inline constexpr TModalResult mrIgnore = IDIGNORE;
inline constexpr TModalResult mrYes = IDYES;
inline constexpr TModalResult mrNo = IDNO;

class TForm : public TWinControl {
 public:
  TForm();
  ~TForm() override;

  TFormBorderStyle BorderStyle() const { return BorderStyle_; }
  void SetBorderStyle(TFormBorderStyle Value);
  TBorderIcons BorderIcons() const { return BorderIcons_; }
  void SetBorderIcons(TBorderIcons Value);
  TFormStyle FormStyle() const { return FormStyle_; }
  void SetFormStyle(TFormStyle Value);
  TPosition Position() const { return Position_; }
  void SetPosition(TPosition Value) { Position_ = Value; }
  TWindowState WindowState() const;
  void SetWindowState(TWindowState Value);
  // The form sees key messages of its controls first (`OnKeyDown`, `OnKeyPress`, `OnKeyUp`).
  bool KeyPreview() const { return KeyPreview_; }
  void SetKeyPreview(bool Value) { KeyPreview_ = Value; }

  // The control that has, or gets when the form is activated, the focus.
  TWinControl* ActiveControl() const { return ActiveControl_; }
  void SetActiveControl(TWinControl* Value);
  // The form's window is the active window.
  bool Active() const;

  TModalResult ModalResult() const { return ModalResult_; }
  void SetModalResult(TModalResult Value) { ModalResult_ = Value; }
  TModalResult ShowModal();
  bool Modal() const { return Modal_; }
  // Asks `CloseQuery` and `OnClose`; a modal form ends its loop with `mrCancel`, another is hidden.
  void Close();

  void SetClientSize(int AWidth, int AHeight) override;
  TRect GetClientRect() const override;
  TControlCanvas& Canvas() { return Canvas_; }
  // Fires `OnPaint` with `Canvas` lent DC.
  void PaintWindow(HDC DC) override;

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // Paints on `Canvas` after the form's own painting.
  TNotifyEvent OnPaint;
  std::function<void(TObject& Sender, TCloseAction& Action)> OnClose;
  std::function<void(TObject& Sender, bool& CanClose)> OnCloseQuery;

 protected:
  void CreateParams(TCreateParams& Params) override;
  void WndProc(TMessage& Message) override;
  void VisibleChanged() override;
  // True when the form may close: asks `OnCloseQuery`.
  virtual bool CloseQuery();
  virtual void DoShow();
  virtual void DoHide();
  virtual void Activate();
  virtual void Deactivate();

 private:
  friend class TWinControl;
  void PlaceOnFirstShow();
  void FocusFirst();
  void StoreFocus(TWinControl* Control);

  TFormBorderStyle BorderStyle_ = TFormBorderStyle::bsSizeable;
  TBorderIcons BorderIcons_ = biSystemMenu | biMinimize | biMaximize;
  TFormStyle FormStyle_ = fsNormal;
  TPosition Position_ = poDesigned;
  TWindowState WindowState_ = wsNormal;
  bool KeyPreview_ = false;
  bool Placed_ = false;
  bool Modal_ = false;
  TModalResult ModalResult_ = mrNone;
  TWinControl* ActiveControl_ = nullptr;
  TControlCanvas Canvas_;
};

}  // namespace orv
