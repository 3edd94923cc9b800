// Renders the rename dialog open over a control and, when ORV_SHEET_DIR names a folder, writes the
// pictures there as PNG files for a person to look at. Without it everything is still painted, and
// the pixels that say the dialog drew itself are checked.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../platform/png/png_writer.h"
#include "dialog_support.h"
#include "platform/forms/form.h"
#include "ui/controls/quick_btn.h"
#include "ui/dialogs/name_edit.h"
#include "ui/graphics/dib.h"

namespace orv {
namespace {

// The screen inside R, as 0x00RRGGBB pixels.
void CaptureScreen(const RECT& R, TDIB& Image) {
  Image.CreateSize(R.right - R.left, R.bottom - R.top, 24, false);
  HDC screen = GetDC(nullptr);
  BitBlt(Image.GetDC(), 0, 0, R.right - R.left, R.bottom - R.top, screen, R.left, R.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  GdiFlush();
}

void WritePng(const TDIB& Shot, const char* Name) {
  const char* folder = std::getenv("ORV_SHEET_DIR");
  if (!folder) return;
  test::TPngSpec image;
  image.Width = static_cast<std::uint32_t>(Shot.Width());
  image.Height = static_cast<std::uint32_t>(Shot.Height());
  for (int y = 0; y < Shot.Height(); ++y)
    for (int x = 0; x < Shot.Width(); ++x) {
      const std::uint32_t p = const_cast<TDIB&>(Shot).GetPixel24(x, y);
      for (int shift : {16, 8, 0}) image.Samples.push_back(static_cast<std::uint16_t>(p >> shift & 0xFF));
    }
  const test::Bytes png = test::WritePng(image);
  if (FILE* f = std::fopen((std::string(folder) + "/" + Name).c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
}

void PaintAll(HWND Window) {
  RedrawWindow(Window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
  GdiFlush();
}

TEST(DialogSheet, TheRenameDialogOverAControl) {
  TForm host;
  host.SetBorderStyle(TFormBorderStyle::bsNone);
  host.SetColor(0x4A4038);
  host.SetBounds(40, 40, 260, 110);
  TQuickBtn button;
  button.SetParent(&host);
  button.SetStyle(FS_Glass);
  button.SetOptions(tbBorder | tbDownArrow);
  button.SetColor(0x6A5A4A);
  button.Font().SetColor(0xE8E8E8);
  button.SetCaption("Pro transient");
  button.SetTextAlign(ttaLeft);
  button.SetBounds(20, 50, 140, 20);
  host.Show();
  PaintAll(host.Handle());

  TDIB shot;
  bool seen = false;
  test::WhenReady([] { return Application().ModalForm() ? Application().ModalForm()->Handle() : HWND{}; },
                  [&] {
                    auto* form = dynamic_cast<TNameEditForm*>(Application().ModalForm());
                    if (!form) return;
                    seen = true;
                    PaintAll(form->Handle());
                    RECT r;
                    GetWindowRect(host.Handle(), &r);
                    CaptureScreen(r, shot);
                    form->Close();
                  });
  std::string text = "Pro transient";
  TColor color = 0x3050C0;
  const TPoint at = button.ClientToScreen(TPoint{9, -9});
  EditNameColor(at.X, at.Y, "Name", text, color);
  ASSERT_TRUE(seen);
  WritePng(shot, "rename_dialog.png");
  // The caption bar's face lies under the dialog's top edge, the edit's black below it.
  const int left = at.X - 40, top = at.Y - 40;
  EXPECT_EQ(shot.GetPixel24(left + 60, top + 1 + 3), 0x5F686Du);
  EXPECT_EQ(shot.GetPixel24(left + 100, top + 1 + 30), 0x000000u);
  button.SetParent(nullptr);
}

}  // namespace
}  // namespace orv
