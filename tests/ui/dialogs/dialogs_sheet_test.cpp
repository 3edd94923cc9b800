// Renders the drop-down selector closed, hovered and open, and the rename dialog open over it, and, when
// ORV_SHEET_DIR names a folder, writes the pictures there as PNG files for a person to look at. Without it
// everything is still painted, and the pixels that say the dialog drew itself are checked.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/sheet_png.h"
#include "dialog_support.h"
#include "platform/forms/form.h"
#include "ui/controls/quick_btn.h"
#include "ui/dialogs/name_edit.h"
#include "ui/dialogs/quick_combo.h"
#include "ui/graphics/dib.h"
#include "ui/menus/menu_window.h"
#include "ui/menus/quick_menu.h"

namespace orv {
namespace {

// Draws what Window shows (its own surface, not the display, which may lag behind) into Image at the
// window's place relative to Origin.
void DrawWindow(HWND Window, const RECT& Origin, TDIB& Image) {
  RECT r;
  GetWindowRect(Window, &r);
  HDC dc = GetWindowDC(Window);
  BitBlt(Image.GetDC(), r.left - Origin.left, r.top - Origin.top, r.right - r.left, r.bottom - r.top, dc, 0,
         0, SRCCOPY);
  ReleaseDC(Window, dc);
  GdiFlush();
}

void PaintAll(HWND Window) {
  RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  GdiFlush();
}

// The host's face as the screen shows it.
constexpr std::uint32_t HostFace = 0x38404A;

const std::vector<std::string> StretchModes = {"Resample",  "-",     "Pro default", "Pro transient",
                                               "Transient", "Tonal", "Monophonic",  "Speech"};

// A dark host with three selectors over the stretch modes, the pointer away from them.
class SheetHost {
 public:
  SheetHost() {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetColor(0x4A4038);
    Form.SetBounds(40, 40, 440, 230);
    for (int i = 0; i < 3; ++i) {
      auto c = std::make_unique<TQuickCombo>();
      c->SetParent(&Form);
      c->SetColor(0x6A5A4A);
      c->Font().SetColor(0xE8E8E8);
      c->Items().Assign(StretchModes);
      c->SetValue(i == 0 ? 0 : 3);
      c->SetOptions(c->Options() | tbCanEdit);
      c->SetBounds(20 + i * 140, 30, 120, 20);
      Combos.push_back(std::move(c));
    }
    Form.Show();
    SendMessageW(Form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(430, 220));
    PaintAll(Form.Handle());
  }
  ~SheetHost() {
    for (auto& c : Combos) c->SetParent(nullptr);
  }
  // The host with the windows that lie over it (a dropped list, the rename dialog).
  void Shoot(TDIB& Shot, std::initializer_list<HWND> Over = {}) {
    RECT r;
    GetWindowRect(Form.Handle(), &r);
    Shot.CreateSize(r.right - r.left, r.bottom - r.top, 24, false);
    DrawWindow(Form.Handle(), r, Shot);
    for (HWND w : Over) DrawWindow(w, r, Shot);
  }
  // A press of a mouse button in the middle of selector I.
  void Press(int I, UINT Down, UINT Up, WPARAM Keys) {
    const TQuickCombo& c = *Combos[static_cast<std::size_t>(I)];
    const LPARAM at = MAKELPARAM(c.Left() + c.Width() / 2, c.Top() + c.Height() / 2);
    SendMessageW(Form.Handle(), WM_MOUSEMOVE, 0, at);
    SendMessageW(Form.Handle(), Down, Keys, at);
    SendMessageW(Form.Handle(), Up, 0, at);
  }

  TForm Form;
  std::vector<std::unique_ptr<TQuickCombo>> Combos;
};

// Closed on the left and hovered in the middle above; below, the right one dropped with its current
// entry lit.
TEST(DialogSheet, TheDropDownSelectorClosedHoveredAndOpen) {
  SheetHost host;
  TDIB closed;
  host.Shoot(closed);
  TQuickCombo& middle = *host.Combos[1];
  SendMessageW(host.Form.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(middle.Left() + 40, middle.Top() + 10));
  PaintAll(host.Form.Handle());
  EXPECT_TRUE(middle.MouseInside);
  TDIB hovered;
  host.Shoot(hovered);
  TDIB open;
  bool dropped = false;
  test::WhenReady(
      [] {
        TQuickPopupMenu* menu = GetActivePopupMenu();
        return menu && menu->WindowCount() > 0 ? menu->Windows(0).Handle() : HWND{};
      },
      [&] {
        TQuickPopupMenuWindow& w = GetActivePopupMenu()->Windows(0);
        dropped = true;
        PaintAll(w.Handle());
        host.Shoot(open, {w.Handle()});
        PostMessageW(w.Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
      });
  host.Press(2, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON);
  ASSERT_TRUE(dropped);
  TDIB sheet;
  sheet.CreateSize(open.Width(), open.Height() * 2, 24, false);
  for (int y = 0; y < open.Height(); ++y)
    for (int x = 0; x < open.Width(); ++x) {
      sheet.SetPixel24(x, y, hovered.GetPixel24(x, y));
      sheet.SetPixel24(x, y + open.Height(), open.GetPixel24(x, y));
    }
  test::WriteSheetPng(sheet, "drop_down.png");
  // The hovered selector changed its look; the dropped list covers the host under the right one.
  const TQuickCombo& right = *host.Combos[2];
  const int belowX = right.Left() + 30, belowY = right.Top() + right.Height() + 12;
  EXPECT_EQ(closed.GetPixel24(belowX, belowY), HostFace);
  EXPECT_NE(open.GetPixel24(belowX, belowY), HostFace);
  bool changed = false;
  for (int y = middle.Top(); y < middle.Top() + middle.Height(); ++y)
    for (int x = middle.Left(); x < middle.Left() + middle.Width(); ++x)
      changed |= closed.GetPixel24(x, y) != hovered.GetPixel24(x, y);
  EXPECT_TRUE(changed);
}

TEST(DialogSheet, TheRenameDialogOverASelector) {
  SheetHost host;
  TDIB shot;
  bool seen = false;
  test::WhenReady([] { return Application().ModalForm() ? Application().ModalForm()->Handle() : HWND{}; },
                  [&] {
                    auto* form = dynamic_cast<TNameEditForm*>(Application().ModalForm());
                    if (!form) return;
                    seen = true;
                    PaintAll(form->Handle());
                    host.Shoot(shot, {form->Handle()});
                    form->Close();
                  });
  host.Press(1, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON);
  ASSERT_TRUE(seen);
  test::WriteSheetPng(shot, "rename_dialog.png");
  // The caption bar's face lies under the dialog's top edge, the edit's black below it.
  const TQuickCombo& c = *host.Combos[1];
  const int left = c.Left() + ComboEditPoint.X, top = c.Top() + ComboEditPoint.Y;
  EXPECT_EQ(shot.GetPixel24(left + 100, top + 1 + 3), 0x5F686Du);
  EXPECT_EQ(shot.GetPixel24(left + 110, top + 1 + 28), 0x000000u);
}

}  // namespace
}  // namespace orv
