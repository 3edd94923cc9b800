#include "platform/forms/color_dialog.h"

#include <commdlg.h>

#include <array>
#include <charconv>
#include <cstdio>

#include "platform/forms/application.h"

namespace orv {
namespace {

constexpr int CustomColorCount = 16;
constexpr COLORREF White = 0xFFFFFF;

std::string CustomColorName(int Index) { return std::string("Color") + static_cast<char>('A' + Index); }

struct TOptionFlag {
  TColorDialogOptions Option;
  DWORD Flag;
};

constexpr TOptionFlag OptionFlags[] = {
    {cdFullOpen, CC_FULLOPEN},
    {cdPreventFullOpen, CC_PREVENTFULLOPEN},
    {cdSolidColor, CC_SOLIDCOLOR},
    {cdAnyColor, CC_ANYCOLOR},
};

}  // namespace

bool TColorDialog::Execute() {
  std::array<COLORREF, CustomColorCount> custom;
  for (int i = 0; i < CustomColorCount; ++i) {
    const std::string text = CustomColors_.Value(CustomColorName(i));
    unsigned value = White;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    custom[static_cast<std::size_t>(i)] = error == std::errc() && !text.empty() ? value & 0xFFFFFF : White;
  }
  CHOOSECOLORW cc{};
  cc.lStructSize = sizeof(cc);
  cc.hwndOwner = GetActiveWindow() ? GetActiveWindow() : Application().Handle();
  cc.rgbResult = Color_ & 0xFFFFFF;
  cc.lpCustColors = custom.data();
  cc.Flags = CC_RGBINIT | CC_ENABLEHOOK;
  for (const TOptionFlag& option : OptionFlags)
    if (Options_ & option.Option) cc.Flags |= option.Flag;
  cc.lpfnHook = ColorDialogHook;
  cc.lCustData = reinterpret_cast<LPARAM>(this);
  const BOOL confirmed = ChooseColorW(&cc);
  Handle_ = nullptr;
  {
    const TStringListUpdate update(CustomColors_);
    for (int i = 0; i < CustomColorCount; ++i) {
      char hex[9];
      std::snprintf(hex, sizeof(hex), "%08X", static_cast<unsigned>(custom[static_cast<std::size_t>(i)]));
      CustomColors_.SetValue(CustomColorName(i), hex);
    }
  }
  if (!confirmed) return false;
  Color_ = cc.rgbResult;
  return true;
}

UINT_PTR CALLBACK ColorDialogHook(HWND Window, UINT Msg, WPARAM, LPARAM LParam) {
  if (Msg != WM_INITDIALOG) return FALSE;
  auto* dialog = reinterpret_cast<TColorDialog*>(reinterpret_cast<CHOOSECOLORW*>(LParam)->lCustData);
  try {
    dialog->Handle_ = Window;
    if (dialog->OnShow) dialog->OnShow(*dialog);
  } catch (...) {
    Application().HandleException(dialog);
  }
  return TRUE;
}

}  // namespace orv
