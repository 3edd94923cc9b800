// Menus built from lists, the look's colours, and what the items answer.
#include "ui/menus/quick_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/base/hls.h"

namespace orv {
namespace {

// The tree as text: "A(x,y),C(z),b".
std::string Shape(const TMenuItem& Item) {
  // Recurses only into items that have children, so an empty submenu prints like a plain entry.
  std::string out;
  for (int i = 0; i < Item.Count(); ++i) {
    if (i) out += ",";
    out += Item.Items(i).Caption();
    if (Item.Items(i).Count()) out += "(" + Shape(Item.Items(i)) + ")";
  }
  return out;
}

TEST(MenuFromList, PathsBecomeSubmenusGroupedBeforePlainEntries) {
  struct Case {
    std::vector<std::string> Lines;
    std::string Shape;
  };
  // In the third case both B paths must end up in one submenu although A\y stands between them; a
  // second B would show in the text.
  const Case cases[] = {
      {{"A\\x", "A\\y", "b", "C\\z"}, "A(x,y),C(z),b"},
      {{"\\A\\x", "b"}, "A(x),b"},  // a separator at the start of a path is ignored
      {{"A\\B\\x", "A\\y", "A\\B\\z"}, "A(B(x,z),y)"},
      {{"x", "-", "y"}, "x,-,y"},
  };
  for (const Case& c : cases) {
    TQuickPopupMenu menu;
    const TStringList list(c.Lines);
    AddMenuItemsFromList(menu.Items(), list, 0, nullptr, nullptr, 0);
    EXPECT_EQ(Shape(menu.Items()), c.Shape) << c.Lines.front();
  }
}

TEST(MenuFromList, EntriesTakeTagsClicksFlagsAndDefaults) {
  TQuickPopupMenu menu;
  AddQuickMenuItem(menu.Items(), -1, "Existing", nullptr);
  const TStringList list(
      std::vector<std::string>{"Presets\\default", "Presets\\Warm", "-", "Plain & simple"});
  int clicked = -1;
  std::vector<TQuickMenuItem*> seen;
  // The last argument is the base for the tags, to which the line's index in the list is added:
  // index 1 gives 101, index 3 gives 103. The first callback sees the four list entries but not
  // the submenu made for two of them.
  AddMenuItemsFromList(
      menu.Items(), list, 0, [&](TQuickMenuItem& Item) { seen.push_back(&Item); },
      [&](TObject& Sender) { clicked = static_cast<int>(static_cast<TMenuItem&>(Sender).Tag()); }, 100);
  ASSERT_EQ(seen.size(), 4u);
  // The submenu goes after what the parent held, before the new plain entries.
  EXPECT_EQ(Shape(menu.Items()), "Existing,Presets(default,Warm),-,Plain & simple");
  EXPECT_TRUE(seen[0]->Default());
  EXPECT_EQ(seen[0]->Caption(), "default");
  EXPECT_FALSE(seen[1]->Default());
  EXPECT_EQ(seen[1]->Tag(), 101);
  EXPECT_EQ(seen[2]->Flags, 0);  // a line stays a line
  EXPECT_TRUE(seen[2]->IsLine());
  EXPECT_EQ(seen[3]->Flags, qmfNormalCaption);
  EXPECT_EQ(MenuItemCaption(*seen[3]), "Plain & simple");  // shown as it stands
  seen[3]->Click();
  EXPECT_EQ(clicked, 103);
  // Existing keeps index 0, so the submenu is at 1. The cast holds only while submenus are created
  // as TQuickMenuItem.
  auto& folder = static_cast<TQuickMenuItem&>(menu.Items().Items(1));
  EXPECT_EQ(folder.Flags, qmfNormalCaption);
}

TEST(MenuFromList, ASeparatorOfItsOwnMakesPathsOfIt) {
  // The separator is shared state reached through a reference. Without the restore at the end,
  // tests run later in the same process would split paths at the wrong text. Keep to EXPECT in
  // between, because a failing ASSERT returns before the restore.
  const std::string old = SubmenuPathSeparator();
  SubmenuPathSeparator() = " / ";
  TQuickPopupMenu menu;
  AddMenuItemsFromList(menu.Items(), TStringList({"Drums / Kick", "Drums / Snare", "Bass"}), 0, nullptr,
                       nullptr, 0);
  EXPECT_EQ(Shape(menu.Items()), "Drums(Kick,Snare),Bass");
  SubmenuPathSeparator() = old;
}

TEST(QuickMenuItem, LinesShortcutsAndMoves) {
  TQuickPopupMenu menu;
  TQuickMenuItem& titled = AddQuickMenuItem(menu.Items(), -1, "-Title", nullptr);
  TQuickMenuItem& dash = AddQuickMenuItem(menu.Items(), -1, "-", nullptr);
  EXPECT_TRUE(titled.IsLine());
  // With this flag the caption counts as text, so even a lone dash is no longer a line.
  dash.Flags = qmfNormalCaption;
  EXPECT_FALSE(dash.IsLine());

  int runs = 0;
  TQuickMenuItem& hidden = AddQuickMenuItem(menu.Items(), 0, "Hidden", [&](TObject&) { ++runs; });
  hidden.SetShortCut(ShortCut('H', ssCtrl));
  hidden.SetVisible(false);
  EXPECT_FALSE(menu.IsShortCut(ShortCut('H', ssCtrl)));
  hidden.Flags = qmfClickIfInvisible;
  // IsShortCut runs the handler as well as reporting the match. The count of 1 covers both calls,
  // so the earlier one, without the flag, ran nothing.
  EXPECT_TRUE(menu.IsShortCut(ShortCut('H', ssCtrl)));
  EXPECT_EQ(runs, 1);

  // Moved into a submenu, the item stays owned and alive.
  TQuickMenuItem& sub = AddQuickMenuItem(menu.Items(), -1, "Sub", nullptr);
  // Sub is empty, so position 5 lies past its end and the item lands at 0.
  MoveMenuItem(hidden, sub, 5);
  EXPECT_EQ(&sub.Items(0), &hidden);
  EXPECT_EQ(menu.Items().IndexOf(hidden), -1);
  MoveMenuItem(hidden, menu.Items(), 0);
  EXPECT_EQ(&menu.Items().Items(0), &hidden);
  EXPECT_EQ(sub.Count(), 0);
}

TEST(QuickMenuProp, ColoursDeriveFromBaseAndHighlight) {
  TQuickMenuProp p;
  EXPECT_EQ(p.Color, DefaultMenuColor);
  EXPECT_EQ(p.HighlightTextColor, BrightenColor(DefaultMenuHighlight, 136));
  // With 0 as last argument the disabled colour is mixed from black text and the base; with 1,
  // below, it is mixed from highlight and base, and separators share it.
  p.SetColors(0x808080, 0x202020, 0);
  EXPECT_EQ(p.TextColor, 0u);
  EXPECT_EQ(p.DisabledTextColor, BlendColors(0, 0x808080, 58));
  EXPECT_EQ(p.SeparatorColor, 0u);
  EXPECT_EQ(p.TitleTextColor, BlendColors(0x808080, 0, 192));
  p.SetColors(0x808080, 0x202020, 1);
  EXPECT_EQ(p.DisabledTextColor, BlendColors(0x202020, 0x808080, 110));
  EXPECT_EQ(p.SeparatorColor, p.DisabledTextColor);
  EXPECT_EQ(p.TitleTextColor, BrightenColor(p.SeparatorColor, 68));

  // A tint keeps each colour's lightness.
  TQuickMenuProp tinted;
  tinted.Colorize(0x0000FF);
  float h0, l0, s0, h1, l1, s1;
  ColorToHLS(DefaultMenuColor, h0, l0, s0);
  ColorToHLS(tinted.Color, h1, l1, s1);
  // The tolerance leaves room for rounding to whole colour bytes.
  EXPECT_NEAR(l1, l0, 0.01f);
  EXPECT_NE(tinted.Color, DefaultMenuColor);

  TQuickMenuProp copy;
  tinted.MinWidth = 77;
  tinted.Font.SetName("Arial");
  copy.Assign(tinted);
  EXPECT_EQ(copy.Color, tinted.Color);
  EXPECT_EQ(copy.MinWidth, 77);
  EXPECT_EQ(copy.Font.Name(), "Arial");
}

}  // namespace
}  // namespace orv
