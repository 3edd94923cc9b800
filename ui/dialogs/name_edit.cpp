#include "ui/dialogs/name_edit.h"

#include <algorithm>
#include <cstdio>

#include "audio/base/hls.h"
#include "platform/forms/application.h"
#include "platform/forms/color_dialog.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"
#include "ui/graphics/dibmp.h"

namespace orv {
namespace {

constexpr int FormClientWidth = 129;
constexpr int FormClientHeight = 33;
constexpr int BorderWidth = 1;
constexpr TColor CaptionColor = 7170143;
constexpr TColor CaptionTextColor = 14276046;
constexpr int BarTextLeft = 4;
constexpr TColor EditTextColor = 46184880;
constexpr TColor ColorBtnFace = 6709335;
constexpr TColor ColorBtnTextColor = 13025463;
constexpr char FormFont[] = "Arial";
constexpr int FormFontHeight = -11;
constexpr char ColorBtnFont[] = "Pellix fonts";
constexpr int ColorBtnFontHeight = -9;
constexpr int GlyphFrames = 2;
constexpr std::uint8_t EscapeAccel = 27;
constexpr char CloseHint[] = "|Close";
constexpr char ColorHint[] = "|Select color";

struct TPlace {
  int Left, Top, Width, Height;
};
constexpr TPlace CaptionPlace{0, 0, FormClientWidth, 16};
constexpr TPlace ClosePlace{114, 1, 14, 14};
constexpr TPlace EditPlace{2, 16, 125, 18};
constexpr TPlace ColorPlace{114, 18, 14, 14};

void Place(TControl& Control, const TPlace& P) { Control.SetBounds(P.Left, P.Top, P.Width, P.Height); }

void SetFont(TFont& Font, const char* Name, int Height, TFontStyles Style, TColor Color) {
  Font.SetName(Name);
  Font.SetHeight(Height);
  Font.SetStyle(Style);
  Font.SetColor(Color);
}

// A strip of the library's own artwork; a missing one leaves the button without a glyph.
void LoadGlyph(TCustomQuickBtn& Button, const char* Name) {
  TDIBmp strip;
  if (!strip.LoadFromResourceName(Name)) return;
  Button.SetGlyph(&strip);
  Button.SetNumGlyphs(GlyphFrames);
}

}  // namespace

TNameEditForm::TNameEditForm() : NewCaption(*this) {
  SetBorderStyle(TFormBorderStyle::bsNone);
  SetBorderIcons(0);
  SetClientSize(FormClientWidth, FormClientHeight);
  SetColor(clBlack);
  SetFont(Font(), FormFont, FormFontHeight, 0, clWindowText);
  SetPosition(poDesigned);

  NewCaption.SetParent(this);
  NewCaption.SetAlign(alTop);
  Place(NewCaption, CaptionPlace);
  NewCaption.SetActiveColor(CaptionColor);
  NewCaption.SetInactiveColor(CaptionColor);
  NewCaption.SetTextActiveColor(CaptionTextColor);
  NewCaption.SetTextInactiveColor(CaptionTextColor);
  NewCaption.Style = CS_Normal;
  NewCaption.SetParentFont(false);
  SetFont(NewCaption.Font(), FormFont, FormFontHeight, fsBold, NewCaption.Font().Color());
  NewCaption.SetTextLeft(BarTextLeft);

  CloseBtn.SetParent(&NewCaption);
  Place(CloseBtn, ClosePlace);
  CloseBtn.SetCursor(crHandPoint);
  CloseBtn.SetHint(CloseHint);
  CloseBtn.SetParentColor(true);
  CloseBtn.SetOptions(tbHasDownGlyph | tbAutoSize);
  CloseBtn.SetSpacing(1);
  CloseBtn.AccelKey = EscapeAccel;
  LoadGlyph(CloseBtn, NameEditCloseGlyph);
  CloseBtn.SetAnchors(akTop | akRight);
  CloseBtn.OnClick = [this](TObject&) { SetModalResult(mrCancel); };

  NameEdit.SetParent(this);
  NameEdit.SetAutoSize(false);
  Place(NameEdit, EditPlace);
  NameEdit.SetColor(clBlack);
  NameEdit.SetBorderStyle(TBorderStyle::bsNone);
  NameEdit.SetParentFont(false);
  SetFont(NameEdit.Font(), FormFont, FormFontHeight, fsBold, EditTextColor);
  NameEdit.SetTabOrder(0);
  NameEdit.OnKeyDown = [this](TObject&, WORD& Key, TShiftState) { NameEditKeyDown(Key); };

  ColorBtn.SetParent(this);
  Place(ColorBtn, ColorPlace);
  ColorBtn.SetCursor(crHandPoint);
  ColorBtn.SetHint(ColorHint);
  ColorBtn.SetColor(ColorBtnFace);
  ColorBtn.SetParentFont(false);
  SetFont(ColorBtn.Font(), ColorBtnFont, ColorBtnFontHeight, 0, ColorBtnTextColor);
  ColorBtn.SetOptions(tbShowPressed);
  ColorBtn.SetStyle(FS_FlatBorder);
  LoadGlyph(ColorBtn, NameEditColorGlyph);
  ColorBtn.SetAnchors(akTop | akRight);
  ColorBtn.OnClick = [this](TObject&) { ColorBtnClick(); };

  for (TControl* control : {static_cast<TControl*>(&NewCaption), static_cast<TControl*>(&CloseBtn),
                            static_cast<TControl*>(&NameEdit), static_cast<TControl*>(&ColorBtn)})
    control->Loaded();
  FormCreate();
}

void TNameEditForm::FormCreate() {
  FixClientSize();
  SetUniformBorder(BorderWidth, BorderWidth);
  Options = wpPlainBackground;
}

void TNameEditForm::ShowColorButton(TColor Color) {
  ColorBtn.SetColor(Color);
  ColorBtn.SetVisible(true);
  NameEdit.SetWidth(NameEdit.Width() - ColorBtn.Width());
}

void TNameEditForm::DoShow() {
  // Typing replaces the old name; the arrow keys keep it.
  NameEdit.SelectAll();
  TWPForm::DoShow();
}

void TNameEditForm::NameEditKeyDown(WORD& Key) {
  if (Key == VK_RETURN) {
    SetModalResult(mrOk);
    Key = 0;
  } else if (Key == VK_ESCAPE) {
    SetModalResult(mrCancel);
    Key = 0;
  }
}

void TNameEditForm::ColorBtnClick() {
  TColorDialog dialog;
  dialog.SetOptions(cdFullOpen);
  dialog.SetColor(ColorBtn.Color());
  FillHueCircle(dialog.CustomColors(), ColorBtn.Color());
  if (dialog.Execute()) ColorBtn.SetColor(dialog.Color());
}

std::array<TColor, NameEditCustomColors> HueCircleColors(TColor Color) {
  float h, l, s;
  ColorToHLS(ColorToRGB(Color), h, l, s);
  std::array<TColor, NameEditCustomColors> colors{};
  for (int i = 0; i < NameEditCustomColors; ++i) {
    float hue = h + static_cast<float>(i) / NameEditCustomColors;
    if (hue >= 1) hue -= 1;
    colors[static_cast<std::size_t>(i)] = HLSToColor(hue, l, s);
  }
  return colors;
}

void FillHueCircle(TStringList& List, TColor Color) {
  const std::array<TColor, NameEditCustomColors> colors = HueCircleColors(Color);
  const TStringListUpdate update(List);
  for (int i = 0; i < NameEditCustomColors; ++i) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(colors[static_cast<std::size_t>(i)]));
    List.SetValue(std::string("Color") + static_cast<char>('A' + i), hex);
  }
}

bool EditNameColor(int X, int Y, std::string_view Title, std::string& Text, TColor& Color) {
  TNameEditForm form;
  if (X == NameEditCentred) {
    form.SetPosition(poScreenCenter);
  } else {
    const TRect& area = DesktopArea();
    form.SetLeft(std::min(X, area.Right - form.Width()));
    form.SetTop(std::min(Y, area.Bottom - form.Height()));
  }
  form.SetCaption(Title);
  form.NewCaption.SetCaption(Title);
  form.NameEdit.SetText(Text);
  const bool withColor = Color != NoNameColor;
  if (withColor)
    form.ShowColorButton(Color);
  else
    form.ColorBtn.SetVisible(false);
  if (form.ShowModal() != mrOk) return false;
  Text = form.NameEdit.Text();
  // Without a colour button there is no colour to hand back: the caller's "none" stays.
  if (withColor) Color = form.ColorBtn.Color();
  return true;
}

bool EditName(int X, int Y, std::string_view Title, std::string& Text) {
  TColor none = NoNameColor;
  return EditNameColor(X, Y, Title, Text, none);
}

}  // namespace orv
