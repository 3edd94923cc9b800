// A skinned button drops its menu at the side it asks for, tinted with its colour when it wants.
#include <gtest/gtest.h>

#include "menu_support.h"
#include "platform/forms/form.h"
#include "ui/controls/quick_btn.h"

namespace orv {
namespace {

TEST(MenuButton, DropsTheMenuToTheLeftInItsOwnTint) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(500, 300, 200, 100);
  TQuickBtn button;
  button.SetParent(&form);
  button.SetBounds(40, 20, 60, 24);
  button.SetColor(0x2040C0);
  button.SetOptions(button.Options() | tbOwnPopupProp);
  button.PopupAlign = Popup_Left;
  button.PopupButton = mbLeft;
  TQuickPopupMenu menu;
  AddQuickMenuItem(menu.Items(), -1, "One", nullptr);
  AddQuickMenuItem(menu.Items(), -1, "Two", nullptr);
  button.SetPopupMenu(&menu);
  form.Show();
  test::Pump();

  RECT shown{};
  TColor face = 0;
  Application().OnIdle = [&](TObject&, bool& Done) {
    Done = false;
    if (menu.WindowCount() == 1) {
      GetWindowRect(menu.Windows(0).Handle(), &shown);
      face = menu.Windows(0).MenuProp.Color;
    }
    CloseActivePopupMenu();
  };
  test::PostMouse(form.Handle(), WM_LBUTTONDOWN, TPoint{50, 30}, MK_LBUTTON);
  test::Pump();
  Application().OnIdle = nullptr;

  const TPoint corner = button.ClientToScreen(TPoint{0, 0});
  EXPECT_EQ(shown.right, corner.X);
  EXPECT_EQ(shown.top, corner.Y);
  EXPECT_NE(face, DefaultMenuColor);
  // The tint was for that one showing.
  EXPECT_EQ(menu.PopupAlign, Popup_Right);
  EXPECT_FALSE(menu.OnOpenWindow);
  EXPECT_EQ(menu.PopupComponent(), &button);
}

}  // namespace
}  // namespace orv
