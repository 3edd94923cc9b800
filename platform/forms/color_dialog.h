// `TColorDialog`: the system's colour chooser. `CustomColors` holds up to sixteen entries
// "ColorA=RRGGBB" .. "ColorP=RRGGBB" (the colour as hexadecimal digits of a `TColor`, so blue first);
// they are shown as the custom colours and read back when the dialog closes. User-interface thread
// only.
#pragma once

#include <windows.h>

#include "platform/forms/object.h"
#include "platform/forms/string_list.h"
#include "platform/os/geometry.h"

namespace orv {

// A set of flags.
using TColorDialogOptions = std::uint8_t;
inline constexpr TColorDialogOptions cdFullOpen = 0x01;
inline constexpr TColorDialogOptions cdPreventFullOpen = 0x02;
inline constexpr TColorDialogOptions cdSolidColor = 0x04;
inline constexpr TColorDialogOptions cdAnyColor = 0x08;

class TColorDialog : public TComponent {
 public:
  TColor Color() const { return Color_; }
  void SetColor(TColor Value) { Color_ = Value; }
  TColorDialogOptions Options() const { return Options_; }
  void SetOptions(TColorDialogOptions Value) { Options_ = Value; }
  TStringList& CustomColors() { return CustomColors_; }

  // True when the user confirmed a colour, which is then in `Color`.
  bool Execute();
  // The dialog's window while it runs.
  HWND Handle() const { return Handle_; }
  // Fires when the dialog is about to appear.
  TNotifyEvent OnShow;

 private:
  friend UINT_PTR CALLBACK ColorDialogHook(HWND, UINT, WPARAM, LPARAM);
  TColor Color_ = 0;
  TColorDialogOptions Options_ = 0;
  TStringList CustomColors_;
  HWND Handle_ = nullptr;
};

UINT_PTR CALLBACK ColorDialogHook(HWND Window, UINT Msg, WPARAM WParam, LPARAM LParam);

}  // namespace orv
