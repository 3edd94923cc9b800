/*
 * Checks where alignment, anchors and placement tables put child controls and how these follow
 * when the form is resized. The forms have no border, so the client area is as large as the
 * bounds. SetBounds takes left, top, width and height, while the compared rectangles hold left,
 * top, right and bottom.
 */
#include <gtest/gtest.h>

#include "platform/forms/form.h"
#include "platform/forms/graphic_control.h"
#include "platform/forms/placement.h"

namespace orv {
namespace {

TEST(Layout, AlignedChildrenShareTheClientAreaInOrder) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 300, 200);
  TGraphicControl top, bottom, left, client;
  top.SetHeight(20);
  top.SetParent(&form);
  top.SetAlign(alTop);
  bottom.SetHeight(30);
  bottom.SetParent(&form);
  bottom.SetAlign(alBottom);
  left.SetWidth(40);
  left.SetParent(&form);
  left.SetAlign(alLeft);
  client.SetParent(&form);
  client.SetAlign(alClient);
  form.HandleNeeded();
  EXPECT_EQ(top.BoundsRect(), (TRect{0, 0, 300, 20}));
  EXPECT_EQ(bottom.BoundsRect(), (TRect{0, 170, 300, 200}));
  // Top and bottom have taken 20 and 30 of the 200 in height, so left spans 20 to 170, and client
  // gets what remains to the right of 40.
  EXPECT_EQ(left.BoundsRect(), (TRect{0, 20, 40, 170}));
  EXPECT_EQ(client.BoundsRect(), (TRect{40, 20, 300, 170}));
  form.SetBounds(0, 0, 400, 250);
  EXPECT_EQ(bottom.BoundsRect(), (TRect{0, 220, 400, 250}));
  EXPECT_EQ(client.BoundsRect(), (TRect{40, 20, 400, 220}));
}

// Anchors keep the distances a control had to its parent's edges when it was placed.
TEST(Layout, AnchoredChildrenFollowTheEdgesTheyAreAnchoredTo) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 300, 200);
  TGraphicControl fixed, right, stretched, corner;
  fixed.SetBounds(10, 10, 20, 20);
  fixed.SetParent(&form);
  right.SetBounds(250, 10, 40, 20);
  right.SetParent(&form);
  right.SetAnchors(akTop | akRight);
  stretched.SetBounds(10, 50, 280, 100);
  stretched.SetParent(&form);
  stretched.SetAnchors(akLeft | akTop | akRight | akBottom);
  corner.SetBounds(270, 170, 20, 20);
  corner.SetParent(&form);
  corner.SetAnchors(akRight | akBottom);
  form.HandleNeeded();
  form.SetBounds(0, 0, 400, 300);
  EXPECT_EQ(fixed.BoundsRect(), (TRect{10, 10, 30, 30}));
  // The right edge stood 300 - 290 = 10 from the form's; at width 400 it is at 390, with the left
  // edge 40 before it.
  EXPECT_EQ(right.BoundsRect(), (TRect{350, 10, 390, 30}));
  // Anchored on opposite sides, it grows: right is 400 - 10 = 390 and bottom 300 - 50 = 250.
  EXPECT_EQ(stretched.BoundsRect(), (TRect{10, 50, 390, 250}));
  EXPECT_EQ(corner.BoundsRect(), (TRect{370, 270, 390, 290}));
  form.SetBounds(0, 0, 300, 200);
  EXPECT_EQ(stretched.BoundsRect(), (TRect{10, 50, 290, 150}));
}

// A form's layout as a table of rows, applied in order.
TEST(Layout, PlacementTablesSetParentBoundsAndTheCommonSettings) {
  TForm form;
  form.SetBorderStyle(TFormBorderStyle::bsNone);
  form.SetBounds(0, 0, 129, 33);
  TGraphicControl caption, close;
  const TPlacement rows[] = {
      {&caption, &form, 0, 0, 129, 16, akLeft | akTop, alTop, 0, "NewCaption", "Name", nullptr},
      {&close, &form, 114, 1, 14, 14, akTop | akRight, alNone, 27, "CloseBtn", nullptr, "|Close"},
  };
  Place(rows);
  EXPECT_EQ(caption.Parent(), &form);
  EXPECT_EQ(caption.Name(), "NewCaption");
  EXPECT_EQ(caption.Caption(), "Name");
  EXPECT_EQ(close.Hint(), "|Close");
  EXPECT_EQ(close.Tag(), 27);
  form.SetBounds(0, 0, 229, 33);
  // The anchors of this row are left and top only; the width follows the form because of alTop.
  EXPECT_EQ(caption.Width(), 229);
  // 114 + 14 leaves 1 pixel to the right edge at 129, so a width of 229 gives 229 - 1 - 14 = 214.
  EXPECT_EQ(close.Left(), 214);
}

}  // namespace
}  // namespace orv
