// The hint bar's reading of the plug-in's mark-up and its painting.
#include "host/hint_markup.h"

#include <gtest/gtest.h>

#include "host/hint_bar.h"
#include "plugin/host_interface.h"

namespace orv {
namespace {

TEST(HintMarkup, ReadsTheCodesBeforeTheText) {
  struct Case {
    const char* Hint;
    bool RightClick, Param, Waiting;
    int Scrub, Progress;
    const char* Keys;
    const char* Text;
  };
  const Case cases[] = {
      {"Plain text", false, false, false, 0, NoProgress, "", "Plain text"},
      {"^dNormalize / normalize regions", true, false, false, 0, NoProgress, "",
       "Normalize / normalize regions"},
      {"^b^a^^Space ^Play", false, true, false, 0, NoProgress, "Space ", "Play"},
      {"^^/*+-0^Scrub wheel", false, false, false, 0, NoProgress, "/*+-0", "Scrub wheel"},
      {"^^Minutes^Max recording time", false, false, false, 0, NoProgress, "Minutes", "Max recording time"},
      {"^hWaiting for audio input...", false, false, true, 0, NoProgress, "", "Waiting for audio input..."},
      {"^g1.25", false, false, false, 1, NoProgress, "", "1.25"},
      {"^j0.5", false, false, false, -1, NoProgress, "", "0.5"},
      {"^.aLoading", false, false, false, 0, 0, "", "Loading"},
      {"^.kLoading", false, false, false, 0, 10, "", "Loading"},
      {"^.uSaving", false, false, false, 0, 20, "", "Saving"},
      {"^.zOdd", false, false, false, 0, 20, "", "Odd"},     // beyond the last letter: all done
      {"^.", false, false, false, 0, NoProgress, "", "^."},  // no letter: nothing to read
      {"^^unclosed", false, false, false, 0, NoProgress, "", "unclosed"},
      {"^d^^R^Reverse", true, false, false, 0, NoProgress, "R", "Reverse"},
      {"", false, false, false, 0, NoProgress, "", ""},
  };
  for (const Case& c : cases) {
    const THintMarkup m = ParseHintMarkup(c.Hint);
    EXPECT_EQ(m.RightClick, c.RightClick) << c.Hint;
    EXPECT_EQ(m.Param, c.Param) << c.Hint;
    EXPECT_EQ(m.Waiting, c.Waiting) << c.Hint;
    EXPECT_EQ(m.Scrub, c.Scrub) << c.Hint;
    EXPECT_EQ(m.Progress, c.Progress) << c.Hint;
    EXPECT_EQ(m.Keys, c.Keys) << c.Hint;
    EXPECT_EQ(m.Text, c.Text) << c.Hint;
  }
}

// The bar painted into a bitmap: the progress fills its share from the left, and the marks before a
// hint are shapes in the keys' colour, whatever glyphs the font has.
TEST(HintBar, PaintsProgressAsAShareOfTheBarAndDrawsItsMarks) {
  constexpr int Width = 200, Height = 24;
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), Width, -Height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(bitmap, nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const auto pixel = [&](int x, int y) {
    const std::uint32_t p = static_cast<const std::uint32_t*>(bits)[y * Width + x];
    return RGB((p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff);
  };
  const RECT bounds{0, 0, Width, Height};
  for (const int progress : {0, 5, 10, 20}) {
    PaintHintBar(dc, bounds, ParseHintMarkup(std::string("^.") + static_cast<char>('a' + progress)));
    GdiFlush();
    const int filled = ProgressWidth(progress, Width);
    EXPECT_EQ(filled, Width * progress / 20);
    // The bottom row holds no text.
    if (filled > 0) {
      EXPECT_EQ(pixel(filled - 1, Height - 1), HintBarProgress) << progress;
    }
    if (filled < Width) {
      EXPECT_EQ(pixel(filled, Height - 1), HintBarBack) << progress;
    }
  }
  // A parameter's diamond, then a right-click ring filled on its right: the centre of each is lit.
  PaintHintBar(dc, bounds, ParseHintMarkup(std::string(hint::Param) + hint::RightClick + "Play"));
  GdiFlush();
  constexpr int Margin = 6, Mark = 8, Gap = 5;
  EXPECT_EQ(pixel(Margin + Mark / 2, Height / 2), HintBarKeys);
  EXPECT_EQ(pixel(Margin + Mark + Gap + Mark / 2 + 2, Height / 2), HintBarKeys);
  EXPECT_EQ(pixel(Margin + Mark + Gap + Mark / 2, 1), HintBarBack);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

}  // namespace
}  // namespace orv
