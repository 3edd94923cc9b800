// A small PNG writer for the reader's tests: images of any colour type, depth and interlace from
// stored sample values, rows filtered with every filter in turn, chunks that a test can damage.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "platform/png/png.h"

namespace orv::test {

using Bytes = std::vector<std::uint8_t>;

inline void AppendU32(Bytes& out, std::uint32_t value) {
  // The most significant byte goes first, the order PNG uses for its integers: 13 is appended as
  // 0, 0, 0, 13.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

inline Bytes Signature() { return {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'}; }

// The length counts the body alone, while the CRC covers the name and the body. Both are worked
// out from the arguments, so a chunk with a wrong length or CRC has to be made by changing the
// returned bytes.
inline Bytes Chunk(const std::string& name, std::span<const std::uint8_t> body) {
  Bytes out;
  AppendU32(out, static_cast<std::uint32_t>(body.size()));
  out.insert(out.end(), name.begin(), name.end());
  out.insert(out.end(), body.begin(), body.end());
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
  // An empty span may hold a null pointer, and zlib's crc32 answers a null buffer with its start
  // value 0. Without this check the CRC of the name would be lost for a chunk with no body, such
  // as IEND.
  if (!body.empty()) crc = crc32(crc, body.data(), static_cast<uInt>(body.size()));
  AppendU32(out, static_cast<std::uint32_t>(crc));
  return out;
}

// The values are narrowed but not checked, so a test can also write a header that PNG does not
// allow.
inline Bytes HeaderBody(std::uint32_t width, std::uint32_t height, int depth, int colorType,
                        bool interlaced) {
  Bytes body;
  AppendU32(body, width);
  AppendU32(body, height);
  body.push_back(static_cast<std::uint8_t>(depth));
  body.push_back(static_cast<std::uint8_t>(colorType));
  // The compression method and the filter method; zero is the one value PNG defines for either.
  body.push_back(0);
  body.push_back(0);
  body.push_back(interlaced ? 1 : 0);
  return body;
}

inline Bytes Compress(std::span<const std::uint8_t> raw) {
  // The size goes in as the room available, here the worst case, and comes back as the length
  // used, to which the buffer is then cut.
  uLongf size = compressBound(static_cast<uLong>(raw.size()));
  Bytes out(size);
  compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
  out.resize(size);
  return out;
}

// An image as stored: Samples holds Width x Height x channels values, row by row, each below 2^BitDepth.
struct TPngSpec {
  std::uint32_t Width = 0;
  std::uint32_t Height = 0;
  int ColorType = PngColorRGB;
  int BitDepth = 8;
  bool Interlaced = false;
  // Channel c of pixel x, y is at (y * Width + x) * channels + c. A palette image holds its
  // indices here.
  std::vector<std::uint16_t> Samples;
};

inline int Channels(int colorType) {
  switch (colorType) {
    case PngColorRGB:
      return 3;
    case PngColorGreyAlpha:
      return 2;
    case PngColorRGBA:
      return 4;
    // Grey and palette images both store one value per pixel.
    default:
      return 1;
  }
}

// The arguments are unfiltered bytes, 0 where the neighbour lies outside the image. The sum in
// filter 3 is taken as int, so it does not wrap at 256. Filter 4 settles ties in the order left,
// up, upLeft, which a reader must share. With left 10, up 20 and upLeft 12, p is 18, the distances
// are 8, 2 and 6, and up is chosen.
inline int Predict(int filter, int left, int up, int upLeft) {
  switch (filter) {
    case 1:
      return left;
    case 2:
      return up;
    case 3:
      return (left + up) / 2;
    case 4: {
      const int p = left + up - upLeft;
      const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
      return pa <= pb && pa <= pc ? left : (pb <= pc ? up : upLeft);
    }
    default:
      return 0;
  }
}

// The filtered, not yet compressed image data. Row r of each pass uses filter (r + pass) mod 5.
inline Bytes FilteredData(const TPngSpec& spec) {
  struct Pass {
    std::uint32_t x0, y0, dx, dy;
  };
  // Start and stride of the seven Adam7 passes, which together visit each pixel once. A 3 x 3
  // image gets 1, 0, 0, 1, 2, 2 and 3 pixels from them.
  const std::vector<Pass> passes =
      spec.Interlaced ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                                          {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
                      : std::vector<Pass>{{0, 0, 1, 1}};
  const int channels = Channels(spec.ColorType);
  const int bits = channels * spec.BitDepth;
  // The distance in bytes to the matching byte of the pixel on the left: 8 for 16-bit RGBA, but 1
  // for 2-bit grey, where several pixels share a byte.
  const int step = bits < 8 ? 1 : bits / 8;
  Bytes out;
  for (std::size_t p = 0; p < passes.size(); ++p) {
    const Pass& pass = passes[p];
    // Each pass is filtered as an image of its own, so its first row sees zeros above it.
    Bytes prior;
    int rowNumber = 0;
    for (std::uint32_t y = pass.y0; y < spec.Height; y += pass.dy) {
      Bytes row;
      int bitsUsed = 0;
      for (std::uint32_t x = pass.x0; x < spec.Width; x += pass.dx) {
        for (int c = 0; c < channels; ++c) {
          const std::uint16_t v = spec.Samples[(static_cast<std::size_t>(y) * spec.Width + x) * channels + c];
          if (spec.BitDepth == 16) {
            row.push_back(static_cast<std::uint8_t>(v >> 8));
            row.push_back(static_cast<std::uint8_t>(v));
          } else if (spec.BitDepth == 8) {
            row.push_back(static_cast<std::uint8_t>(v));
          } else {
            if (bitsUsed % 8 == 0) row.push_back(0);
            // The leftmost sample takes the high bits: 2-bit values 3, 0, 1 are shifted by 6, 4
            // and 2 and give 0xC4. A sample too large for the depth would spill into its
            // neighbour.
            row.back() |= static_cast<std::uint8_t>(v << (8 - spec.BitDepth - bitsUsed % 8));
            bitsUsed += spec.BitDepth;
          }
        }
      }
      if (row.empty()) break;  // a pass with no columns stores no rows
      if (prior.empty()) prior.assign(row.size(), 0);
      const int filter = (rowNumber + static_cast<int>(p)) % 5;
      out.push_back(static_cast<std::uint8_t>(filter));
      for (std::size_t i = 0; i < row.size(); ++i) {
        const int left = i >= static_cast<std::size_t>(step) ? row[i - step] : 0;
        const int upLeft = i >= static_cast<std::size_t>(step) ? prior[i - step] : 0;
        // The difference is kept modulo 256: byte 5 with prediction 250 is stored as 11, and 250 +
        // 11 wraps back to 5. The prediction comes from row and prior, not from the filtered bytes
        // in out.
        out.push_back(static_cast<std::uint8_t>(row[i] - Predict(filter, left, prior[i], upLeft)));
      }
      prior = row;
      ++rowNumber;
    }
  }
  return out;
}

// A file under construction: chunks in the order they are added.
struct TPngFile {
  Bytes Data = Signature();
  // Neither the order nor the number of chunks is checked, so a test can leave one out, repeat it
  // or misplace it.
  TPngFile& Add(const std::string& name, std::span<const std::uint8_t> body) {
    const Bytes chunk = Chunk(name, body);
    Data.insert(Data.end(), chunk.begin(), chunk.end());
    return *this;
  }
  TPngFile& Header(const TPngSpec& spec) {
    return Add("IHDR", HeaderBody(spec.Width, spec.Height, spec.BitDepth, spec.ColorType, spec.Interlaced));
  }
  TPngFile& End() { return Add("IEND", {}); }
};

// A whole valid file: header, the optional palette and transparency bodies, one data chunk, end.
inline Bytes WritePng(const TPngSpec& spec, const Bytes& palette = {}, const Bytes& transparency = {}) {
  TPngFile file;
  file.Header(spec);
  // PNG wants the palette before the transparency, and both before the image data.
  if (!palette.empty()) file.Add("PLTE", palette);
  if (!transparency.empty()) file.Add("tRNS", transparency);
  file.Add("IDAT", Compress(FilteredData(spec)));
  return file.End().Data;
}

}  // namespace orv::test
