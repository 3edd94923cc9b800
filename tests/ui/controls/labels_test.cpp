/*
 * Exercises bevels, labels, bitmap lists, bordered controls and panels inside a real window,
 * mostly by painting the form and comparing single pixels read back from it. The fixture's form
 * outlives the controls, which are locals of the tests, so a control is detached with
 * SetParent(nullptr) before it goes out of scope. A pixel check needs the order show, pump, paint,
 * capture, because the capture copies what the window displays at that moment. Colours given to
 * controls hold red in the low byte and captured pixels hold it in the high byte, so expected
 * values pass through SwapRB or are written already swapped.
 */
#include "ui/controls/labels.h"

#include <gtest/gtest.h>

#include "controls_support.h"
#include "platform/forms/form.h"
#include "platform/forms/system_colors.h"
#include "ui/controls/panels.h"
#include "ui/controls/quick_btn.h"

namespace orv {
namespace {

class LabelsTest : public ::testing::Test {
 protected:
  // Without a border the form's client area starts at its own corner, so control bounds double as
  // pixel positions in a capture. The grey 0x505050 reads the same in both byte orders and can be
  // compared unswapped.
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(40, 40, 240, 160);
    Form.SetColor(0x505050);
  }
  // Captures the whole client area on each call but repaints nothing, so a test must paint after a
  // change before it asks for a pixel.
  std::uint32_t PixelAt(HWND Window, int X, int Y) {
    TDIB shot;
    test::Capture(Window, shot);
    return shot.GetPixel24(X, Y);
  }
  TForm Form;
};

TEST_F(LabelsTest, ALowBevelIsAnEtchedRuleAndATallOneABorder) {
  TQuickBevel bevel;
  bevel.SetParent(&Form);
  bevel.SetBounds(10, 10, 50, 2);
  Form.Show();
  test::Pump();
  test::Paint(Form.Handle());
  const TColorShades& s = bevel.Shades();
  EXPECT_EQ(s.Color, ColorToRGB(Form.Color()));  // shades of the parent's colour
  // At a height of 2 the bevel is just two rows, y 10 dark and y 11 light.
  EXPECT_EQ(PixelAt(Form.Handle(), 30, 10), SwapRB(s.Dark));
  EXPECT_EQ(PixelAt(Form.Handle(), 30, 11), SwapRB(s.Light));
  // A parent's new colour reaches the shades.
  Form.SetColor(0x202080);
  EXPECT_EQ(bevel.Shades().Color, 0x202080u);
  bevel.SetBounds(10, 10, 50, 30);
  bevel.SetOptions(boPlain);
  // Green is the middle byte, so the pixel check below needs no SwapRB.
  bevel.SetColor(0x00FF00);
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(Form.Handle(), 10, 20), SwapRB(bevel.Shades().Dark));  // bsSingle: dark left edge
  EXPECT_EQ(PixelAt(Form.Handle(), 30, 20), 0x00FF00u);                    // plain inside
  bevel.SetParent(nullptr);
}

TEST_F(LabelsTest, AutoSizedRightAlignedLabelKeepsItsRightEdge) {
  TQuickLabel label;
  label.SetParent(&Form);
  label.SetAlignment(taRightJustify);
  label.SetBounds(100, 10, 40, 17);
  label.SetCaption("Gain");
  // Measured after the first caption, because automatic sizing may already have changed the width
  // of 40 set above.
  const int right = label.Left() + label.Width();
  const int narrow = label.Width();
  label.SetCaption("Gain and pan");
  EXPECT_GT(label.Width(), narrow);
  EXPECT_EQ(label.Left() + label.Width(), right);
  // The engraved look is one pixel taller.
  const int height = label.Height();
  label.SetOptions(loAutoSize | loShowDisabled);
  EXPECT_EQ(label.Height(), height + 1);
  // Without automatic size the bounds stay.
  label.SetOptions(0);
  // Set after the options are cleared, so that these bounds are the ones the longer caption must
  // leave alone.
  label.SetBounds(5, 5, 30, 30);
  label.SetCaption("Longer and longer");
  EXPECT_EQ(label.BoundsRect(), (TRect{5, 5, 35, 35}));
  label.SetParent(nullptr);
}

// Label and button cover the same rectangle and the mouse messages go to the form, so the label's
// loNoClicks option decides which of the two gets the click.
TEST_F(LabelsTest, NoClicksLabelLetsClicksThroughToTheControlBeneath) {
  TQuickBtn button;
  button.SetParent(&Form);
  button.SetOptions(0);
  button.SetBounds(10, 10, 80, 40);
  int clicks = 0;
  button.OnClick = [&](TObject&) { ++clicks; };
  TQuickLabel label;
  label.SetParent(&Form);
  label.SetOptions(loNoClicks);
  label.SetBounds(10, 10, 80, 40);
  int labelClicks = 0;
  label.OnClick = [&](TObject&) { ++labelClicks; };
  Form.Show();
  test::Pump();
  const LPARAM at = MAKELPARAM(30, 30);
  SendMessageW(Form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(Form.Handle(), WM_LBUTTONUP, 0, at);
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(labelClicks, 0);
  label.SetOptions(0);
  label.SetBounds(10, 10, 80, 40);
  SendMessageW(Form.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(Form.Handle(), WM_LBUTTONUP, 0, at);
  // The counter is not reset between the halves: still 1 means the button saw nothing of the
  // second click.
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(labelClicks, 1);
  label.SetParent(nullptr);
  button.SetParent(nullptr);
}

TEST_F(LabelsTest, LabelPaintsItsFaceAndLaysOutVertically) {
  TQuickLabel label;
  label.SetParent(&Form);
  label.SetOptions(0);
  label.SetColor(0x0000FF);  // red face
  label.Font().SetColor(0xFFFFFF);
  label.SetBounds(10, 10, 120, 60);
  // A capital and a letter with a descender make the ink span nearly the full height of a text
  // line.
  label.SetCaption("Ig");
  Form.Show();
  test::Pump();
  // Returns the first and last row of the label's area that hold pure white, or -1 for both when
  // there is none. Blended edge pixels of smoothed letters do not count.
  const auto textRows = [&] {
    TDIB shot;
    test::Capture(Form.Handle(), shot);
    int top = -1, bottom = -1;
    for (int y = 10; y < 70; ++y)
      for (int x = 10; x < 130; ++x)
        if (shot.GetPixel24(x, y) == 0xFFFFFF) {
          if (top < 0) top = y;
          bottom = y;
        }
    return std::pair{top, bottom};
  };
  test::Paint(Form.Handle());
  // A point near the label's bottom right corner, clear of the short caption at the left.
  EXPECT_EQ(PixelAt(Form.Handle(), 125, 65), 0xFF0000u);
  const auto [top, bottom] = textRows();
  ASSERT_GE(top, 0);
  EXPECT_LT(top, 25);
  label.SetLayout(tlBottom);
  test::Paint(Form.Handle());
  EXPECT_GT(textRows().second, 55);
  label.SetLayout(tlCenter);
  test::Paint(Form.Handle());
  const auto [ctop, cbottom] = textRows();
  const int cmiddle = (ctop + cbottom) / 2;
  // The label covers rows 10 to 69, so its middle is 40; the tolerance allows for the uneven space
  // above and below the letters.
  EXPECT_NEAR(cmiddle, 40, 4);
  // Transparent: the parent's face shows round the text.
  label.SetOptions(loTransparent);
  label.SetBounds(10, 10, 120, 60);
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(Form.Handle(), 125, 65), 0x505050u);
  label.SetParent(nullptr);
}

TEST_F(LabelsTest, BmpListShowsOneFrameAndSharesItsSourcesStrip) {
  TQuickBmpList source;
  TDIBmp strip;
  strip.CreateSize(30, 10, 24, false);
  for (int x = 0; x < 30; ++x)
    for (int y = 0; y < 10; ++y) strip.SetPixel24(x, y, x < 10 ? 0x0000FF : x < 20 ? 0x00FF00 : 0xFF0000);
  strip.SetILCount(3);
  source.SetGlyph(&strip);
  source.SetILIndex(7);
  EXPECT_EQ(source.ILIndex(), 2);  // the last frame
  // An offset is kept as a negative index: 10 pixels reads back as ILIndex -10.
  source.SetXOffset(10);
  EXPECT_EQ(source.ILIndex(), -10);
  EXPECT_EQ(source.XOffset(), 10);
  source.SetILIndex(1);
  {
    // The inner scope destroys the sharer while the source lives on, so the checks after it show
    // that the strip was not freed along with it.
    TQuickBmpList shared;
    shared.SourceBmpList = &source;
    shared.Loaded();
    EXPECT_TRUE(shared.GlyphShared());
    EXPECT_EQ(&shared.Glyph(), &source.Glyph());
    shared.SetParent(&Form);
    shared.SetBounds(20, 20, 10, 10);
    shared.SetILIndex(2);
    Form.Show();
    test::Pump();
    test::Paint(Form.Handle());
    EXPECT_EQ(PixelAt(Form.Handle(), 25, 25), 0xFF0000u);
    shared.SetParent(nullptr);
  }
  // Still whole after the sharer went.
  EXPECT_EQ(source.Glyph().Width(), 30);
  EXPECT_EQ(source.Glyph().GetPixel24(15, 5), 0x00FF00u);
}

TEST_F(LabelsTest, BorderedControlKeepsItsBorderOutsideTheClientAreaAndPaintsIt) {
  TQuickBorderedControl control;
  control.SetParent(&Form);
  control.SetBounds(10, 10, 60, 40);
  control.SetColor(0x808080);
  // The client sizes are read before the form is shown, so the window has to be created here.
  control.HandleNeeded();
  struct Case {
    TQuickBorderStyle Style;
    int Width;
  };
  for (const Case c : {Case{bsNone, 0}, Case{bsBlack, 1}, Case{bsDouble, 2}, Case{bsFlatDouble, 2}}) {
    SCOPED_TRACE(int(c.Style));
    control.SetBorderStyle(c.Style);
    EXPECT_EQ(control.ClientWidth(), 60 - 2 * c.Width);
    EXPECT_EQ(control.ClientHeight(), 40 - 2 * c.Width);
  }
  // WM_NCHITTEST takes screen coordinates. The loop ended on bsFlatDouble, so this corner point
  // lies on the border and must still count as client area.
  EXPECT_EQ(SendMessageW(control.Handle(), WM_NCHITTEST, 0, MAKELPARAM(Form.Left() + 10, Form.Top() + 10)),
            HTCLIENT);
  control.SetBorderStyle(bsBlack);
  Form.Show();
  test::Pump();
  // RDW_FRAME is needed for the border to be redrawn, as it lies outside the client area.
  RedrawWindow(control.Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(PixelAt(Form.Handle(), 10, 30), 0x000000u);
  control.SetParent(nullptr);
}

TEST_F(LabelsTest, PanelFaceAndCaptionTab) {
  TQuickPanel panel;
  panel.SetParent(&Form);
  panel.SetBounds(10, 10, 150, 100);
  panel.SetBorderStyle(bsNone);
  panel.SetColor(0x604020);
  Form.Show();
  test::Pump();
  test::Paint(Form.Handle());
  TColorShades s;
  // The expected shades are worked out here from the same colour and bevel depth, not read from
  // the panel.
  InitColorShades(s, 0x604020, panel.BevelDepth());
  EXPECT_EQ(PixelAt(Form.Handle(), 60, 60), SwapRB(0x604020));
  EXPECT_EQ(PixelAt(Form.Handle(), 60, 10), SwapRB(s.Light));  // raised: light top
  EXPECT_EQ(PixelAt(Form.Handle(), 60, 109), SwapRB(s.Dark));  // dark bottom
  EXPECT_EQ(PixelAt(Form.Handle(), 10, 10), SwapRB(ColorShade(s, 0.5f)));
  panel.SetStyle(psSunken);
  panel.SetCaption("Input");
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(Form.Handle(), 12, 13), 0x000000u);  // inside the black tab
  panel.SetStyle(psFlat);
  panel.SetCaption("");
  test::Paint(Form.Handle());
  EXPECT_EQ(PixelAt(Form.Handle(), 10, 60), SwapRB(s.Light));  // flat: one light frame
  EXPECT_EQ(PixelAt(Form.Handle(), 159, 60), SwapRB(s.Light));
  panel.SetParent(nullptr);
}

}  // namespace
}  // namespace orv
