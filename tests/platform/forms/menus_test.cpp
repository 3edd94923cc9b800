#include "platform/forms/menus.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "forms_test_support.h"

namespace orv {
namespace {

struct TTestMenu : TPopupMenu {
  void Popup(int, int) override {}
};

TEST(Menus, CheckingARadioItemUnchecksItsGroup) {
  TTestMenu menu;
  TMenuItem a("A"), b("B"), c("C"), other("Other");
  for (TMenuItem* item : {&a, &b, &c}) {
    item->SetRadioItem(true);
    item->SetGroupIndex(1);
    menu.Items().Add(*item);
  }
  other.SetRadioItem(true);
  other.SetGroupIndex(2);
  other.SetChecked(true);
  menu.Items().Add(other);
  a.SetChecked(true);
  b.SetChecked(true);
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(other.Checked());  // another group
  c.SetAutoCheck(true);
  c.Click();
  EXPECT_TRUE(c.Checked());
  EXPECT_FALSE(b.Checked());
}

// Items made at run time belong to their parent; items that are members elsewhere only link in, and
// an item that goes away leaves its parent.
TEST(Menus, ParentsOwnTheItemsHandedToThemAndOthersLeave) {
  TTestMenu menu;
  auto extra = std::make_unique<TMenuItem>("Extra");
  TMenuItem& kept = menu.Items().Add(std::move(extra));
  {
    TMenuItem linked("Linked");
    menu.Items().Insert(0, linked);
    EXPECT_EQ(menu.Items().Count(), 2);
    EXPECT_EQ(&menu.Items().Items(1), &kept);
    EXPECT_EQ(kept.MenuIndex(), 1);
    EXPECT_EQ(kept.GetParentMenu(), &menu);
  }
  EXPECT_EQ(menu.Items().Count(), 1);
  TMenuItem sub("Sub");
  menu.Items().Add(sub);
  sub.Insert(0, kept);  // an owned item moves with its ownership
  EXPECT_EQ(menu.Items().Count(), 1);
  EXPECT_EQ(&sub.Items(0), &kept);
  sub.Clear();
  EXPECT_EQ(sub.Count(), 0);
}

TEST(Menus, ShortcutsFindEnabledVisibleItemsAtAnyDepth) {
  TTestMenu menu;
  TMenuItem file("&File"), load("&Load"), disabled("Off"), undo("Undo back");
  int loads = 0;
  load.OnClick = [&](TObject&) { ++loads; };
  load.SetShortCut(ShortCut('O', ssCtrl));
  disabled.SetShortCut(ShortCut('D', ssCtrl));
  disabled.SetEnabled(false);
  file.Add(load);
  file.Add(disabled);
  menu.Items().Add(file);
  EXPECT_TRUE(menu.IsShortCut(ShortCut('O', ssCtrl)));
  EXPECT_EQ(loads, 1);
  EXPECT_FALSE(menu.IsShortCut(ShortCut('D', ssCtrl)));
  file.SetEnabled(false);
  EXPECT_FALSE(menu.IsShortCut(ShortCut('O', ssCtrl)));
}

// Automatic hotkeys mark a letter that no sibling uses, without touching the caption itself.
TEST(Menus, AutomaticHotkeysAndLinesLeaveTheCaptionsAlone) {
  TTestMenu menu;
  TMenuItem save("Save"), send("Send"), open("&Open"), line1("-"), line2("-"), last("Options"), line3("-");
  for (TMenuItem* item : {&line1, &save, &send, &open, &line2, &last, &line3}) menu.Items().Add(*item);
  menu.Items().RethinkHotkeys();
  menu.Items().RethinkLines();
  EXPECT_EQ(save.Caption(), "Save");
  EXPECT_EQ(save.DisplayCaption(), "&Save");
  EXPECT_EQ(send.DisplayCaption(), "S&end");
  EXPECT_EQ(open.DisplayCaption(), "&Open");
  EXPECT_EQ(last.DisplayCaption(), "O&ptions");
  EXPECT_TRUE(line1.Redundant());
  EXPECT_FALSE(line2.Redundant());
  EXPECT_TRUE(line3.Redundant());
  menu.SetAutoHotkeys(maManual);
  menu.Items().RethinkHotkeys();
  EXPECT_EQ(save.DisplayCaption(), "Save");
}

// A chosen item's click arrives as a posted command, after the loop that showed the menu has ended,
// and never reaches an item that is gone meanwhile.
TEST(Menus, PostedClicksRunLaterAndOnlyForLivingItems) {
  int clicks = 0;
  TMenuItem item("Item", [&](TObject&) { ++clicks; });
  item.PostClick();
  EXPECT_EQ(clicks, 0);
  test::Pump();
  EXPECT_EQ(clicks, 1);
  UINT stale;
  {
    TMenuItem gone("Gone", [&](TObject&) { ++clicks; });
    stale = gone.Command();
    gone.PostClick();
  }
  test::Pump();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(TMenuItem::FromCommand(stale), nullptr);
}

}  // namespace
}  // namespace orv
