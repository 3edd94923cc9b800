/*
 * Checks the small value helpers of the forms layer: shortcut texts, caption accelerators, string
 * lists, system colours and text conversion. Apart from the system colour lookup they need no
 * window or outside state, so the tests compare plain inputs with results.
 */
#include <gtest/gtest.h>

#include "platform/forms/keys.h"
#include "platform/forms/string_list.h"
#include "platform/forms/system_colors.h"
#include "platform/forms/win_text.h"

namespace orv {
namespace {

TEST(ShortCuts, TextsRoundTrip) {
  struct Case {
    TShortCut Value;
    const char* Text;
  };
  const Case cases[] = {
      {ShortCut('O', ssCtrl), "Ctrl+O"}, {ShortCut('V', ssCtrl | ssAlt), "Ctrl+Alt+V"},
      {ShortCut(VK_F2, 0), "F2"},        {ShortCut(VK_DELETE, ssShift), "Shift+Del"},
      {ShortCut(VK_SPACE, 0), "Space"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShortCutToText(c.Value), c.Text);
    EXPECT_EQ(TextToShortCut(c.Text), c.Value) << c.Text;
  }
  // Parsing ignores case, and an unknown modifier makes the whole text no shortcut.
  EXPECT_EQ(TextToShortCut("ctrl+o"), ShortCut('O', ssCtrl));
  EXPECT_EQ(TextToShortCut("Hyper+Q"), scNone);
}

// A doubled ampersand stands for a literal one and is skipped in the search, so "Drum && &Bass"
// gives B. The key is reported in upper case, and 0 means there is none.
TEST(Accelerators, TheFirstSingleAmpersandMarksTheKey) {
  EXPECT_EQ(CaptionAccelerator("&Open"), U'O');
  EXPECT_EQ(CaptionAccelerator("Save &as"), U'A');
  EXPECT_EQ(CaptionAccelerator("Drum && &Bass"), U'B');
  EXPECT_EQ(CaptionAccelerator("Drum && Bass"), 0u);
  EXPECT_TRUE(IsAccel(U'o', "&Open"));
  EXPECT_FALSE(IsAccel(U'p', "&Open"));
  EXPECT_EQ(StripAccelerators("Drum && &Bass"), "Drum & Bass");
}

TEST(StringList, ChangesFireOnceAndGroupedChangesOnceInAll) {
  TStringList list;
  int changes = 0;
  list.OnChange = [&](TObject&) { ++changes; };
  list.Add("a");
  list.Add("b");
  list.Set(0, "a");  // unchanged
  EXPECT_EQ(changes, 2);
  {
    // Holds back the notification until it goes out of scope, so the three edits below count as
    // one change.
    const TStringListUpdate update(list);
    list.Insert(0, "z");
    // After the insertion the list is z, a, b, so index 2 is b.
    list.Delete(2);
    list.SetValue("ColorA", "00FF00");
    EXPECT_EQ(changes, 2);
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(list.Strings(), (std::vector<std::string>{"z", "a", "ColorA=00FF00"}));
  EXPECT_EQ(list.Value("ColorA"), "00FF00");
  // An existing name is replaced in place: the count stays 3 and the entry keeps index 2.
  list.SetValue("ColorA", "0000FF");
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf("ColorA=0000FF"), 2);
}

TEST(StringList, TextSplitsAtEveryKindOfLineBreak) {
  TStringList list;
  list.SetText("one\r\ntwo\nthree\rfour");
  EXPECT_EQ(list.Strings(), (std::vector<std::string>{"one", "two", "three", "four"}));
  // Reading the text back ends every line with CR LF, the last one too.
  EXPECT_EQ(list.Text(), "one\r\ntwo\r\nthree\r\nfour\r\n");
  list.SetText("");
  EXPECT_EQ(list.Count(), 0);
}

TEST(Colors, SystemColoursAreLookedUpAndOthersLoseTheirTopByte) {
  EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(ColorToRGB(0x02C0B9B0), 0xC0B9B0u);
  EXPECT_TRUE(IsSystemColor(clMenu));
  // A set top byte alone does not make a system colour.
  EXPECT_FALSE(IsSystemColor(0x7F000000));
}

TEST(WinText, WideAndBack) {
  // The narrow side is UTF-8: the bytes C3 A9 become the single character U+00E9.
  EXPECT_EQ(Wide("D\xC3\xA9j\xC3\xA0"), L"D\u00E9j\u00E0");
  EXPECT_EQ(Narrow(L"\u20AC 5"), "\xE2\x82\xAC 5");
}

}  // namespace
}  // namespace orv
