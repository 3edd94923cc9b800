// ID3 tags: the texts of version 3 frames in each encoding, the fixed ID3v1 fields, and tags whose
// sizes do not match their bytes.
#include "audio/formats/id3.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "acm_signal.h"

namespace orv {
namespace {

using test::Bytes;

// A claimedSize of 0 means the true body length; any other value goes into the header as given, so
// a test can make the size disagree with the bytes.
Bytes Frame(const std::string& id, const Bytes& body, std::uint32_t claimedSize = 0) {
  const std::uint32_t size = claimedSize ? claimedSize : static_cast<std::uint32_t>(body.size());
  Bytes frame(id.begin(), id.end());
  // Frame sizes of version 3 are plain big-endian with eight bits a byte, unlike the size in the
  // tag header: a body of 300 bytes gives 0, 0, 1, 44.
  for (int shift = 24; shift >= 0; shift -= 8) frame.push_back(static_cast<std::uint8_t>(size >> shift));
  frame.insert(frame.end(), {0, 0});
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

// No terminator is added, so the text ends where the frame body ends.
Bytes Text(std::uint8_t encoding, const std::string& text) {
  Bytes body{encoding};
  body.insert(body.end(), text.begin(), text.end());
  return body;
}

// A tag of that version around the frames, followed by a few bytes of audio.
Bytes Tag(int version, const std::vector<Bytes>& frames, std::uint8_t flags = 0) {
  Bytes content;
  for (const Bytes& frame : frames) content.insert(content.end(), frame.begin(), frame.end());
  const auto size = static_cast<std::uint32_t>(content.size());
  // The tag size holds seven bits a byte and leaves out this ten-byte header: 300 bytes of frames
  // give 0, 0, 2, 44, as 2 * 128 + 44 = 300.
  Bytes tag{'I',
            'D',
            '3',
            static_cast<std::uint8_t>(version),
            0,
            flags,
            static_cast<std::uint8_t>(size >> 21 & 0x7F),
            static_cast<std::uint8_t>(size >> 14 & 0x7F),
            static_cast<std::uint8_t>(size >> 7 & 0x7F),
            static_cast<std::uint8_t>(size & 0x7F)};
  tag.insert(tag.end(), content.begin(), content.end());
  // These bytes lie outside the size written above, so the frames must end by that size and not by
  // the end of the data.
  tag.insert(tag.end(), {0xFF, 0xFB, 0x90, 0x64});
  return tag;
}

TEST(ID3v2, TextFramesDecodeInEachEncoding) {
  // The mark 0xFF 0xFE makes the text little-endian, so 0xAC 0x20 is U+20AC. The closing zero pair
  // must not reach the title.
  const Bytes utf16{1, 0xFF, 0xFE, 'T', 0, 0xEF, 0, 't', 0, 0xAC, 0x20, 0, 0};  // "Tït€"
  // Encoding 2 has no byte-order mark and is big-endian: here the same sign is 0x20 0xAC.
  const Bytes utf16be{2, 0, 'B', 0, 'e', 0x20, 0xAC};
  TID3v2 tag;
  // Single-byte 0xE9 has to come out as UTF-8 0xC3 0xA9, while encoding 3 is UTF-8 already. Spaces
  // at either end go, and the explicit length of 5 keeps the zero after " 128" in the body.
  tag.Read(Tag(3, {Frame("TIT2", utf16), Frame("TPE1", Text(0, "Caf\xE9 ")), Frame("TALB", utf16be),
                   Frame("TENC", Text(3, "Enc\xC3\xA9")), Frame("TBPM", Text(0, std::string(" 128\0", 5)))}));
  EXPECT_TRUE(tag.Exists);
  EXPECT_EQ(tag.Version, 3);
  EXPECT_EQ(tag.Title, "T\xC3\xAFt\xE2\x82\xAC");
  EXPECT_EQ(tag.Artist, "Caf\xC3\xA9");
  EXPECT_EQ(tag.Album, "Be\xE2\x82\xAC");
  EXPECT_EQ(tag.Encoder, "Enc\xC3\xA9");
  EXPECT_EQ(tag.BPM, "128");
}

TEST(ID3v2, CommentsLinksTracksAndGenresDropTheirDecorations) {
  // Encoding, three letters of language, a description and its zero all precede the comment
  // proper; the link below has the same shape without the language.
  Bytes comment{0, 'e', 'n', 'g', 'd', 'e', 's', 'c', 0};
  const std::string text = "the comment";
  comment.insert(comment.end(), text.begin(), text.end());
  Bytes link{0, 'h', 'o', 'm', 'e', 0};
  const std::string url = "http://example.org/";
  link.insert(link.end(), url.begin(), url.end());
  TID3v2 tag;
  // Of two frames with one identifier the later wins, and both bracketed genre numbers go, not
  // just the first.
  tag.Read(Tag(3, {Frame("COMM", comment), Frame("WXXX", link), Frame("TRCK", Text(0, "3/12")),
                   Frame("TCON", Text(0, "(17)(18)Rock")), Frame("TYER", Text(0, "1999")),
                   Frame("TIT2", Text(0, "first")), Frame("TIT2", Text(0, "later"))}));
  EXPECT_EQ(tag.Comment, "the comment");
  EXPECT_EQ(tag.Link, url);
  EXPECT_EQ(tag.Track, "3");
  EXPECT_EQ(tag.Genre, "Rock");
  EXPECT_EQ(tag.Year, "1999");
  EXPECT_EQ(tag.Title, "later");
}

TEST(ID3v2, ALongFrameContributesItsFirst250Bytes) {
  // Five bytes come before the text, so the 250 that are used leave 245 of the 295 letters. The
  // title after it shows that the reader still steps over all 300 bytes.
  Bytes comment{0, 'e', 'n', 'g', 0};
  comment.resize(300, 'x');
  TID3v2 tag;
  tag.Read(Tag(3, {Frame("COMM", comment), Frame("TIT2", Text(0, "after"))}));
  EXPECT_EQ(tag.Comment, std::string(245, 'x'));
  EXPECT_EQ(tag.Title, "after");
}

TEST(ID3v2, OnlyVersionThreeTagsGiveTexts) {
  TID3v2 tag;
  tag.Read(Tag(4, {Frame("TIT2", Text(0, "four"))}));
  EXPECT_TRUE(tag.Exists);
  EXPECT_EQ(tag.Version, 4);
  EXPECT_EQ(tag.Title, "");
  // The same object is read again, so Exists has to be reset from the true of the tag before.
  // Eleven bytes would hold a tag header; it is the identifier that does not match.
  tag.Read(Bytes{'T', 'A', 'G', 3, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_FALSE(tag.Exists);
}

TEST(ID3v2, SizesBeyondTheBytesAreCutToThem) {
  TID3v2 tag;
  // A frame that claims more than the tag holds keeps what is there.
  tag.Read(Tag(3, {Frame("TIT2", Text(0, "cut short"), 0x7FFFFFF0)}));
  // Ten bytes are there, the encoding and nine letters, against a claim of about two billion.
  EXPECT_EQ(tag.Title, "cut short");
  // A tag that claims more than the file holds gives no texts.
  Bytes huge = Tag(3, {Frame("TIT2", Text(0, "never"))});
  // Byte 6 is the highest of the four size bytes: 0x7F there claims at least 127 * 2097152 =
  // 266338304 bytes.
  huge[6] = 0x7F;
  tag.Read(huge);
  EXPECT_TRUE(tag.Exists);
  EXPECT_EQ(tag.TagSize, 0);
  EXPECT_EQ(tag.Title, "");
  // The free function reports the size as claimed, so a caller that skips a tag by it has to
  // compare it with the length of the data first.
  EXPECT_GT(ID3v2TagSize(huge), huge.size());
  // A frame list that ends in a lowercase identifier ends there.
  tag.Read(
      Tag(3, {Frame("TIT2", Text(0, "kept")), Frame("xxxx", Text(0, "junk")), Frame("TPE1", Text(0, "no"))}));
  EXPECT_EQ(tag.Title, "kept");
  EXPECT_EQ(tag.Artist, "");
}

TEST(ID3v2, UnsynchronisedTagsAreRestoredBeforeTheFramesAreRead) {
  // 0xFF 0xFE of the byte-order mark carries an inserted zero in an unsynchronised tag.
  const Bytes utf16{1, 0xFF, 0x00, 0xFE, 'O', 0, 'k', 0};
  TID3v2 tag;
  // The frame size counts the restored bytes, 7, while the body is stored in 8. The tag size
  // counts them as stored, so the inserted zero may go only after the tag's extent is known.
  tag.Read(Tag(3, {Frame("TIT2", utf16, 7)}, 0x80));
  EXPECT_EQ(tag.Title, "Ok");
}

TEST(ID3v2, TheTagsOfAnOutsideEncoderRead) {
  TID3v2 tag;
  tag.Read(test::ReadFixture("joint.mp3"));
  EXPECT_EQ(tag.Title, "Joint title");
  EXPECT_EQ(tag.Comment, "Joint comment");
  EXPECT_EQ(tag.BPM, "128");
  tag.Read(test::ReadFixture("vbr.mp3"));
  EXPECT_EQ(tag.Title, "T\xC3\xAFt16");
}

TEST(ID3v1, FixedFieldsFromTheLast128Bytes) {
  // The filler before the tag is what makes its position 50 rather than 0.
  Bytes file(50, 0x11);
  Bytes tag(128, 0);
  const std::string fields[] = {"TAG", "Title \xE9", "Artist", "Album", "1987", "A comment"};
  // The year fills its four bytes at 93 to 96 without a zero, and the comment starts right behind
  // it, so the year has to be cut by its width: "1987", not "1987A comment".
  const std::size_t offsets[] = {0, 3, 33, 63, 93, 97};
  for (int i = 0; i < 6; ++i) std::copy(fields[i].begin(), fields[i].end(), tag.begin() + offsets[i]);
  tag[126] = 4;  // the track number of the later layout stays out of the comment
  tag[127] = 17;
  file.insert(file.end(), tag.begin(), tag.end());
  TID3Tag old;
  ASSERT_TRUE(old.Read(file));
  EXPECT_EQ(old.TagPosition, 50);
  EXPECT_EQ(old.Title, "Title \xC3\xA9");
  EXPECT_EQ(old.Artist, "Artist");
  EXPECT_EQ(old.Album, "Album");
  EXPECT_EQ(old.Year, "1987");
  EXPECT_EQ(old.Comment, "A comment");
  EXPECT_EQ(old.Genre, "Rock");
  file.back() = 200;
  ASSERT_TRUE(old.Read(file));
  EXPECT_EQ(old.Genre, "Unknown");
  // One byte short of a whole tag; the failed read also has to replace the position 50 left by the
  // last one.
  EXPECT_FALSE(old.Read(Bytes(127, 'T')));
  EXPECT_EQ(old.TagPosition, -1);
  EXPECT_EQ(ID3v1GenreName(125), "Dance Hall");
}

}  // namespace
}  // namespace orv
