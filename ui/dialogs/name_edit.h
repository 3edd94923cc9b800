// The rename dialog: a small borderless modal form under a caption bar that edits one line of text (a
// region's, a marker's or a list entry's name) and, when asked, a colour. `EditName` and
// `EditNameColor` show it at a screen point and say whether the user accepted. User-interface thread
// only: the dialog runs its own modal loop.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/forms/edit.h"
#include "platform/forms/string_list.h"
#include "ui/controls/caption_bar.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/wp_form.h"

namespace orv {

// The colour that stands for none: the dialog then offers no colour button.
inline constexpr TColor NoNameColor = 0x7FFFFFFF;
// The point that asks for the dialog to be centred on the screen.
inline constexpr int NameEditCentred = -1;
// The glyph strips of the close and colour buttons: two frames (normal, pressed) each.
inline constexpr char NameEditCloseGlyph[] = "CLOSEGLYPH";
inline constexpr char NameEditColorGlyph[] = "COLORGLYPH";
inline constexpr int NameEditCustomColors = 16;

class TNameEditForm : public TWPForm {
 public:
  TNameEditForm();

  TNewCaption NewCaption;
  TQuickBtn CloseBtn;
  TEdit NameEdit;
  TQuickBtn ColorBtn;

  // Shows the colour button with Color, narrowing the edit by the button's width.
  void ShowColorButton(TColor Color);

 protected:
  void DoShow() override;

 private:
  void FormCreate();
  void NameEditKeyDown(WORD& Key);
  void ColorBtnClick();
};

// The colour dialog's custom colours for a button colour: its hue turned round the circle in sixteen
// steps at its own lightness and saturation, first entry the colour itself.
std::array<TColor, NameEditCustomColors> HueCircleColors(TColor Color);
// Fills List with the entries "ColorA=…" to "ColorP=…" of `HueCircleColors`, eight hexadecimal digits
// each.
void FillHueCircle(TStringList& List, TColor Color);

// Shows the dialog at the screen point (X, Y) (kept inside `DesktopArea`), or centred when X is
// `NameEditCentred`. True when the user accepted with Return: Text then holds the new text and, when a
// colour was offered (Color other than `NoNameColor`), Color the chosen one. Escape and the close
// button leave both as they were.
bool EditNameColor(int X, int Y, std::string_view Title, std::string& Text, TColor& Color);
bool EditName(int X, int Y, std::string_view Title, std::string& Text);

}  // namespace orv
