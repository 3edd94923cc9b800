/*
 * Drives edits, memos, combo boxes, labels and speed buttons on a real form with real input, then
 * checks their state, events and painted pixels. The fixture prepares a borderless form; a test
 * adds its controls, shows the form, sets the focus and only then types. Typed keys go through the
 * system's input queue, so the form has to be in the foreground and messages have to be pumped
 * before a result can be read. Controls are locals of the tests and so are destroyed before the
 * fixture's form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms_test_support.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/edit.h"
#include "platform/forms/form.h"
#include "platform/forms/label.h"
#include "platform/forms/panel.h"
#include "platform/forms/speed_button.h"

namespace orv {
namespace {

// Sends a press and a release for each virtual key to whichever window has the keyboard focus. No
// Shift is held, so 'A' types a small a.
void Type(std::initializer_list<WORD> Keys) {
  for (WORD key : Keys) {
    INPUT in[2]{};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = key;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
  }
  // The condition is never true, so this pumps for the whole time limit and lets the queued keys
  // arrive.
  test::PumpUntil([] { return false; }, 100);
}

class StdControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Form.SetBorderStyle(TFormBorderStyle::bsNone);
    Form.SetBounds(80, 80, 400, 300);
    Form.SetColor(0x404040);
  }
  // Injected keys reach only the foreground window, so showing the form alone would not be enough
  // for Type.
  void ShowForm() {
    Form.Show();
    SetForegroundWindow(Form.Handle());
    test::Pump();
  }
  TForm Form;
};

TEST_F(StdControlsTest, AnEditTypesReportsChangesAndPaintsInItsColours) {
  TEdit edit;
  edit.SetBounds(10, 10, 120, 22);
  edit.SetBorderStyle(TBorderStyle::bsNone);
  edit.SetColor(0x374045);
  edit.Font().SetColor(0xB0B9C0);
  edit.SetParent(&Form);
  std::vector<std::string> changes;
  edit.OnChange = [&](TObject&) { changes.push_back(edit.Text()); };
  ShowForm();
  edit.SetFocus();
  Type({'A', 'B'});
  EXPECT_EQ(edit.Text(), "ab");
  edit.SetText("x");
  // One report per typed letter, and one for the text set from code.
  EXPECT_EQ(changes, (std::vector<std::string>{"a", "ab", "x"}));
  test::Paint(Form.Handle());
  // The point lies well to the right of the single letter, so it shows the background and not the
  // text.
  EXPECT_EQ(test::PixelAt(edit.Handle(), 100, 15), 0x374045u);
  // The text lives in the window and survives a new one.
  edit.SetBorderStyle(TBorderStyle::bsSingle);
  EXPECT_EQ(edit.Text(), "x");
}

// Return in a one-line field is a key for the form (here: the next field), Tab in a memo is the
// memo's own when it asks for it.
TEST_F(StdControlsTest, FieldsAndMemosKeepOrPassTheirKeys) {
  TEdit first, second;
  TMemo memo;
  first.SetBounds(10, 10, 100, 22);
  second.SetBounds(10, 40, 100, 22);
  memo.SetBounds(10, 70, 200, 100);
  for (TWinControl* c : std::initializer_list<TWinControl*>{&first, &second, &memo}) c->SetParent(&Form);
  first.OnKeyPress = [&](TObject&, char32_t& Key) {
    if (Key == U'\r') {
      // A zeroed key counts as handled, so the field does nothing more with Return.
      Key = 0;
      Form.SelectNext(&first, true, true);
    }
  };
  ShowForm();
  first.SetFocus();
  Type({VK_RETURN});
  EXPECT_TRUE(second.Focused());
  memo.SetFocus();
  memo.SetWantTabs(true);
  Type({'A', VK_TAB, 'B', VK_RETURN, 'C'});
  EXPECT_TRUE(memo.Focused());
  EXPECT_EQ(memo.Lines(), (std::vector<std::string>{"a\tb", "c"}));
  memo.SetWantTabs(false);
  // Without WantTabs the key moves the focus instead; the memo is last in the order, so it wraps
  // round to the first field.
  Type({VK_TAB});
  EXPECT_TRUE(first.Focused());
}

TEST_F(StdControlsTest, MemoLinesAndAppendedLines) {
  TMemo memo;
  memo.SetParent(&Form);
  int changes = 0;
  memo.OnChange = [&](TObject&) { ++changes; };
  memo.SetLines({"Compiled ok"});
  memo.AddLine("Running...");
  EXPECT_EQ(memo.Text(), "Compiled ok\r\nRunning...");
  EXPECT_EQ(memo.Lines().size(), 2u);
  memo.Clear();
  EXPECT_TRUE(memo.Lines().empty());
  // SetLines, AddLine and Clear report one change each.
  EXPECT_EQ(changes, 3);
}

TEST_F(StdControlsTest, AComboBoxListsItsItemsAndReportsThePick) {
  TComboBox combo;
  combo.SetStyle(csDropDownList);
  combo.SetBounds(10, 10, 150, 21);
  combo.Items().Assign(std::vector<std::string>{"C:\\Audio", "D:\\Loops", "E:\\Takes"});
  // Items and selection are set before the combo has a parent and must still be there once its
  // window exists.
  combo.SetItemIndex(0);
  combo.SetParent(&Form);
  int picks = 0;
  combo.OnClick = [&](TObject&) { ++picks; };
  ShowForm();
  EXPECT_EQ(combo.ItemIndex(), 0);
  EXPECT_EQ(combo.Text(), "C:\\Audio");
  combo.SetFocus();
  Type({VK_DOWN});
  EXPECT_EQ(combo.ItemIndex(), 1);
  EXPECT_EQ(picks, 1);
  combo.Items().Delete(0);  // the list follows its items
  // Asks the window itself, not the item list: three strings less the deleted one leave two.
  EXPECT_EQ(SendMessageW(combo.Handle(), CB_GETCOUNT, 0, 0), 2);
}

TEST_F(StdControlsTest, AnOwnerDrawnComboDrawsEveryItemThroughItsEvent) {
  TComboBox combo;
  combo.SetStyle(csOwnerDrawFixed);
  combo.SetItemHeight(18);
  combo.SetBounds(10, 10, 150, 21);
  combo.Items().Assign(std::vector<std::string>{"one", "two"});
  combo.SetItemIndex(1);
  combo.SetParent(&Form);
  std::vector<int> drawn;
  combo.OnDrawItem = [&](TObject&, int Index, TRect Rect, TOwnerDrawState) {
    drawn.push_back(Index);
    combo.Canvas().Brush().SetColor(0x00FFFF);
    combo.Canvas().FillRect(Rect);
  };
  ShowForm();
  test::Paint(Form.Handle());
  ASSERT_FALSE(drawn.empty());
  // The closed combo paints its selected item, which is index 1.
  EXPECT_EQ(drawn.back(), 1);
  RECT item;
  SendMessageW(combo.Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  GetClientRect(combo.Handle(), &item);
  EXPECT_EQ(test::PixelAt(combo.Handle(), 6, item.bottom / 2), 0x00FFFFu);
}

// The right edge starts at 100 + 20 = 120. A longer caption widens the label, so Left has to move
// back by the same amount to keep the edge there.
TEST_F(StdControlsTest, LabelsSizeThemselvesAndKeepTheirRightEdgeWhenRightJustified) {
  TLabel label;
  label.SetAlignment(taRightJustify);
  label.SetBounds(100, 10, 20, 17);
  label.SetParent(&Form);
  label.SetCaption("Favorites :");
  EXPECT_GT(label.Width(), 40);
  EXPECT_EQ(label.Left() + label.Width(), 120);
  label.SetAutoSize(false);
  label.SetCaption("x");
  EXPECT_EQ(label.Left() + label.Width(), 120);
}

// A speed button draws the frame of its strip that fits its state, leaving the strip's transparent
// colour out, and clicks on release.
TEST_F(StdControlsTest, ASpeedButtonShowsItsGlyphAndClicks) {
  TPanel strip;
  strip.SetBevelOuter(bvNone);
  strip.SetColor(0x00FF00);
  strip.SetBounds(0, 0, 400, 41);
  strip.SetParent(&Form);
  TSpeedButton button;
  button.SetBounds(10, 10, 30, 24);
  button.SetParent(&strip);
  // Two 10 x 10 frames: red and blue squares on magenta.
  BITMAPINFO info{};
  // 20 pixels of 32 bits make 80 bytes a row with no padding, so pixels can be indexed as y * 20 +
  // x. The positive height stores the bottom row first, which does not matter here because the
  // squares are symmetric from top to bottom.
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 20, 10, 1, 32, BI_RGB};
  void* bits = nullptr;
  HBITMAP glyph = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<DWORD*>(bits);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) {
      // A 4 x 4 square at 3 to 6 in both directions of each frame; x % 10 gives the column within
      // the frame.
      const bool inside = (x % 10) >= 3 && (x % 10) < 7 && y >= 3 && y < 7;
      // A DIB pixel holds red in its third byte, so 0xFF0000 is red here, while the colours read
      // back below have red in the low byte.
      pixels[y * 20 + x] = !inside ? 0xFF00FF : (x < 10 ? 0xFF0000 : 0x0000FF);
    }
  button.SetGlyph(glyph);
  button.SetNumGlyphs(2);
  int clicks = 0;
  button.OnClick = [&](TObject&) { ++clicks; };
  ShowForm();
  test::Paint(Form.Handle());
  // Top left of the centred frame, in the strip's coordinates: 10 + 10 = 20 across and 10 + 7 = 17
  // down. Adding 5 lands in the square, adding 1 in the magenta margin.
  const int gx = 10 + (30 - 10) / 2, gy = 10 + (24 - 10) / 2;
  EXPECT_EQ(test::PixelAt(strip.Handle(), gx + 5, gy + 5), 0x0000FFu);  // red, enabled frame
  EXPECT_NE(test::PixelAt(strip.Handle(), gx + 1, gy + 1), 0xFF00FFu);  // magenta left out
  button.SetEnabled(false);
  test::Paint(Form.Handle());
  EXPECT_EQ(test::PixelAt(strip.Handle(), gx + 5, gy + 5), 0xFF0000u);  // blue, disabled frame
  button.SetEnabled(true);
  // The button has no window of its own, so the click goes to the strip, at a point inside the
  // button's 10 to 40 by 10 to 34.
  test::Click(strip, 15, 15);
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace orv
