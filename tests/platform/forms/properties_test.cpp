/*
 * Checks how property setters notify, how colour and font pass from parent to child, and when a
 * control counts as showing. A control that counts its own change notifications stands in for a
 * real one, so a test can tell one call from two. The later tests build short parent chains,
 * change the parent and read the result from the child.
 */
#include <gtest/gtest.h>

#include "platform/forms/custom_control.h"
#include "platform/forms/form.h"
#include "platform/forms/graphic_control.h"

namespace orv {
namespace {

// Each override counts first and then calls the base, so the control still reacts as an uncounted
// one would.
class TCounting : public TGraphicControl {
 public:
  int ColorChanges = 0;
  int FontChanges = 0;
  int Enables = 0;

 protected:
  void ColorChanged() override {
    ++ColorChanges;
    TGraphicControl::ColorChanged();
  }
  void FontChanged() override {
    ++FontChanges;
    TGraphicControl::FontChanged();
  }
  void EnabledChanged() override {
    ++Enables;
    TGraphicControl::EnabledChanged();
  }
};

// Setters skip an unchanged value and notify once through their one virtual.
TEST(Properties, SettersNotifyOnceAndOnlyOnChange) {
  TCounting control;
  control.SetColor(0x123456);
  control.SetColor(0x123456);
  control.SetEnabled(false);
  control.SetEnabled(false);
  control.Font().SetHeight(-13);
  control.Font().SetHeight(-13);
  control.SetBounds(0, 0, -5, 10);  // sizes below 0 become 0
  EXPECT_EQ(control.ColorChanges, 1);
  EXPECT_EQ(control.Enables, 1);
  EXPECT_EQ(control.FontChanges, 1);
  EXPECT_EQ(control.Width(), 0);
}

// Children follow the parent's colour and font while they ask to, and stop once they are given their
// own.
TEST(Properties, ChildrenFollowTheParentsColourAndFontUntilGivenTheirOwn) {
  // Declared before the child, so the child is destroyed first, while its parent still exists.
  TCustomControl parent;
  TCounting child;
  child.SetParentColor(true);
  child.SetParent(&parent);
  parent.SetColor(0x00AA00);
  EXPECT_EQ(child.Color(), 0x00AA00u);
  parent.Font().SetName("Tahoma");
  EXPECT_EQ(child.Font().Name(), "Tahoma");
  child.SetColor(0x0000AA);
  // Setting only the style cuts the whole font loose: the name stays Tahoma when the parent later
  // turns to Arial.
  child.Font().SetStyle(fsBold);
  parent.SetColor(0x111111);
  parent.Font().SetName("Arial");
  EXPECT_EQ(child.Color(), 0x0000AAu);
  EXPECT_FALSE(child.ParentColor());
  EXPECT_EQ(child.Font().Name(), "Tahoma");
  EXPECT_FALSE(child.ParentFont());
}

TEST(Properties, ShowingNeedsTheWholeChainVisible) {
  TForm form;
  TCustomControl panel;
  TCounting child;
  panel.SetParent(&form);
  child.SetParent(&panel);
  EXPECT_FALSE(child.Showing());
  form.Show();
  EXPECT_TRUE(child.Showing());
  // Hiding the panel leaves the child's own Visible flag alone; only Showing, which depends on the
  // ancestors, turns false.
  panel.Hide();
  EXPECT_FALSE(child.Showing());
  EXPECT_TRUE(child.Visible());
}

}  // namespace
}  // namespace orv
