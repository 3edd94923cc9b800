/*
 * Checks how a selector maps fractions onto its range, which changes notify, and how a form picks
 * the control under a point. A probe subclass supplies ChangeValue, and none of the cases shows a
 * window.
 */
#include "ui/controls/selector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>

#include "platform/forms/form.h"

namespace orv {
namespace {

class TProbeSelector : public TCustomSelector {
 public:
  void ChangeValue(int V, bool Notify) override {
    // The inner max keeps the bounds in order, since std::clamp is undefined when they are
    // reversed: a range of 10..0 pins every V to 10.
    V = std::clamp(V, Min, std::max(Min, Max));
    if (V == Value_) return;
    Value_ = V;
    if (Notify && OnChange) OnChange(*this);
  }
};

TEST(Selector, FractionsMapOntoTheRangeAndNeverPassMax) {
  struct {
    int Min, Max, Fraction, Want;
  } const cases[] = {
      {0, 100, 0, 0},
      {0, 100, 32768, 50},
      {0, 100, 65536, 100},
      {-10, 10, 65535, 10},
      {5, 5, 65536, 5},
      {0, INT_MAX, 65536, INT_MAX},
      {INT_MIN, INT_MAX, 0, INT_MIN},
      {INT_MIN, INT_MAX, 32768, 0},
      {10, 0, 65536, 10},
  };
  TProbeSelector s;
  for (const auto& c : cases) {
    s.Min = c.Min;
    s.Max = c.Max;
    // At 65535 the range -10..10 gives 9.9997 and wants 10, so the result is rounded, not cut.
    EXPECT_EQ(s.FractionToValue(c.Fraction), c.Want) << c.Min << ".." << c.Max << " at " << c.Fraction;
  }
}

TEST(Selector, SettingFromCodeIsSilentAndTheResetNotifiesAndReleases) {
  TProbeSelector s;
  s.Max = 10;
  int changes = 0, releases = 0;
  s.OnChange = [&](TObject&) { ++changes; };
  s.OnRelease = [&](TObject&) { ++releases; };
  s.SetValue(7);
  EXPECT_EQ(s.Value(), 7);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(s.DefaultValue(), NoDefaultValue);
  s.SetDefaultValue(3);
  s.ResetToDefault();
  EXPECT_EQ(s.Value(), 3);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(releases, 1);
}

TEST(Selector, DisplaysMarkedWithoutStandardEventsLetClicksThrough) {
  TForm form;
  form.SetBounds(0, 0, 100, 100);
  TProbeSelector below;
  below.SetParent(&form);
  below.SetBounds(10, 10, 40, 40);
  TNoClicksGraphicControl display;
  display.SetParent(&form);
  display.SetBounds(0, 0, 80, 80);
  EXPECT_EQ(form.ControlAtPos(TPoint{20, 20}, false), &display);
  display.SetControlStyle(display.ControlStyle() | csNoStdEvents);
  EXPECT_EQ(form.ControlAtPos(TPoint{20, 20}, false), &below);
  // (70, 70) lies in the display but outside `below`, which ends at 50, so nothing is left to
  // find.
  EXPECT_EQ(form.ControlAtPos(TPoint{70, 70}, false), nullptr);
}

}  // namespace
}  // namespace orv
