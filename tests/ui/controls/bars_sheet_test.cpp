// Renders number bars and scroll and zoom bars in their states into one window and, when
// ORV_SHEET_DIR names a folder, writes the picture there as bars.png for a person to look at. Without
// it the sheet is still painted, so every bar painter runs once.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../graphics/sheet_png.h"
#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/controls/labels.h"
#include "ui/controls/number_bar.h"
#include "ui/controls/scroller.h"

namespace orv {
namespace {

void WriteSheet(HWND Window, const char* Name) {
  if (!test::SheetFolder()) return;
  TDIB shot;
  test::Capture(Window, shot);
  test::WriteSheetPng(shot, Name);
}

TEST(BarsSheet, NumberAndScrollBarsInTheirStates) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetColor(0x4A4038);
  form.SetBounds(0, 0, 560, 300);
  std::vector<std::unique_ptr<TQuickLabel>> labels;
  const auto caption = [&](int Top, const char* Text) {
    auto label = std::make_unique<TQuickLabel>();
    label->SetParent(&form);
    label->SetBounds(10, Top + 2, 130, 16);
    label->Font().SetColor(0xE0E0E0);
    label->SetOptions(loAutoSize | loTransparent);
    label->SetCaption(Text);
    labels.push_back(std::move(label));
  };
  const TColor face = 0x808890;
  TNumBar plain, number, focused, disabled, vertical, dragged, arrowHeld;
  const struct {
    TNumBar* Bar;
    const char* Text;
    TNumBarOptions Options;
    int Position;
  } rows[] = {
      {&plain, "grip knob", DefaultNumBarOptions, 30},
      {&number, "number, arrows", nbSlideKnob | nbShowNumber, 64},
      {&focused, "focused", DefaultNumBarOptions, 80},
      {&disabled, "disabled", nbSlideKnob, 0},
      {&dragged, "knob pressed", DefaultNumBarOptions, 50},
      {&arrowHeld, "arrow pressed", nbSlideKnob, 10},
  };
  int top = 10;
  for (const auto& r : rows) {
    caption(top, r.Text);
    r.Bar->SetParent(&form);
    r.Bar->SetColor(face);
    r.Bar->SetBounds(150, top, 300, 19);
    r.Bar->SetOptions(r.Options);
    r.Bar->SetPosition(r.Position);
    top += 28;
  }
  disabled.SetRange(0, 0);
  vertical.SetParent(&form);
  vertical.SetColor(face);
  vertical.SetOrientation(trVertical);
  vertical.SetOptions(nbSlideKnob);
  vertical.SetBounds(480, 10, 19, 200);
  vertical.SetPosition(40);

  TQuickScroller selection, scrollNumber;
  caption(top, "scroller, selection");
  selection.SetParent(&form);
  selection.SetColor(0x597C41);
  selection.SetBounds(150, top, 300, 19);
  selection.SetOptions(nbSlideKnob | nbCanSelect);
  selection.SetArrowsWidth(17);
  selection.SetSelection(20, 55);
  top += 28;
  caption(top, "scroller, number");
  scrollNumber.SetParent(&form);
  scrollNumber.SetColor(face);
  scrollNumber.SetBounds(150, top, 300, 19);
  scrollNumber.SetOptions(nbSlideKnob | nbShowNumber | nbHideArrows);
  scrollNumber.SetPosition(42.6);

  form.Show();
  focused.SetTabStop(true);
  focused.SetFocus();
  // An arrow and a knob are held by presses; the sheet is taken before their release.
  SendMessageW(arrowHeld.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 9));
  dragged.StartDrag(0, dragged.Knob().Left() + 5, 10);
  test::Paint(form.Handle());
  WriteSheet(form.Handle(), "bars.png");
  SendMessageW(arrowHeld.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 9));
  SendMessageW(dragged.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 9));
  EXPECT_EQ(dragged.DragMode(), NoBarDrag);
  form.Hide();
  FinalizeButtonFX();
}

}  // namespace
}  // namespace orv
