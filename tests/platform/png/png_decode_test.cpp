/*
 * Builds PNG files in memory from known samples, decodes them and compares the result with pixels
 * worked out independently. MakeSpec and MakePalette supply the input, the helpers of png_writer.h
 * turn it into a file, and Expected converts the same samples with plain arithmetic. Where the
 * layout itself is under test, TPngFile puts the file together chunk by chunk. TDamageList pairs
 * each broken file with the error it must give, and the last tests check that a failed decode
 * leaves the caller's image as it was.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/png/png.h"
#include "png_writer.h"

namespace orv {
namespace {

using test::Bytes;
using test::TPngFile;
using test::TPngSpec;

// Stored samples that differ from pixel to pixel and channel to channel, each below 2^depth (or
// below limit, for palette indexes).
TPngSpec MakeSpec(std::uint32_t width, std::uint32_t height, int colorType, int depth, bool interlaced,
                  std::uint32_t limit = 0) {
  TPngSpec spec{width, height, colorType, depth, interlaced, {}};
  const int channels = test::Channels(colorType);
  // A limit of 0 stands for the full range of the depth: 4 values for 2 bits, 65536 for 16.
  if (limit == 0) limit = 1u << depth;
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // Unsigned arithmetic wraps, so the samples are the same on every run. The shift below
        // matters for small limits: the lowest bit of the hash merely alternates from pixel to
        // pixel and would make a 1-bit image a plain checkerboard.
        const std::uint32_t hash = (x * 2654435761u) ^ (y * 40503u + 17) ^ (c * 0x9E3779B9u);
        spec.Samples.push_back(static_cast<std::uint16_t>((hash >> 7) % limit));
      }
    }
  }
  return spec;
}

// Maps the full range of a depth onto 0..255 with rounding, so the highest sample always becomes
// 255. A 2-bit sample of 1 gives 255 / 3 = 85.
std::uint8_t Scaled(std::uint16_t value, int depth) {
  return static_cast<std::uint8_t>(std::lround(value * 255.0 / ((1 << depth) - 1)));
}

// A palette of count entries that all differ, and the BGRA pixel that each index stands for.
Bytes MakePalette(int count) {
  // Entry 0 is 1, 255, 5 and entry 1 is 8, 254, 18, stored as red, green, blue. The green value
  // alone keeps up to 256 entries apart; entry 256 would repeat entry 0.
  Bytes palette;
  for (int i = 0; i < count; ++i) {
    palette.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    palette.push_back(static_cast<std::uint8_t>(255 - i));
    palette.push_back(static_cast<std::uint8_t>(i * 13 + 5));
  }
  return palette;
}

// What the reader must make of spec, written out the plain way.
Bytes Expected(const TPngSpec& spec, const Bytes& palette = {}, const Bytes& transparency = {}) {
  const int channels = test::Channels(spec.ColorType);
  const int d = spec.BitDepth;
  Bytes pixels;
  for (std::size_t i = 0; i < static_cast<std::size_t>(spec.Width) * spec.Height; ++i) {
    // Samples lie row by row from the top with their channels side by side, whether or not the
    // file is interlaced, so one running index serves every image.
    const std::uint16_t* s = &spec.Samples[i * channels];
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    switch (spec.ColorType) {
      case PngColorGrey:
        r = g = b = Scaled(s[0], d);
        // The key, high byte first, is compared with the stored sample and not with the scaled
        // one: the 16-bit values 0x807F and 0x8080 both scale to 128, yet only one of them can be
        // the key.
        if (transparency.size() == 2 && s[0] == (transparency[0] << 8 | transparency[1])) a = 0;
        break;
      case PngColorRGB:
        r = Scaled(s[0], d), g = Scaled(s[1], d), b = Scaled(s[2], d);
        if (transparency.size() == 6 && s[0] == (transparency[0] << 8 | transparency[1]) &&
            s[1] == (transparency[2] << 8 | transparency[3]) &&
            s[2] == (transparency[4] << 8 | transparency[5])) {
          a = 0;
        }
        break;
      case PngColorPalette:
        r = palette[3 * s[0]], g = palette[3 * s[0] + 1], b = palette[3 * s[0] + 2];
        // The transparency may list fewer alphas than the palette has entries; the entries after
        // the last alpha stay opaque.
        if (s[0] < transparency.size()) a = transparency[s[0]];
        break;
      case PngColorGreyAlpha:
        r = g = b = Scaled(s[0], d);
        a = Scaled(s[1], d);
        break;
      case PngColorRGBA:
        r = Scaled(s[0], d), g = Scaled(s[1], d), b = Scaled(s[2], d), a = Scaled(s[3], d);
        break;
    }
    pixels.insert(pixels.end(), {b, g, r, a});
  }
  return pixels;
}

struct TFormat {
  int ColorType;
  int BitDepth;
};
// The 15 pairs of colour type and bit depth that the PNG standard allows.
constexpr TFormat Formats[] = {
    {PngColorGrey, 1},       {PngColorGrey, 2},    {PngColorGrey, 4},    {PngColorGrey, 8},
    {PngColorGrey, 16},      {PngColorRGB, 8},     {PngColorRGB, 16},    {PngColorPalette, 1},
    {PngColorPalette, 2},    {PngColorPalette, 4}, {PngColorPalette, 8}, {PngColorGreyAlpha, 8},
    {PngColorGreyAlpha, 16}, {PngColorRGBA, 8},    {PngColorRGBA, 16},
};

// Sizes whose rows end inside a byte and whose interlace passes are partly or wholly empty.
struct TSize {
  std::uint32_t Width, Height;
};
// At 1 bit a pixel, a row of 33 fills four bytes and one bit of a fifth. The 1 x 1 image, when
// interlaced, has its only pixel in the first of the seven passes.
constexpr TSize Sizes[] = {{1, 1}, {3, 2}, {5, 9}, {13, 11}, {33, 4}};

TEST(PngDecode, ReadsEveryColourTypeDepthAndInterlaceThroughEveryFilter) {
  for (const TFormat& format : Formats) {
    for (const bool interlaced : {false, true}) {
      for (const TSize& size : Sizes) {
        SCOPED_TRACE(testing::Message()
                     << "colour type " << format.ColorType << ", depth " << format.BitDepth
                     << (interlaced ? ", interlaced, " : ", ") << size.Width << "x" << size.Height);
        const bool indexed = format.ColorType == PngColorPalette;
        // The 8-bit palette stops at 200 entries, so a palette shorter than its depth allows is
        // read too. The same number limits the samples, which keeps each index inside the palette;
        // for the other types the 0 selects the full range.
        const int entries = indexed ? std::min(1 << format.BitDepth, 200) : 0;
        const TPngSpec spec =
            MakeSpec(size.Width, size.Height, format.ColorType, format.BitDepth, interlaced, entries);
        const Bytes palette = indexed ? MakePalette(entries) : Bytes{};
        TPngImage image;
        ASSERT_EQ(DecodePng(test::WritePng(spec, palette), image), PngError::None);
        EXPECT_EQ(image.Width, static_cast<int>(size.Width));
        EXPECT_EQ(image.Height, static_cast<int>(size.Height));
        EXPECT_EQ(image.ColorType, format.ColorType);
        EXPECT_EQ(image.BitDepth, format.BitDepth);
        // These files carry no transparency chunk, so only a colour type with an alpha channel may
        // set the flag.
        EXPECT_EQ(image.HasAlpha, format.ColorType == PngColorGreyAlpha || format.ColorType == PngColorRGBA);
        EXPECT_EQ(image.Pixels, Expected(spec, palette));
      }
    }
  }
}

TEST(PngDecode, RowsComeTopFirstInBlueGreenRedAlphaOrder) {
  // Samples are given as red, green, blue, alpha. The first pixel is 10, 20, 30, 40, so its blue
  // 30 must come out at byte 0 and its alpha at byte 3. The last pixel is 1, 2, 3, 4 and starts at
  // byte 4 of row 1, with its red at byte 6.
  TPngSpec spec{2, 2,     PngColorRGBA,
                8, false, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 1, 2, 3, 4}};
  TPngImage image;
  ASSERT_EQ(DecodePng(test::WritePng(spec), image), PngError::None);
  EXPECT_EQ(image.Row(0)[0], 30);
  EXPECT_EQ(image.Row(0)[3], 40);
  EXPECT_EQ(image.Row(1)[4], 3);
  EXPECT_EQ(image.Row(1)[6], 1);
}

TEST(PngDecode, SixteenBitSamplesRoundToEightBits) {
  // Going from 16 to 8 bits divides by 257. 0x807F is 32895 and gives 127.996, which must round to
  // 128; cutting off the fraction would give 127.
  const TPngSpec spec{4, 1, PngColorGrey, 16, false, {0x0000, 0x807F, 0x8080, 0xFFFF}};
  TPngImage image;
  ASSERT_EQ(DecodePng(test::WritePng(spec), image), PngError::None);
  EXPECT_EQ(image.Pixels, (Bytes{0, 0, 0, 255, 128, 128, 128, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
}

// Left 110, up 80, upper left 100: the Paeth estimate 90 lies as near up as upper left, and up wins.
TEST(PngDecode, PaethTiesGoToUpBeforeUpperLeft) {
  const TPngSpec spec{2, 2, PngColorGrey, 8, false, {}};
  // Each row starts with its filter type: 0 leaves 100 and 80 as they are, 4 is Paeth. In the
  // second row the first pixel has only the 100 above it and becomes 110. The next one adds 10 to
  // up and gives 90, where upper left would have given 110.
  const Bytes raw = {0, 100, 80, 4, 10, 10};
  TPngImage image;
  ASSERT_EQ(DecodePng(TPngFile().Header(spec).Add("IDAT", test::Compress(raw)).End().Data, image),
            PngError::None);
  EXPECT_EQ(image.Row(1)[0], 110);
  EXPECT_EQ(image.Row(1)[4], 90);
}

struct TTransparencyCase {
  const char* Name;
  int ColorType;
  int BitDepth;
  // For grey and RGB this holds one 16-bit key value a channel, high byte first; for a palette,
  // one alpha an entry from entry 0 on.
  Bytes Transparency;  // a palette of 16 entries for the palette images
};

TEST(PngDecode, TransparencyChunkMakesItsColourOrItsEntriesTransparent) {
  const TTransparencyCase cases[] = {
      {"grey 16-bit key", PngColorGrey, 16, {0x12, 0x34}},
      {"grey 2-bit key", PngColorGrey, 2, {0, 2}},
      {"RGB 8-bit key", PngColorRGB, 8, {0, 1, 0, 2, 0, 3}},
      {"palette, fewer alphas than entries", PngColorPalette, 4, {0, 128, 255, 7}},
      {"palette, an alpha for every entry", PngColorPalette, 4, Bytes(16, 33)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const bool indexed = c.ColorType == PngColorPalette;
    TPngSpec spec = MakeSpec(7, 5, c.ColorType, c.BitDepth, true, indexed ? 16 : 0);
    // Put the keyed colour at a few places so that the key is seen to match.
    const int channels = test::Channels(c.ColorType);
    // The image has 7 x 5 = 35 pixels, so these are the first, one in the second row, and the
    // last.
    for (const std::size_t at : {0, 9, 34}) {
      // Palette images are left alone, since their alphas go by index and need no matching colour.
      for (int k = 0; k < channels && !indexed; ++k) {
        spec.Samples[at * channels + k] =
            static_cast<std::uint16_t>(c.Transparency[2 * k] << 8 | c.Transparency[2 * k + 1]);
      }
    }
    const Bytes palette = indexed ? MakePalette(16) : Bytes{};
    TPngImage image;
    ASSERT_EQ(DecodePng(test::WritePng(spec, palette, c.Transparency), image), PngError::None);
    EXPECT_TRUE(image.HasAlpha);
    const Bytes expected = Expected(spec, palette, c.Transparency);
    EXPECT_EQ(image.Pixels, expected);
    if (!indexed) {
      // Pixel 0 got the key colour, so its alpha must be 0 here. This guards the test itself:
      // without a keyed pixel, the comparison above would pass even if the key were ignored.
      EXPECT_EQ(expected[3], 0) << "the keyed colour was not placed";
    }
  }
}

// Layouts that a writer may legitimately choose.
TEST(PngDecode, AcceptsSplitDataUnknownAncillaryChunksAndBytesAfterTheEnd) {
  const TPngSpec spec = MakeSpec(9, 6, PngColorRGB, 8, true);
  const Bytes compressed = test::Compress(test::FilteredData(spec));
  TPngFile file;
  file.Header(spec).Add("gAMA", Bytes{0, 0, 0xB1, 0x8F}).Add("PLTE", MakePalette(3));  // a suggested palette
  // The chunks hold one continuous zlib stream, so a cut every 5 bytes may fall at any point of
  // it. The last piece takes only the bytes that are left, as subspan must not reach past the end.
  for (std::size_t at = 0; at < compressed.size(); at += 5) {
    file.Add("IDAT", std::span(compressed).subspan(at, std::min<std::size_t>(5, compressed.size() - at)));
  }
  // An empty data chunk is allowed while the run of data chunks lasts, and another chunk may
  // follow once it is over.
  file.Add("IDAT", Bytes{}).Add("tEXt", Bytes{'a', 0, 'b'}).End();
  file.Data.insert(file.Data.end(), {1, 2, 3});
  TPngImage image;
  ASSERT_EQ(DecodePng(file.Data, image), PngError::None);
  EXPECT_EQ(image.Pixels, Expected(spec));
}

// Files that differ from a valid 8 x 8 RGB file in one respect.
struct TDamage {
  const char* Name;
  PngError Error;
  Bytes Data;
};

Bytes ValidIdat(const TPngSpec& spec) { return test::Compress(test::FilteredData(spec)); }

// Builds the damaged files, one group of related faults a step.
class TDamageList {
 public:
  // Hands the list over by moving it out of the object, so call it once for each object. The
  // explicit move is needed because a member, unlike a local variable, is copied on return.
  std::vector<TDamage> Build() {
    FileAndChunks();
    Headers();
    ChunkOrder();
    Palettes();
    ImageData();
    return std::move(Damages_);
  }

 private:
  void Add(const char* name, PngError error, Bytes data) {
    Damages_.push_back({name, error, std::move(data)});
  }
  // Depth comes before colour type here: 8, 8, 4, 2 means an 8 x 8 image of 4 bits and type 2,
  // RGB.
  static Bytes HeaderOf(std::uint32_t w, std::uint32_t h, int depth, int type) {
    return test::HeaderBody(w, h, depth, type, false);
  }

  // The signature, the check values and the chunks' frame.
  void FileAndChunks() {
    Add("empty", PngError::NotPng, {});
    Bytes badSignature = Good;
    badSignature[1] = 'p';
    Add("signature", PngError::NotPng, badSignature);
    Bytes badHeaderCrc = Good;
    // The signature takes 8 bytes. The header chunk follows with 4 for the length, 4 for the name,
    // 13 for the body and 4 for the check value, 25 in all. Its check value thus starts at 29 and
    // the data chunk at 33.
    badHeaderCrc[8 + 8 + 13] ^= 1;
    Add("header check value", PngError::BadCrc, badHeaderCrc);
    Bytes badDataCrc = Good;
    badDataCrc[8 + 25 + 8 + 3] ^= 0x40;  // a byte inside the data chunk's body
    Add("data check value", PngError::BadCrc, badDataCrc);
    // The end chunk has no body and takes 12 bytes: length, name and check value.
    Add("no end chunk", PngError::Truncated, Bytes(Good.begin(), Good.end() - 12));
    Add("chunk longer than the file", PngError::Truncated, [&] {
      Bytes data = Good;
      // Lengths are stored high byte first, so this third byte makes the length at least 4096, far
      // more than so small a file holds.
      data[8 + 25 + 2] = 0x10;  // the data chunk's length
      return data;
    }());
    Add("chunk length over 2^31", PngError::BadChunk, [&] {
      Bytes data = Good;
      // The top bit lifts the length over the 2^31 - 1 that PNG allows. That is reported as a bad
      // chunk, although the file is also too short for it.
      data[8 + 25] = 0x80;
      return data;
    }());
    Add("chunk name not letters", PngError::BadChunk, TPngFile().Header(Rgb).Add("ID4T", Idat).End().Data);
    // A capital first letter marks a chunk as critical, so a reader that does not know it has to
    // give up. Unknown chunks with a small first letter may be skipped.
    Add("unknown critical chunk", PngError::BadChunk, TPngFile().Header(Rgb).Add("IDAX", Idat).End().Data);
  }

  // What the header says.
  void Headers() {
    Add("header too short", PngError::BadHeader,
        TPngFile().Add("IHDR", Bytes(12)).Add("IDAT", Idat).End().Data);
    Add("zero width", PngError::BadHeader,
        TPngFile().Add("IHDR", HeaderOf(0, 8, 8, 2)).Add("IDAT", Idat).End().Data);
    Add("width 2^31", PngError::BadHeader,
        TPngFile().Add("IHDR", HeaderOf(0x80000000u, 1, 8, 2)).Add("IDAT", Idat).End().Data);
    Add("RGB of 4 bits", PngError::BadHeader,
        TPngFile().Add("IHDR", HeaderOf(8, 8, 4, 2)).Add("IDAT", Idat).End().Data);
    Add("palette of 16 bits", PngError::BadHeader,
        TPngFile().Add("IHDR", HeaderOf(8, 8, 16, 3)).Add("IDAT", Idat).End().Data);
    Add("colour type 5", PngError::BadHeader,
        TPngFile().Add("IHDR", HeaderOf(8, 8, 8, 5)).Add("IDAT", Idat).End().Data);
    Add("interlace method 2", PngError::BadHeader, [&] {
      Bytes body = HeaderOf(8, 8, 8, 2);
      // The last of the header's 13 bytes is the interlace method, for which only 0 and 1 are
      // defined.
      body[12] = 2;
      return TPngFile().Add("IHDR", body).Add("IDAT", Idat).End().Data;
    }());
    // The pixel count is close to 2^62 and would wrap in 32 bits, possibly to a number that looks
    // acceptable.
    Add("2^31-1 squared pixels", PngError::TooLarge,
        TPngFile().Add("IHDR", HeaderOf(0x7FFFFFFF, 0x7FFFFFFF, 8, 6)).Add("IDAT", Idat).End().Data);
    // 4096 x 4096 is 16777216 pixels and is accepted in the next case; one more column is refused,
    // even at 1 bit a pixel. The limit therefore counts pixels, not bytes.
    Add("one pixel over the limit", PngError::TooLarge,
        TPngFile().Add("IHDR", HeaderOf(4097, 4096, 1, 0)).Add("IDAT", Idat).End().Data);
    Add("the largest image, with a few bytes of data", PngError::ShortImageData,
        TPngFile().Add("IHDR", HeaderOf(4096, 4096, 16, 6)).Add("IDAT", Idat).End().Data);
  }

  // The order of the chunks.
  void ChunkOrder() {
    Add("data before the header", PngError::BadChunkOrder,
        TPngFile().Add("IDAT", Idat).Header(Rgb).End().Data);
    Add("two headers", PngError::BadChunkOrder,
        TPngFile().Header(Rgb).Header(Rgb).Add("IDAT", Idat).End().Data);
    Add("data split by another chunk", PngError::BadChunkOrder,
        TPngFile()
            .Header(Rgb)
            .Add("IDAT", std::span(Idat).first(10))
            .Add("tEXt", Bytes{'a', 0})
            .Add("IDAT", std::span(Idat).subspan(10))
            .End()
            .Data);
    Add("palette after the data", PngError::BadChunkOrder,
        TPngFile().Header(Rgb).Add("IDAT", Idat).Add("PLTE", MakePalette(4)).End().Data);
    // The alphas belong to palette entries, so their number can be checked only once the palette
    // is known.
    Add("transparency before the palette", PngError::BadChunkOrder,
        TPngFile()
            .Header(Indexed)
            .Add("tRNS", Bytes{1})
            .Add("PLTE", MakePalette(4))
            .Add("IDAT", ValidIdat(Indexed))
            .End()
            .Data);
    Add("no data", PngError::NoImageData, TPngFile().Header(Rgb).End().Data);
  }

  // The palette and the transparency.
  void Palettes() {
    Add("palette image without palette", PngError::BadPalette,
        TPngFile().Header(Indexed).Add("IDAT", ValidIdat(Indexed)).End().Data);
    Add("palette in a grey image", PngError::BadPalette,
        TPngFile()
            .Add("IHDR", HeaderOf(8, 8, 8, 0))
            .Add("PLTE", MakePalette(4))
            .Add("IDAT", Idat)
            .End()
            .Data);
    Add("palette length not a multiple of 3", PngError::BadPalette,
        TPngFile().Header(Indexed).Add("PLTE", Bytes(8)).Add("IDAT", ValidIdat(Indexed)).End().Data);
    // An 8-bit index reaches 256 entries at most.
    Add("palette of 257 entries", PngError::BadPalette,
        TPngFile().Header(Indexed).Add("PLTE", MakePalette(257)).Add("IDAT", ValidIdat(Indexed)).End().Data);
    // Indexed uses the indexes 0 to 3, so a palette of three entries leaves index 3 without a
    // colour.
    Add("index past the palette", PngError::BadPalette, test::WritePng(Indexed, MakePalette(3)));
    Add("more alphas than palette entries", PngError::BadTransparency,
        test::WritePng(Indexed, MakePalette(4), Bytes(5, 0)));
    // An image with its own alpha channel may not carry a transparency chunk as well.
    Add("transparency in an RGBA image", PngError::BadTransparency,
        test::WritePng(MakeSpec(8, 8, PngColorRGBA, 8, false), {}, Bytes(6, 0)));
    Add("RGB key of 2 bytes", PngError::BadTransparency, test::WritePng(Rgb, {}, Bytes(2, 0)));
  }

  // The compressed image data.
  void ImageData() {
    Add("data not zlib", PngError::BadCompression,
        TPngFile().Header(Rgb).Add("IDAT", Bytes{0x12, 0x34, 0x56, 0x78, 0x9A}).End().Data);
    Add("zlib stream damaged", PngError::BadCompression, [&] {
      Bytes damaged = Idat;
      damaged[2] = 0xFF;  // the first deflate block's header: a reserved block type
      return TPngFile().Header(Rgb).Add("IDAT", damaged).End().Data;
    }());
    Add("zlib stream with a preset dictionary", PngError::BadCompression,
        TPngFile().Header(Rgb).Add("IDAT", Bytes{0x78, 0xBB, 0, 0, 0, 1, 3, 0}).End().Data);
    Add("one row missing", PngError::ShortImageData, [&] {
      Bytes raw = test::FilteredData(Rgb);
      // A row takes 25 bytes: the filter type and 8 pixels of 3 bytes. The stream itself stays
      // valid, so only the amount of data is wrong.
      raw.erase(raw.end() - 25, raw.end());
      return TPngFile().Header(Rgb).Add("IDAT", test::Compress(raw)).End().Data;
    }());
    Add("data cut inside the stream", PngError::ShortImageData,
        TPngFile().Header(Rgb).Add("IDAT", std::span(Idat).first(Idat.size() / 2)).End().Data);
    Add("filter type 5", PngError::BadFilter, [&] {
      Bytes raw = test::FilteredData(Rgb);
      // Byte 75 is the filter type of the fourth row; the defined types are 0 to 4.
      raw[25 * 3] = 5;
      return TPngFile().Header(Rgb).Add("IDAT", test::Compress(raw)).End().Data;
    }());
  }

  // Members are initialised in the order of their declaration, so Rgb has to stay ahead of Good
  // and Idat, which are built from it.
  const TPngSpec Rgb = MakeSpec(8, 8, PngColorRGB, 8, false);
  const TPngSpec Indexed = MakeSpec(8, 8, PngColorPalette, 8, false, 4);
  const Bytes Good = test::WritePng(Rgb);
  const Bytes Idat = ValidIdat(Rgb);
  std::vector<TDamage> Damages_;
};

std::vector<TDamage> Damages() { return TDamageList().Build(); }

TEST(PngDecode, DamagedFilesEndInTheirErrorAndLeaveTheImage) {
  TPngImage before;
  ASSERT_EQ(DecodePng(test::WritePng(MakeSpec(3, 2, PngColorGrey, 8, false)), before), PngError::None);
  for (const TDamage& damage : Damages()) {
    SCOPED_TRACE(damage.Name);
    // Each round starts from a copy of a decoded 3 x 2 image, so a decoder that wrote its output
    // before finding the fault would be caught by the width or the pixels.
    TPngImage image = before;
    EXPECT_EQ(DecodePng(damage.Data, image), damage.Error) << PngErrorText(DecodePng(damage.Data, image));
    EXPECT_EQ(image.Width, 3);
    EXPECT_EQ(image.Pixels, before.Pixels);
  }
}

TEST(PngDecode, EveryCutOfAValidFileFails) {
  const TPngSpec spec = MakeSpec(6, 5, PngColorPalette, 2, true, 4);
  // The palette and the transparency are included so that cuts fall inside those chunks too.
  const Bytes file = test::WritePng(spec, MakePalette(4), Bytes{0, 99});
  // The lengths run from an empty file to one that lacks only the last byte of the end chunk's
  // check value; even that one must fail.
  for (std::size_t length = 0; length < file.size(); ++length) {
    TPngImage image;
    EXPECT_NE(DecodePng(std::span(file).first(length), image), PngError::None) << length << " bytes";
    EXPECT_TRUE(image.Pixels.empty());
  }
}

}  // namespace
}  // namespace orv
