/*
 * Saves control values, integers and booleans to the registry and restores them, checking the
 * stored text, the restored values and the change notices. Each control is stored under its own
 * name in a section that the caller chooses. Restoring is meant to behave like a change by the
 * user: the handler runs when the value really changes and stays silent otherwise. Several tests
 * write the stored text themselves, to see what happens to values that saving would not produce.
 */
#include "ui/controls/control_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/forms/registry.h"
#include "ui/controls/quick_btn.h"
#include "ui/controls/selectors.h"
#include "ui/controls/wheels.h"

namespace orv {
namespace {

// The tests keep what they write below this one key, so deleting it removes everything at once.
constexpr char TestKey[] = "Software\\Quorvex\\Shared\\Plugins\\Orvane Tests\\Control values";

// Gives the wheel an empty reaction to a new value, so a test sees just the value and the OnChange
// calls.
class TValueWheel : public TCustomWheel {
 protected:
  void ValueChanged() override {}
};

class ControlValues : public ::testing::Test {
 protected:
  void SetUp() override {
    // Clears before the test as well as after it, since a run that was broken off may have left
    // values behind.
    Erase();
    // The names matter: a control's value is stored and looked up under its name.
    Wheel.SetName("Wheel");
    Wheel.Min = -50;
    Wheel.Max = 50;
    Grid.SetName("Grid");
    Plain.SetName("Plain");
    Box.SetName("Box");
    Box.OnClick = [this](TObject&) { ++BoxClicks; };
    Wheel.OnChange = [this](TObject&) { ++WheelChanges; };
    Grid.OnChange = [this](TObject&) { ++GridChanges; };
  }
  void TearDown() override { Erase(); }
  static void Erase() {
    TRegistry registry;
    registry.DeleteKey(TestKey);
  }

  TValueWheel Wheel;
  TSelector Grid;
  TControl Plain;
  TQuickCheckBox Box;
  int WheelChanges = 0, GridChanges = 0, BoxClicks = 0;
};

TEST_F(ControlValues, ValueControlsComeBackThroughTheirChangeHandlers) {
  TRegIniFile reg(TestKey);
  TControl* const controls[] = {&Wheel, &Plain, &Grid};
  Wheel.SetValue(-7);
  Grid.SetValue(5);
  SaveRestoreControls(controls, reg, "Tools\\Form", true);
  EXPECT_EQ(reg.ReadString("Tools\\Form", "Wheel", ""), "-7");
  EXPECT_EQ(reg.ReadString("Tools\\Form", "Grid", ""), "5");
  // A plain control has no value to store, so it is passed over without an entry.
  EXPECT_FALSE(reg.ValueExists("Tools\\Form", "Plain"));

  Wheel.SetValue(0);
  Grid.SetValue(5);
  SaveRestoreControls(controls, reg, "Tools\\Form", false);
  EXPECT_EQ(Wheel.Value(), -7);
  // The wheel was set twice by SetValue and still counts one change, so the notice comes from the
  // restore alone.
  EXPECT_EQ(WheelChanges, 1);
  EXPECT_EQ(Grid.Value(), 5);  // unchanged: no notice
  EXPECT_EQ(GridChanges, 0);
}

// A check box is a value control too: stored as 1 or 0, it comes back through its click handler, so
// that what follows the box follows the restored value.
TEST_F(ControlValues, CheckBoxesComeBackThroughTheirClickHandlers) {
  TRegIniFile reg(TestKey);
  TControl* const controls[] = {&Box};
  Box.SetDown(true);
  SaveControls(controls, reg, "Environment");
  EXPECT_EQ(reg.ReadString("Environment", "Box", ""), "1");
  // Before is the state when the restore starts. A negative number unticks the box just as 0 does,
  // text that is not a number leaves it alone, and a click is counted only where the state
  // changes.
  struct {
    const char* Stored;
    bool Before, Want;
    int Clicks;
  } const cases[] = {{"1", false, true, 1},
                     {"0", true, false, 1},
                     {"-3", true, false, 1},
                     {"1", true, true, 0},
                     {"abc", true, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Stored);
    reg.WriteString("Environment", "Box", c.Stored);
    Box.SetDown(c.Before);
    // Reset after the box is put in its starting state, so that just the restore is counted.
    BoxClicks = 0;
    RestoreControls(controls, reg, "Environment");
    EXPECT_EQ(Box.Down(), c.Want);
    EXPECT_EQ(BoxClicks, c.Clicks);
  }
}

// What is stored that gives no value, or one out of range.
TEST_F(ControlValues, RestoringKeepsTheValueUnlessAUsableOneIsStored) {
  // The wheel runs from -50 to 50 and starts each case at 3. A stored 900 is pulled back to 50 and
  // counts as a change, while the largest int stands for no value and leaves the 3 in place.
  struct {
    const char* Name;
    const char* Stored;  // nullptr: nothing stored
    int Want, Changes;
  } const cases[] = {
      {"never saved", nullptr, 3, 0},      {"no-value number", "2147483647", 3, 0},
      {"not a number", "abc", 3, 0},       {"above the range", "900", 50, 1},
      {"below the range", "-900", -50, 1}, {"the current value", "3", 3, 0},
  };
  TRegIniFile reg(TestKey);
  TControl* const controls[] = {&Wheel};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this the entry of the case before would still be found by a case that stores
    // nothing.
    reg.EraseSection("Env");
    if (c.Stored) reg.WriteString("Env", "Wheel", c.Stored);
    Wheel.SetValue(3);
    WheelChanges = 0;
    RestoreControls(controls, reg, "Env");
    EXPECT_EQ(Wheel.Value(), c.Want);
    EXPECT_EQ(WheelChanges, c.Changes);
  }
}

TEST_F(ControlValues, IntegersAndBooleansRoundTripAndMissingOnesKeepTheirDefaults) {
  TRegIniFile reg(TestKey);
  const std::string_view names[] = {"Count", "Offset"};
  const std::string_view flagNames[] = {"Snap", "Loop"};
  int count = 12, offset = -5;
  bool snap = false, loop = true;
  int* ints[] = {&count, &offset};
  bool* flags[] = {&snap, &loop};

  // Restoring from a section that does not exist keeps what the variables held, and must not
  // create the section either.
  SaveRestoreIntegers(names, ints, reg, "Missing", false);
  SaveRestoreBooleans(flagNames, flags, reg, "Missing", false);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(offset, -5);
  EXPECT_FALSE(snap);
  EXPECT_TRUE(loop);
  EXPECT_FALSE(reg.SectionExists("Missing"));

  SaveRestoreIntegers(names, ints, reg, "Environment", true);
  SaveRestoreBooleans(flagNames, flags, reg, "Environment", true);
  EXPECT_EQ(reg.ReadString("Environment", "Offset", ""), "-5");
  EXPECT_EQ(reg.ReadString("Environment", "Snap", ""), "0");
  EXPECT_EQ(reg.ReadString("Environment", "Loop", ""), "1");
  // The variables are overwritten so that 12, -5 and true can come back only from the registry.
  count = offset = 0;
  snap = loop = false;
  SaveRestoreIntegers(names, ints, reg, "Environment", false);
  SaveRestoreBooleans(flagNames, flags, reg, "Environment", false);
  EXPECT_EQ(count, 12);
  EXPECT_EQ(offset, -5);
  EXPECT_FALSE(snap);
  EXPECT_TRUE(loop);

  // A list of names longer than its variables stops at the last variable.
  const std::string_view more[] = {"Count", "Offset", "Extra"};
  // Three names meet two variables: the first two are saved, and the third is never written.
  SaveRestoreIntegers(more, ints, reg, "Environment", true);
  EXPECT_FALSE(reg.ValueExists("Environment", "Extra"));
}

}  // namespace
}  // namespace orv
