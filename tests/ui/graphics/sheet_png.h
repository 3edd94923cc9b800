// Pictures for a person to look at: a test writes what it drew as a PNG into the folder that
// ORV_SHEET_DIR names, and nothing without it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../../platform/png/png_writer.h"

namespace orv::test {

// The folder that sheets go to, or null when none is asked for.
inline const char* SheetFolder() { return std::getenv("ORV_SHEET_DIR"); }

// Any picture that answers Width, Height and GetPixel24: a bitmap of the interface or a bare pixel
// surface of the layer below it, which cannot see the bitmaps.
template <class TImage>
void WriteSheetPng(const TImage& Image, const std::string& Name) {
  const char* folder = SheetFolder();
  if (!folder) return;
  TPngSpec spec;
  spec.Width = static_cast<std::uint32_t>(Image.Width());
  spec.Height = static_cast<std::uint32_t>(Image.Height());
  for (int y = 0; y < Image.Height(); ++y)
    for (int x = 0; x < Image.Width(); ++x) {
      const std::uint32_t p = Image.GetPixel24(x, y);
      for (const int shift : {16, 8, 0})
        spec.Samples.push_back(static_cast<std::uint16_t>(p >> shift & 0xFF));
    }
  const Bytes png = WritePng(spec);
  if (FILE* f = std::fopen((std::string(folder) + "/" + Name).c_str(), "wb")) {
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
  }
}

}  // namespace orv::test
