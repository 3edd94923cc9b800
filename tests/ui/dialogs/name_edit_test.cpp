#include "ui/dialogs/name_edit.h"

#include <colordlg.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "audio/base/hls.h"
#include "dialog_support.h"
#include "platform/forms/screen.h"

namespace orv {
namespace {

TNameEditForm* OpenForm() { return dynamic_cast<TNameEditForm*>(Application().ModalForm()); }

// Runs Step on the open rename dialog from inside its modal loop.
void OnDialog(std::function<void(TNameEditForm&)> Step) {
  test::WhenReady(
      [] {
        TNameEditForm* form = OpenForm();
        return form && form->HandleAllocated() ? form->Handle() : HWND{};
      },
      [Step = std::move(Step)] {
        if (TNameEditForm* form = OpenForm()) Step(*form);
      });
}

void Key(HWND Window, WORD Code) {
  SendMessageW(Window, WM_KEYDOWN, Code, 1);
  SendMessageW(Window, WM_KEYUP, Code, 0xC0000001);
}

void Type(HWND Window, const std::string& Text) {
  for (char c : Text) SendMessageW(Window, WM_CHAR, static_cast<WPARAM>(c), 1);
}

// A press and release in the middle of a button, as its parent's window gets them.
void ClickOn(TControl& Button) {
  HWND parent = Button.Parent()->Handle();
  const LPARAM at = MAKELPARAM(Button.Left() + Button.Width() / 2, Button.Top() + Button.Height() / 2);
  SendMessageW(parent, WM_MOUSEMOVE, 0, at);
  SendMessageW(parent, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(parent, WM_LBUTTONUP, 0, at);
}

// The user selects everything, types a new name and ends the dialog one of three ways.
TEST(NameEdit, ReturnAcceptsTheTypedNameWhileEscapeAndCloseKeepTheOldOne) {
  enum class End { Return, Escape, CloseButton };
  struct Case {
    End How;
    bool Accepted;
    const char* Result;
  };
  const Case cases[] = {
      {End::Return, true, "Chorus"}, {End::Escape, false, "Verse"}, {End::CloseButton, false, "Verse"}};
  for (const Case& c : cases) {
    std::string text = "Verse";
    std::string shown;
    bool focused = false;
    OnDialog([&](TNameEditForm& form) {
      HWND edit = form.NameEdit.Handle();
      shown = form.NameEdit.Text();
      focused = GetFocus() == edit;
      Type(edit, "Chorus");  // the old name was selected: typing replaces it
      switch (c.How) {
        case End::Return:
          Key(edit, VK_RETURN);
          break;
        case End::Escape:
          Key(edit, VK_ESCAPE);
          break;
        case End::CloseButton:
          ClickOn(form.CloseBtn);
          break;
      }
    });
    EXPECT_EQ(EditName(200, 150, "Name", text), c.Accepted);
    EXPECT_EQ(shown, "Verse");
    EXPECT_TRUE(focused);
    EXPECT_EQ(text, c.Result);
  }
}

TEST(NameEdit, StaysInsideTheDesktopAreaOrCentresOnTheScreen) {
  const TRect& area = DesktopArea();
  struct Case {
    int X, Y;
    TRect (*Expected)(const TRect& Area, int W, int H);
  };
  const Case cases[] = {
      {120, 90,
       [](const TRect&, int W, int H) {
         return TRect{120, 90, 120 + W, 90 + H};
       }},
      // Near the bottom-right corner: the dialog's edges rest on the area's.
      {area.Right - 5, area.Bottom - 3,
       [](const TRect& A, int W, int H) {
         return TRect{A.Right - W, A.Bottom - H, A.Right, A.Bottom};
       }},
      {NameEditCentred, 0,
       [](const TRect&, int W, int H) {
         const TRect screen = Screen().MonitorRect(TPoint{0, 0});
         const int left = screen.Left + (screen.Right - screen.Left - W) / 2;
         const int top = screen.Top + (screen.Bottom - screen.Top - H) / 2;
         return TRect{left, top, left + W, top + H};
       }},
  };
  for (const Case& c : cases) {
    RECT placed{};
    TRect client;
    OnDialog([&](TNameEditForm& form) {
      GetWindowRect(form.Handle(), &placed);
      client = form.GetClientRect();
      form.Close();
    });
    std::string text = "Loop";
    EXPECT_FALSE(EditName(c.X, c.Y, "Name", text));
    const int w = placed.right - placed.left, h = placed.bottom - placed.top;
    // The fixed client size inside a one-pixel border.
    EXPECT_EQ(w, 131);
    EXPECT_EQ(h, 35);
    EXPECT_EQ(client.Right - client.Left, 129);
    const TRect expected = c.Expected(area, w, h);
    // Centring may round the odd pixel either way.
    EXPECT_NEAR(placed.left, expected.Left, 1) << c.X;
    EXPECT_NEAR(placed.top, expected.Top, 1) << c.X;
    if (c.X != NameEditCentred) {
      EXPECT_EQ(placed.right, expected.Right);
      EXPECT_EQ(placed.bottom, expected.Bottom);
    }
  }
}

TEST(NameEdit, OffersTheColourButtonOnlyWithAColour) {
  struct Case {
    TColor Color;
    bool Button;
    int EditWidth;
  };
  const Case cases[] = {{0x3050C0, true, 111}, {NoNameColor, false, 125}};
  for (const Case& c : cases) {
    bool visible = false;
    int width = 0;
    TColor face = 0;
    OnDialog([&](TNameEditForm& form) {
      visible = form.ColorBtn.Visible();
      width = form.NameEdit.Width();
      face = form.ColorBtn.Color();
      form.ColorBtn.SetColor(0x10A040);  // as the colour dialog would
      Key(form.NameEdit.Handle(), VK_RETURN);
    });
    std::string text = "Intro";
    TColor color = c.Color;
    EXPECT_TRUE(EditNameColor(50, 50, "Region", text, color));
    EXPECT_EQ(visible, c.Button);
    EXPECT_EQ(width, c.EditWidth);
    if (c.Button) {
      EXPECT_EQ(face, c.Color);
      EXPECT_EQ(color, 0x10A040u);
    } else {
      // No colour was offered, so none comes back.
      EXPECT_EQ(color, NoNameColor);
    }
  }
}

// The colour button opens the system's chooser on the button's colour; what the user confirms there
// becomes the button's colour, and cancelling keeps it.
TEST(NameEdit, TheColourButtonTakesTheChosenColour) {
  struct Case {
    bool Confirm;
    TColor Result;
  };
  const Case cases[] = {{true, 0x804020}, {false, 0x3050C0}};
  for (const Case& c : cases) {
    bool chooserSeen = false;
    OnDialog([&](TNameEditForm& form) {
      test::WhenReady(
          [] {
            HWND active = GetActiveWindow();
            return active && GetDlgItem(active, COLOR_RED) ? active : HWND{};
          },
          [&c, &chooserSeen] {
            HWND chooser = GetActiveWindow();
            chooserSeen = GetDlgItem(chooser, COLOR_RED) != nullptr;
            SetDlgItemTextW(chooser, COLOR_RED, L"32");
            SetDlgItemTextW(chooser, COLOR_GREEN, L"64");
            SetDlgItemTextW(chooser, COLOR_BLUE, L"128");
            PostMessageW(GetDlgItem(chooser, c.Confirm ? IDOK : IDCANCEL), BM_CLICK, 0, 0);
            // Once the chooser has gone, the dialog is accepted.
            OnDialog([](TNameEditForm& again) { Key(again.NameEdit.Handle(), VK_RETURN); });
          });
      ClickOn(form.ColorBtn);
    });
    std::string text = "Drop";
    TColor color = 0x3050C0;
    EXPECT_TRUE(EditNameColor(50, 50, "Region", text, color));
    EXPECT_TRUE(chooserSeen);
    EXPECT_EQ(color, c.Result);
  }
}

TEST(NameEdit, CustomColoursTurnTheHueRoundTheCircle) {
  // Grey has no hue to turn.
  for (const TColor grey : {0x000000u, 0x808080u, 0xFFFFFFu}) {
    for (TColor c : HueCircleColors(grey)) EXPECT_EQ(c, grey);
  }
  const TColor base = 0x2040C0;  // a warm red-orange
  const auto colors = HueCircleColors(base);
  float h0, l0, s0;
  ColorToHLS(base, h0, l0, s0);
  for (int i = 0; i < NameEditCustomColors; ++i) {
    float h, l, s;
    ColorToHLS(colors[static_cast<std::size_t>(i)], h, l, s);
    float turn = h - h0;
    while (turn < -0.01f) turn += 1;
    EXPECT_NEAR(turn, i / 16.0f, 0.01f) << i;
    EXPECT_NEAR(l, l0, 0.01f);
    EXPECT_NEAR(s, s0, 0.02f);
  }
  TStringList list;
  FillHueCircle(list, 0x808080);
  ASSERT_EQ(list.Count(), 16);
  EXPECT_EQ(list[0], "ColorA=00808080");
  EXPECT_EQ(list[15], "ColorP=00808080");
}

}  // namespace
}  // namespace orv
