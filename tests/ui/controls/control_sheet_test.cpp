// Renders the buttons, labels, bevels, panels and the caption bar in their states into one window and,
// when ORV_SHEET_DIR names a folder, writes the picture there as controls.png for a person to look at.
// Without it the sheet is still painted, so every painter runs over every style once.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "../../platform/png/png_writer.h"
#include "controls_support.h"
#include "platform/forms/form.h"
#include "ui/controls/labels.h"
#include "ui/controls/panels.h"
#include "ui/controls/quick_btn.h"

namespace orv {
namespace {

void WriteSheet(HWND Window, const char* Name) {
  const char* folder = std::getenv("ORV_SHEET_DIR");
  if (!folder) return;
  TDIB shot;
  test::Capture(Window, shot);
  test::TPngSpec spec;
  spec.Width = static_cast<std::uint32_t>(shot.Width());
  spec.Height = static_cast<std::uint32_t>(shot.Height());
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x) {
      const std::uint32_t p = shot.GetPixel24(x, y);
      spec.Samples.push_back(static_cast<std::uint16_t>(p >> 16 & 0xFF));
      spec.Samples.push_back(static_cast<std::uint16_t>(p >> 8 & 0xFF));
      spec.Samples.push_back(static_cast<std::uint16_t>(p & 0xFF));
    }
  const test::Bytes png = test::WritePng(spec);
  const std::string path = std::string(folder) + "/" + Name;
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
}

// A play triangle on a face, in the normal, pressed, disabled and hover colours.
void MakeGlyphStrip(TDIBmp& Strip, int Size) {
  const std::uint32_t faces[] = {0x3A4250, 0x2A6FB0, 0x50545A, 0x4A5668};
  const std::uint32_t marks[] = {0xD8DCE4, 0xFFFFFF, 0x80848A, 0xF0F4FF};
  Strip.CreateSize(Size * 4, Size, 24, false);
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < Size; ++y)
      for (int x = 0; x < Size; ++x) {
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
        const bool edge = x == 0 || y == 0 || x == Size - 1 || y == Size - 1;
        // A tick: down from (3, 6) to (5, 9), then up to (10, 3).
        const bool tick = f == 1 && ((x >= 3 && x <= 5 && std::abs(y - (x + 3)) <= 1) ||
                                     (x >= 5 && x <= 10 && std::abs(y - (14 - x)) <= 1));
        Strip.SetPixel24(f * Size + x, y, edge ? 0x9098A0 : tick ? 0x60D0FF : 0x202428);
      }
  Strip.SetILCount(2);
}

TEST(ControlSheet, ButtonsInEveryStyleAndState) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetColor(0x4A4038);  // a dark slate face
  form.SetBounds(0, 0, 860, 560);
  form.Font().SetColor(0xE8E8E8);
  std::vector<std::unique_ptr<TCustomQuickBtn>> buttons;
  TDIBmp strip;
  MakeGlyphStrip(strip, 16);
  const char* names[] = {"Bitmap", "Transp",   "Vek3D", "Vek3D2",     "VekFlat", "VekFlat2", "Gradient",
                         "Raised", "Engraved", "Plain", "FlatBorder", "Glass",   "Glass2"};
  enum { Normal, Down, Disabled, Hover, Arrow, Glyph, States };
  for (int style = 0; style < 13; ++style) {
    for (int state = 0; state < States; ++state) {
      auto b = std::make_unique<TQuickBtn>();
      b->SetParent(&form);
      b->SetOptions(tbHasDownGlyph | tbHasDisabledGlyph | tbHasOnOverGlyph | tbOnOver | tbHighlight |
                    (state == Arrow ? tbDownArrow : 0) | (style == FS_Transparent ? tbTransparent : 0));
      if (style == FS_Bitmap || state == Glyph) b->SetGlyph(&strip);
      b->SetStyle(static_cast<TBtnFrameStyle>(style));
      b->SetColor(0x6A5A4A);
      b->SetBounds(8 + state * 110, 8 + style * 40, 100, 32);
      if (style != FS_Bitmap) b->SetCaption(state == Glyph ? "Play" : names[style]);
      if (state == Glyph) b->SetTextAlign(ttaBitmapRight);
      if (state == Down) b->SetDown(true);
      if (state == Disabled) b->SetEnabled(false);
      if (state == Hover) b->MouseInside = true;
      buttons.push_back(std::move(b));
    }
  }
  TDIBmp check;
  MakeCheckStrip(check);
  for (int i = 0; i < 4; ++i) {
    auto c = std::make_unique<TQuickCheckBox>();
    c->SetGlyph(&check);
    c->SetParent(&form);
    c->SetColor(0x6A5A4A);
    c->SetCaption(i % 2 ? "Loop" : "Snap to grid");
    c->SetBounds(680, 8 + i * 40, 150, 24);
    c->SetChecked(i >= 2);
    buttons.push_back(std::move(c));
  }
  form.Show();
  test::Pump();
  test::Paint(form.Handle());
  WriteSheet(form.Handle(), "buttons.png");
  for (auto& b : buttons) b->SetParent(nullptr);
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
    add(std::move(l), *panels[i % 3], TRect{10, 28 + (i / 3) * 50, 180, 28 + (i / 3) * 50 + 20});
  }
  const TQuickBorderStyle bevels[] = {bsBlack, bsSingle, bsDouble, bsFlatSingle, bsFlatDouble};
  for (int i = 0; i < 5; ++i) {
    auto b = std::make_unique<TQuickBevel>();
    b->SetBorderStyle(bevels[i]);
    b->SetColor(0x303030);
    if (i % 2) b->SetOptions(boPlain);
    add(std::move(b), form, TRect{8 + i * 70, 150, 8 + i * 70 + 60, 200});
  }
  auto rule = std::make_unique<TQuickBevel>();
  add(std::move(rule), form, TRect{8, 212, 400, 214});
  TDIBmp strip;
  MakeGlyphStrip(strip, 16);
  auto frames = std::make_unique<TQuickBmpList>();
  frames->SetGlyph(&strip);
  frames->SetILIndex(1);
  add(std::move(frames), form, TRect{420, 150, 436, 166});
  form.Show();
  test::Pump();
  test::Paint(form.Handle());
  WriteSheet(form.Handle(), "labels.png");
  for (auto& c : parts) c->SetParent(nullptr);
  for (auto& p : panels) p->SetParent(nullptr);
}

}  // namespace
}  // namespace orv
