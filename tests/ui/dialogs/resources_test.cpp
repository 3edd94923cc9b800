// The resources that the build renders and embeds: the stored forms that the dialogs and controls rely on.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <cwchar>
#include <string>

#include "platform/forms/application.h"

namespace orv {
namespace {

constexpr COLORREF PureGreen = RGB(0, 255, 0);

class TLoadedBitmap {
 public:
  explicit TLoadedBitmap(const wchar_t* Name)
      : Bitmap_(static_cast<HBITMAP>(
            LoadImageW(Application().Instance(), Name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION))),
        DC_(CreateCompatibleDC(nullptr)) {
    if (Bitmap_) Old_ = SelectObject(DC_, Bitmap_);
  }
  ~TLoadedBitmap() {
    if (Bitmap_) SelectObject(DC_, Old_);
    DeleteDC(DC_);
    if (Bitmap_) DeleteObject(Bitmap_);
  }
  TLoadedBitmap(const TLoadedBitmap&) = delete;
  TLoadedBitmap& operator=(const TLoadedBitmap&) = delete;
  DIBSECTION Section() const {
    DIBSECTION section{};
    GetObjectW(Bitmap_, sizeof(section), &section);
    return section;
  }
  COLORREF Pixel(int X, int Y) const { return GetPixel(DC_, X, Y); }
  bool Any(int Left, int Right, COLORREF Colour) const {
    const int height = Section().dsBm.bmHeight;
    for (int y = 0; y < height; ++y)
      for (int x = Left; x < Right; ++x)
        if (Pixel(x, y) == Colour) return true;
    return false;
  }
  explicit operator bool() const { return Bitmap_ != nullptr; }

 private:
  HBITMAP Bitmap_;
  HDC DC_;
  HGDIOBJ Old_ = nullptr;
};

// The custom area of the file dialogs as a standard dialog template: the frame of the dialog's own
// controls (stc32, hidden) above the room of the favourites strip.
TEST(Resources, TheFileDialogTemplateHasTheStandardAreaAboveTheStrip) {
  HRSRC found = FindResourceW(Application().Instance(), L"MYDLGO", MAKEINTRESOURCEW(5));
  ASSERT_NE(found, nullptr);
  const auto* bytes =
      static_cast<const unsigned char*>(LockResource(LoadResource(Application().Instance(), found)));
  ASSERT_NE(bytes, nullptr);
  auto word = [&](std::size_t At) { return static_cast<unsigned>(bytes[At] | bytes[At + 1] << 8); };
  auto dword = [&](std::size_t At) { return word(At) | word(At + 2) << 16; };
  EXPECT_EQ(dword(0), 0x54000444u);
  EXPECT_EQ(dword(4), 0u);
  EXPECT_EQ(word(8), 1u);  // one control
  EXPECT_EQ(word(10), 1u);
  EXPECT_EQ(word(12), 0u);
  EXPECT_EQ(word(14), 222u);
  EXPECT_EQ(word(16), 73u);
  EXPECT_EQ(word(18) | word(20) | word(22), 0u);  // no menu, class or title
  EXPECT_EQ(word(24), 8u);
  std::wstring font;
  std::size_t at = 26;
  for (; word(at); at += 2) font.push_back(static_cast<wchar_t>(word(at)));
  EXPECT_EQ(font, L"MS Sans Serif");
  at = (at + 2 + 3) & ~std::size_t{3};
  EXPECT_EQ(dword(at), 0x40020007u);
  EXPECT_EQ(word(at + 8), 0u);
  EXPECT_EQ(word(at + 10), 0u);
  EXPECT_EQ(word(at + 12), 222u);
  EXPECT_EQ(word(at + 14), 48u);
  EXPECT_EQ(word(at + 16), 1119u);
  EXPECT_EQ(word(at + 18), 0xFFFFu);
  EXPECT_EQ(word(at + 20), 0x0082u);
}

// Two 21 x 14 frames in 16 colours on pure green; the disabled frame is grey.
TEST(Resources, TheFavouriteButtonGlyphsAreTwoFramesOnTransparentGreen) {
  for (const wchar_t* name : {L"FAVFOLD", L"FAVREMOV"}) {
    const TLoadedBitmap glyph(name);
    ASSERT_TRUE(glyph);
    const DIBSECTION section = glyph.Section();
    EXPECT_EQ(section.dsBm.bmWidth, 42);
    EXPECT_EQ(section.dsBm.bmHeight, 14);
    EXPECT_EQ(section.dsBmih.biBitCount, 4);
    EXPECT_EQ(glyph.Pixel(0, 13), PureGreen);
    EXPECT_EQ(glyph.Pixel(21, 13), PureGreen);
    EXPECT_TRUE(glyph.Any(0, 21, RGB(255, 0, 0)));
    EXPECT_FALSE(glyph.Any(21, 42, RGB(255, 0, 0)));
    EXPECT_TRUE(glyph.Any(21, 42, RGB(128, 128, 128)));
  }
  // Plus and minus: only the add glyph crosses the bar.
  EXPECT_NE(TLoadedBitmap(L"FAVFOLD").Pixel(5, 4), PureGreen);
  EXPECT_EQ(TLoadedBitmap(L"FAVREMOV").Pixel(5, 4), PureGreen);
}

TEST(Resources, TheControlGlyphStripsHaveTheirFrameSizes) {
  struct Strip {
    const wchar_t* Name;
    int Width, Height;
  };
  const Strip strips[] = {{L"CLOSEGLYPH", 28, 14}, {L"MINIMIZEGLYPH", 28, 14}, {L"MAXIMIZEGLYPH", 28, 14},
                          {L"HELPGLYPH", 28, 14},  {L"OKGLYPH", 28, 14},       {L"COLORGLYPH", 20, 10},
                          {L"CHECKGLYPH", 26, 13}, {L"MENUMARKS", 32, 16},     {L"KNOB", 800, 25},
                          {L"DIGITS", 84, 11},     {L"METER", 240, 5}};
  for (const Strip& s : strips) {
    const TLoadedBitmap glyph(s.Name);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph.Section().dsBm.bmWidth, s.Width);
    EXPECT_EQ(glyph.Section().dsBm.bmHeight, s.Height);
  }
  // The marks are white ink on black: the check's middle and the dot's centre are lit.
  const TLoadedBitmap marks(L"MENUMARKS");
  EXPECT_EQ(marks.Pixel(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(marks.Pixel(24, 8), RGB(255, 255, 255));
  EXPECT_GT(GetRValue(marks.Pixel(5, 10)), 200);
}

// The editor window's strips are opaque: each must carry the wallpaper's colour where its control
// sits, or the control shows as a box. Neighbouring frames (a look and its pressed or lit twin, or two
// figures) must differ.
TEST(Resources, TheEditorWindowStripsHaveTheirFramesOnTheirWallpaperColour) {
  constexpr COLORREF Panel = RGB(0x2a, 0x2e, 0x38);
  constexpr COLORREF Well = RGB(0x1f, 0x22, 0x29);
  constexpr COLORREF Display = RGB(0x15, 0x17, 0x1c);
  struct Strip {
    const wchar_t* Name;
    int FrameWidth, Height, Frames;
    COLORREF Background;
    int BackgroundX = 0;  // a column of the first frame that shows only the background
  };
  const Strip strips[] = {{L"PEAKMETER", 6, 110, 2, Display, 5},
                          {L"MENUBUTTONS", 26, 28, 18, Panel},
                          {L"SHORTCUTBUTTONS", 33, 33, 30, Panel},
                          {L"LOGOBUTTON", 99, 28, 2, Panel},
                          {L"LED", 7, 7, 2, Well},
                          {L"TRANSPORTBUTTONS", 29, 27, 6, Well},
                          {L"WINDOWTOGGLES", 15, 15, 8, Panel},
                          {L"RECORDDIGITS", 6, 9, 11, Display},
                          {L"RECORDMODES", 82, 18, 2, Well}};
  for (const Strip& s : strips) {
    SCOPED_TRACE(std::string(s.Name, s.Name + std::wcslen(s.Name)));
    const TLoadedBitmap glyph(s.Name);
    ASSERT_TRUE(glyph);
    EXPECT_EQ(glyph.Section().dsBm.bmWidth, s.FrameWidth * s.Frames);
    EXPECT_EQ(glyph.Section().dsBm.bmHeight, s.Height);
    EXPECT_EQ(glyph.Section().dsBmih.biBitCount, 24);
    EXPECT_EQ(glyph.Pixel(s.BackgroundX, 0), s.Background);
    for (int frame = 1; frame < s.Frames; ++frame) {
      bool differs = false;
      for (int y = 0; y < s.Height && !differs; ++y)
        for (int x = 0; x < s.FrameWidth && !differs; ++x)
          differs =
              glyph.Pixel((frame - 1) * s.FrameWidth + x, y) != glyph.Pixel(frame * s.FrameWidth + x, y);
      EXPECT_TRUE(differs) << "frame " << frame << " repeats the one before";
    }
  }
}

// The window keeps the wallpaper's left 262 and right 100 columns and tiles the rest; the shortcut
// buttons move with the width, so their rows must be one colour from the left margin to the meter well.
TEST(Resources, TheEditorWallpaperIsPlainWhereTheButtonsMove) {
  const TLoadedBitmap back(L"EDITORBACK");
  ASSERT_TRUE(back);
  ASSERT_EQ(back.Section().dsBm.bmWidth, 720);
  ASSERT_EQ(back.Section().dsBm.bmHeight, 119);
  const TLoadedBitmap shortcuts(L"SHORTCUTBUTTONS");
  for (int y = 0; y < 119; ++y) {
    const COLORREF row = back.Pixel(262, y);
    for (int x = 262; x < 700; ++x) ASSERT_EQ(back.Pixel(x, y), row) << x << ", " << y;
  }
  constexpr int ShortcutTop = 59, ShortcutHeight = 33;
  for (int y = ShortcutTop; y < ShortcutTop + ShortcutHeight; ++y)
    EXPECT_EQ(back.Pixel(300, y), shortcuts.Pixel(0, y - ShortcutTop)) << y;
}

TEST(Resources, TheSelectionCursorsHaveTheirHotSpot) {
  for (const wchar_t* name : {L"SELDOWN", L"SELUPDOWN", L"SELUP"}) {
    HCURSOR cursor = LoadCursorW(Application().Instance(), name);
    ASSERT_NE(cursor, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(cursor, &info));
    EXPECT_FALSE(info.fIcon);
    EXPECT_EQ(info.xHotspot, 9u);
    EXPECT_EQ(info.yHotspot, 9u);
    if (info.hbmMask) DeleteObject(info.hbmMask);
    if (info.hbmColor) DeleteObject(info.hbmColor);
  }
}

}  // namespace
}  // namespace orv
