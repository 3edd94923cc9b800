// Renders the buttons, labels, bevels, panels and the caption bar in their states into one window and,
// when ORV_SHEET_DIR names a folder, writes the picture there as controls.png for a person to look at.
// Without it the sheet is still painted, so every painter runs over every style once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../graphics/sheet_png.h"
#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/controls/caption_bar.h"
#include "ui/controls/labels.h"
#include "ui/controls/panels.h"
#include "ui/controls/quick_btn.h"

namespace orv {
namespace {

// Returns before capturing when no folder is set; the painting has already been done by the
// caller.
void WriteSheet(HWND Window, const char* Name) {
  if (!test::SheetFolder()) return;
  TDIB shot;
  test::Capture(Window, shot);
  test::WriteSheetPng(shot, Name);
}

// A play triangle on a face, in the normal, pressed, disabled and hover colours.
void MakeGlyphStrip(TDIBmp& Strip, int Size) {
  const std::uint32_t faces[] = {0x3A4250, 0x2A6FB0, 0x50545A, 0x4A5668};
  const std::uint32_t marks[] = {0xD8DCE4, 0xFFFFFF, 0x80848A, 0xF0F4FF};
  // The four frames lie side by side in one bitmap, so frame f starts at column f * Size; a Size
  // of 16 gives a strip of 64 by 16.
  Strip.CreateSize(Size * 4, Size, 24, false);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        // The triangle's flat side stands a third of the way in and its tip points right. With
        // Size 16, column 5 is marked from row 4 to row 12, and the marked rows shrink to row 8
        // alone at column 12.
        const int cx = x - Size / 3, cy = y - Size / 2;
        const bool mark = cx >= 0 && cx < Size / 2 && 2 * std::abs(cy) <= Size / 2 - cx;
        Strip.SetPixel24(f * Size + x, y, mark ? marks[f] : faces[f]);
      }
  Strip.SetILCount(4);
}

// A 13-pixel box, empty and ticked.
void MakeCheckStrip(TDIBmp& Strip) {
  constexpr int Size = 13;
  Strip.CreateSize(Size * 2, Size, 24, false);
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        // The tolerance of one row makes each stroke of the tick three pixels thick: column 4 is
        // marked in rows 6 to 8. Where the box edge and a stroke could meet, the edge colour wins
        // below.
        const bool edge = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
        // A tick: down from (3, 6) to (5, 9), then up to (10, 3).
        const bool tick = f == 1 && ((x >= 3 && x <= 5 && std::abs(y - (x + 3)) <= 1) ||
                                     (x >= 5 && x <= 10 && std::abs(y - (14 - x)) <= 1));
        Strip.SetPixel24(f * Size + x, y, edge ? 0x9098A0 : tick ? 0x60D0FF : 0x202428);
      }
  Strip.SetILCount(2);
}

// Lays out a grid with one row for each frame style and one column for each state, so a style can
// be compared across its states. Check boxes stand in a column of their own to the right.
TEST(ControlSheet, ButtonsInEveryStyleAndState) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetColor(0x4A4038);  // a dark slate face
  form.SetBounds(0, 0, 860, 560);
  form.Font().SetColor(0xE8E8E8);
  // A face that paints itself, so that transparent buttons show what lies beneath them.
  TQuickPanel face;
  face.SetParent(&form);
  face.SetBorderStyle(bsNone);
  face.SetStyle(psFlat);
  face.SetColor(0x4A4038);
  face.SetBounds(0, 0, 860, 560);
  std::vector<std::unique_ptr<TCustomQuickBtn>> buttons;
  TDIBmp strip;
  MakeGlyphStrip(strip, 16);
  const char* names[] = {"Bitmap", "Transp",   "Vek3D", "Vek3D2",     "VekFlat", "VekFlat2", "Gradient",
                         "Raised", "Engraved", "Plain", "FlatBorder", "Glass",   "Glass2"};
  // The last entry is the number of columns, not a state; a new state goes before it.
  enum { Normal, Down, Disabled, Hover, Arrow, Glyph, States };
  for (int style = 0; style < 13; ++style) {
    for (int state = 0; state < States; ++state) {
      auto b = std::make_unique<TQuickBtn>();
      b->SetParent(&face);
      // Look first, then options and strip: a caption-less transparent bitmap button shrinks to its glyph.
      b->SetStyle(static_cast<TBtnFrameStyle>(style));
      b->SetColor(0x6A5A4A);
      // Cells are 110 by 40 pixels around buttons of 100 by 32. The last one, style 12 in state 5,
      // starts at (558, 488) and ends at (658, 520), which leaves the columns from 680 on for the
      // check boxes.
      b->SetBounds(8 + state * 110, 8 + style * 40, 100, 32);
      if (style != FS_Bitmap) b->SetCaption(state == Glyph ? "Play" : names[style]);
      if (state == Glyph) b->SetTextAlign(ttaBitmapRight);
      // The glyph options are the same in all cells, so what differs between columns comes from
      // the state set below. The arrow, transparency and auto size are added just where the state
      // or style calls for them.
      b->SetOptions(tbHasDownGlyph | tbHasDisabledGlyph | tbHasOnOverGlyph | tbOnOver | tbHighlight |
                    (state == Arrow ? tbDownArrow : 0) | (style == FS_Transparent ? tbTransparent : 0) |
                    (style == FS_Bitmap ? tbAutoSize : 0));
      // The bitmap style has no caption and shows the strip in all its states; the other styles
      // show it in the glyph column alone.
      if (style == FS_Bitmap || state == Glyph) b->SetGlyph(&strip);
      if (state == Down) b->SetDown(true);
      if (state == Disabled) b->SetEnabled(false);
      // Set directly, because no real pointer is over the button when the sheet is painted.
      if (state == Hover) b->MouseInside = true;
      buttons.push_back(std::move(b));
    }
  }
  TDIBmp check;
  MakeCheckStrip(check);
  for (int i = 0; i < 4; ++i) {
    auto c = std::make_unique<TQuickCheckBox>();
    c->SetGlyph(&check);
    c->SetParent(&face);
    c->SetColor(0x6A5A4A);
    // The caption follows the lowest bit of i and the tick its upper half, so four boxes cover
    // both captions, each unticked and ticked.
    c->SetCaption(i % 2 ? "Loop" : "Snap to grid");
    c->SetBounds(680, 8 + i * 40, 150, 24);
    c->SetChecked(i >= 2);
    buttons.push_back(std::move(c));
  }
  form.Show();
  test::Pump();
  test::Paint(form.Handle());
  WriteSheet(form.Handle(), "buttons.png");
  // Children leave the panel and the panel leaves the form before any of them is destroyed, so no
  // parent link is left to a control that is gone.
  for (auto& b : buttons) b->SetParent(nullptr);
  face.SetParent(nullptr);
}

TEST(ControlSheet, LabelsBevelsAndPanels) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetColor(0x4A4038);
  form.SetBounds(0, 0, 640, 300);
  form.Font().SetColor(0xE8E8E8);
  std::vector<std::unique_ptr<TQuickPanel>> panels;
  const TQuickPanelStyle styles[] = {psDefault, psSunken, psFlat};
  const TQuickBorderStyle borders[] = {bsDouble, bsSingle, bsFlatSingle};
  // Styles and borders are paired by index, not combined: default with double, sunken with single,
  // flat with flat single. The text offset grows along with them, 0, 4 and 8.
  for (int i = 0; i < 3; ++i) {
    auto p = std::make_unique<TQuickPanel>();
    p->SetParent(&form);
    p->SetColor(0x6A5A4A);
    p->SetBorderStyle(borders[i]);
    p->SetStyle(styles[i]);
    p->SetTextLeft(i * 4);
    p->SetCaption(i == 0 ? "Recording" : i == 1 ? "Playback" : "Loop");
    p->SetBounds(8 + i * 210, 8, 200, 130);
    panels.push_back(std::move(p));
  }
  std::vector<std::unique_ptr<TControl>> parts;
  // Takes over the control, gives it its parent and then its bounds, and keeps it in parts until
  // the test ends. The callers set text, style and options beforehand.
  const auto add = [&](std::unique_ptr<TControl> C, TWinControl& Parent, TRect R) {
    C->SetParent(&Parent);
    C->SetBoundsRect(R);
    parts.push_back(std::move(C));
  };
  struct LabelCase {
    const char* Text;
    TQuickLabelOptions Options;
    TAlignment Align;
    TTextLayout Layout;
  };
  const LabelCase labels[] = {
      {"Plain label", 0, taLeftJustify, tlTop},
      {"Transparent", loTransparent, taLeftJustify, tlTop},
      {"Engraved", loShowDisabled | loTransparent, taLeftJustify, tlTop},
      {"Right, centred", loNoFlicker, taRightJustify, tlCenter},
  };
  for (int i = 0; i < 4; ++i) {
    auto l = std::make_unique<TQuickLabel>();
    l->SetOptions(labels[i].Options);
    l->SetAlignment(labels[i].Align);
    l->SetLayout(labels[i].Layout);
    l->SetColor(0x6A5A4A);
    l->SetCaption(labels[i].Text);
    // Labels are dealt out to the three panels in turn, and i / 3 moves down a row after each
    // round. The fourth label, i = 3, therefore lands in the first panel again, at top 78 instead
    // of 28.
    add(std::move(l), *panels[i % 3], TRect{10, 28 + (i / 3) * 50, 180, 28 + (i / 3) * 50 + 20});
  }
  const TQuickBorderStyle bevels[] = {bsBlack, bsSingle, bsDouble, bsFlatSingle, bsFlatDouble};
  for (int i = 0; i < 5; ++i) {
    auto b = std::make_unique<TQuickBevel>();
    b->SetBorderStyle(bevels[i]);
    b->SetColor(0x303030);
    // The odd entries, bsSingle and bsFlatSingle, are drawn plain; the others keep their default
    // options.
    if (i % 2) b->SetOptions(boPlain);
    add(std::move(b), form, TRect{8 + i * 70, 150, 8 + i * 70 + 60, 200});
  }
  auto rule = std::make_unique<TQuickBevel>();
  // Two pixels high, so the bevel serves as a horizontal rule.
  add(std::move(rule), form, TRect{8, 212, 400, 214});
  TDIBmp strip;
  MakeGlyphStrip(strip, 16);
  auto frames = std::make_unique<TQuickBmpList>();
  frames->SetGlyph(&strip);
  frames->SetILIndex(1);
  // The rectangle is 16 by 16, the size of one frame in the strip.
  add(std::move(frames), form, TRect{420, 150, 436, 166});
  form.Show();
  test::Pump();
  test::Paint(form.Handle());
  WriteSheet(form.Handle(), "labels.png");
  // The labels are children of the panels, so the parts are detached before the panels are.
  for (auto& c : parts) c->SetParent(nullptr);
  for (auto& p : panels) p->SetParent(nullptr);
}

// Window-command glyphs, 12 pixels square: normal and pressed frames of a cross, a bar and a box.
void MakeSysGlyph(TDIBmp& Strip, int Kind) {
  constexpr int Size = 12;
  Strip.CreateSize(Size * 2, Size, 24, false);
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
        // Moves the origin past a margin of two pixels, so the marks live in an 8 by 8 square
        // covering pixels 2 to 9.
        const int u = x - 2, v = y - 2;
        const bool in = u >= 0 && v >= 0 && u < 8 && v < 8;
        bool mark = false;
        // Each diagonal is two pixels wide. In the top row of the square, v = 0, the first marks u
        // = 0 and 1, the other u = 6 and 7.
        if (in && Kind == 0) mark = u == v || u == 7 - v || u == v + 1 || u + 1 == 7 - v;
        if (in && Kind == 1) mark = v >= 6;
        // The box has a top edge two rows thick and single lines on the other sides, like a small
        // window with a title.
        if (in && Kind == 2) mark = u == 0 || u == 7 || v == 0 || v == 1 || v == 7;
        Strip.SetPixel24(f * Size + x, y, mark ? (f ? 0xFFFFFF : 0xD0D4DC) : (f ? 0x2A6FB0 : 0x283850));
      }
  Strip.SetILCount(2);
}

// Two dialogs with caption bars are placed in one sheet window, the first drawn active and the
// second inactive.
TEST(ControlSheet, CaptionBarsActiveAndInactive) {
  TForm sheet;
  sheet.SetBorderStyle(TFormBorderStyle::bsNone);
  sheet.SetColor(0x4A4038);
  sheet.SetBounds(0, 0, 420, 130);
  sheet.Show();
  // Bars and buttons hold on to a form passed by reference, so the forms are declared first and
  // destroyed after them. Moving a unique_ptr into the vector leaves the form itself at the same
  // address.
  std::vector<std::unique_ptr<TWPForm>> forms;
  std::vector<std::unique_ptr<TNewCaption>> bars;
  std::vector<std::unique_ptr<TSysBtn>> sysButtons;
  TDIBmp glyphs[3];
  for (int k = 0; k < 3; ++k) MakeSysGlyph(glyphs[k], k);
  for (int i = 0; i < 2; ++i) {
    auto form = std::make_unique<TWPForm>();
    form->SetBorderStyle(TFormBorderStyle::bsNone);
    form->SetColor(0x3A3430);
    form->SetCaption(i == 0 ? "Time stretch and pitch shift: a long dialog title" : "Equalizer");
    form->SetBounds(10, 10 + i * 60, 400, 50);
    auto bar = std::make_unique<TNewCaption>(*form);
    bar->SetParent(form.get());
    bar->SetActiveColor(0x6A4A2A);
    bar->SetInactiveColor(0x4A4440);
    bar->SetTextActiveColor(0xFFFFFF);
    bar->SetTextInactiveColor(0xA0A0A0);
    // Room for three buttons of 16 pixels and 4 more, 52 in all, so that the long title of the
    // first form is cut before the buttons.
    bar->TextRightGap = 3 * 16 + 4;
    const TSysCommand commands[] = {TSysCommand::scClose, TSysCommand::scMaximize, TSysCommand::scMinimize};
    for (int k = 0; k < 3; ++k) {
      auto b = std::make_unique<TSysBtn>(*form);
      b->SetParent(bar.get());
      // Commands run close, maximize, minimize, while the glyphs are cross, bar, box. So k = 0, 1,
      // 2 picks glyph 0, 2, 1.
      b->SetGlyph(&glyphs[k == 0 ? 0 : 3 - k]);
      b->SetSysCommand(commands[k]);
      // Counted from the right edge: 384, 368 and 352, with close outermost.
      b->SetLeft(400 - 16 * (k + 1));
      b->SetTop(4);
      if (i == 0 && k == 1) b->SetDown(true);
      sysButtons.push_back(std::move(b));
    }
    forms.push_back(std::move(form));
    bars.push_back(std::move(bar));
  }
  // Shown inside the sheet, so that one picture holds both.
  for (auto& f : forms) {
    // SetParent does not change the window style, so the next call makes the window a child and
    // visible. SetWindowPos then places it in the sheet's coordinates, and SWP_FRAMECHANGED makes
    // Windows apply the new style to the frame.
    SetParent(f->Handle(), sheet.Handle());
    SetWindowLongW(f->Handle(), GWL_STYLE, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN);
    SetWindowPos(f->Handle(), nullptr, f->Left(), f->Top(), 400, 50, SWP_NOZORDER | SWP_FRAMECHANGED);
  }
  test::Pump();
  // Child windows are not activated by the system, and two forms could not be active at once
  // anyway, so each bar is told its state directly.
  for (int i = 0; i < 2; ++i) bars[i]->FormActiveChanged(i == 0);
  test::Paint(sheet.Handle());
  WriteSheet(sheet.Handle(), "caption.png");
  for (auto& b : sysButtons) b->SetParent(nullptr);
  for (auto& b : bars) b->SetParent(nullptr);
}

}  // namespace
}  // namespace orv
