#include "platform/os/utf16.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

TEST(Utf16, RoundTripsEveryPlane) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB5";  // a, e acute, euro, a note (U+1F3B5)
  const std::u16string wide = Utf8ToUtf16(text);
  EXPECT_EQ(wide, (std::u16string{u'a', 0xE9, 0x20AC, 0xD83C, 0xDFB5}));
  EXPECT_EQ(Utf16ToUtf8(wide), text);
}

// Each byte that cannot start or continue a sequence becomes one replacement character, so a name
// read from a foreign file can always be shown and never swallows the characters after it.
TEST(Utf16, MalformedInputBecomesReplacementCharacters) {
  struct Case {
    std::string Bytes;
    std::u16string Expected;
  };
  const Case cases[] = {
      {"\xFFx", u"\uFFFDx"},                              // a byte that never starts a sequence
      {"\xE2\x82", u"\uFFFD\uFFFD"},                      // a sequence cut off at the end
      {"\xC0\xAFz", u"\uFFFD\uFFFDz"},                    // an overlong slash
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},            // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.Bytes), c.Expected) << c.Bytes;
  EXPECT_EQ(Utf16ToUtf8(std::u16string{0xD800, u'q', 0xDC00}), "\xEF\xBF\xBDq\xEF\xBF\xBD");
}

}  // namespace
}  // namespace orv
